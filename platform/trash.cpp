#include "platform/trash.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/user_dirs.h"

#ifdef __EMSCRIPTEN__

// The web page's home is the browser's storage, which no file manager
// shows: the file is removed, and the storage written again (web/pre.js
// watches every unlink).
TrashOutcome MoveToTrash(const std::string& path, std::string* errorText, const std::string&, long)
{
    if (unlink(path.c_str()) == 0)
        return TrashOutcome::Removed;
    if (errorText)
        *errorText = "cannot remove " + path + ": " + std::strerror(errno);
    return TrashOutcome::Failed;
}

#else

namespace {

std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path as a .trashinfo holds it: every byte outside the unreserved
// characters and '/' percent-encoded.
std::string Escaped(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::strchr("/-_.~", byte) != nullptr) {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            out += hex;
        }
    }
    return out;
}

bool sameDevice(const std::string& a, dev_t device)
{
    struct stat st { };
    return stat(a.c_str(), &st) == 0 && st.st_dev == device;
}

// The mount point above path: the highest folder on the same device.
std::string TopDirectory(const std::string& folder, dev_t device)
{
    std::string top = folder;
    while (top != "/") {
        const std::string up = parentOf(top);
        if (!sameDevice(up, device))
            break;
        top = up;
    }
    return top;
}

// Whether a file system's own trash is this user's alone: a folder itself,
// not a link to one, owned by the user and written by nobody else. One that
// another user made in a shared place (a /tmp of its own file system) would
// otherwise receive the child's pictures.
bool OwnFolder(const std::string& folder)
{
    struct stat st { };
    if (lstat(folder.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        errno = EPERM;
        return false;
    }
    return true;
}

// Moves path into trash (made when missing, 0700): the .trashinfo first,
// made exclusively under a free name, then the rename. False with nothing
// left behind when either step fails. With ownOnly the trash must be the
// user's alone (OwnFolder); the home trash lies in the user's own folders.
bool MoveInto(const std::string& trash, const std::string& path, const std::string& infoPath, long now, bool ownOnly)
{
    // The trash itself is the user's alone; its parents are made as any.
    if (!EnsureDirectory(parentOf(trash)) || (mkdir(trash.c_str(), 0700) != 0 && errno != EEXIST) ||
        (ownOnly && !OwnFolder(trash)) || !EnsureDirectory(trash + "/files", 0700) ||
        !EnsureDirectory(trash + "/info", 0700))
        return false;
    const std::string name = nameOf(path);
    for (int n = 1; n < 1000; ++n) {
        const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
        std::string info = trash;
        info.append("/info/").append(entry).append(".trashinfo");
        const int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const time_t when = now;
        struct tm local { };
        localtime_r(&when, &local);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
        const std::string text = "[Trash Info]\nPath=" + Escaped(infoPath) + "\nDeletionDate=" + date + "\n";
        const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        std::string target = trash;
        target.append("/files/").append(entry);
        struct stat st { };
        if (!written || lstat(target.c_str(), &st) == 0 || rename(path.c_str(), target.c_str()) != 0) {
            const int saved = errno;
            unlink(info.c_str());
            errno = saved;
            if (written && st.st_mode != 0)
                continue; // a file of that name without its info: the next name
            return false;
        }
        return true;
    }
    return false;
}

} // namespace

TrashOutcome MoveToTrash(const std::string& path, std::string* errorText, const std::string& trashHome, long now)
{
    auto fail = [&](const std::string& what) {
        if (errorText)
            *errorText = what + ": " + std::strerror(errno);
        return TrashOutcome::Failed;
    };
    struct stat file { };
    if (lstat(path.c_str(), &file) != 0)
        return fail("cannot find " + path);
    if (now == 0)
        now = static_cast<long>(std::time(nullptr));
    char* resolved = realpath(parentOf(path).c_str(), nullptr);
    if (!resolved)
        return fail("cannot resolve the folder of " + path);
    const std::string absolute = std::string(resolved) + "/" + nameOf(path);
    std::free(resolved);

    const std::string dataHome = UserDataHome();
    const std::string home = !trashHome.empty() ? trashHome : dataHome.empty() ? std::string() : dataHome + "/Trash";
    // The home trash, where it is (or its nearest existing folder is) on the
    // file's file system.
    if (!home.empty()) {
        std::string probe = home;
        struct stat st { };
        while (probe != "/" && stat(probe.c_str(), &st) != 0)
            probe = parentOf(probe);
        if (st.st_dev == file.st_dev && MoveInto(home, absolute, absolute, now, false))
            return TrashOutcome::Trashed;
    }
    // The file system's own trash, with the path relative to its top.
    const std::string top = TopDirectory(parentOf(absolute), file.st_dev);
    const std::string topTrash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(getuid());
    const std::string relative = absolute.substr(top == "/" ? 1 : top.size() + 1);
    if (MoveInto(topTrash, absolute, relative, now, true))
        return TrashOutcome::Trashed;
    if (unlink(absolute.c_str()) == 0)
        return TrashOutcome::Removed;
    return fail("cannot remove " + path);
}

#endif
