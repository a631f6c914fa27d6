#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string parentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool fail(std::string* errorText, const std::string& what)
{
    if (errorText)
        *errorText = what + ": " + std::strerror(errno);
    return false;
}

constexpr const char* kTemporaryMarker = ".quillcase-tmp.";

// The permission bits a shared file gets: 0666 less the umask. umask can only
// be read by setting it, so it is set back at once, under a lock: pages are
// written on a worker thread too, and two threads setting and restoring it
// at the same moment could leave it at 0 for the rest of the run.
mode_t SharedMode()
{
    static std::mutex umaskLock;
    const std::lock_guard lock(umaskLock);
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string TemporaryNameFor(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + kTemporaryMarker + "XXXXXX";
}

bool IsTemporaryName(const std::string& name)
{
    const size_t marker = std::strlen(kTemporaryMarker);
    // ".", at least one character of the target's name, the marker, six more.
    if (name.size() < 1 + 1 + marker + 6 || name[0] != '.')
        return false;
    const size_t at = name.size() - 6 - marker;
    return name.compare(at, marker, kTemporaryMarker) == 0 && name.find('/') == std::string::npos;
}

void RemoveTemporaryFiles(const std::string& folder, int64_t notAfter)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryName(entry->d_name))
            continue;
        struct stat st { };
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_mtime >= notAfter)
            continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, FileAccess access,
                         std::string* errorText)
{
    std::string temp = TemporaryNameFor(path);
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errorText, "cannot create a temporary file beside " + path);

    auto abandon = [&](const std::string& what) {
        const int saved = errno;
        close(fd);
        unlink(temp.c_str());
        errno = saved;
        return fail(errorText, what);
    };

    const mode_t mode = access == FileAccess::Private ? 0600 : SharedMode();
    if (fchmod(fd, mode) != 0)
        return abandon("cannot set the mode of " + temp);
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("cannot write " + temp);
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0)
        return abandon("cannot flush " + temp);
    if (close(fd) != 0) {
        const int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        return fail(errorText, "cannot close " + temp);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        return fail(errorText, "cannot replace " + path);
    }
    // Make the rename itself durable.
    const int dir = open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

bool EnsureDirectory(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    struct stat st { };
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = parentOf(path);
    if (parent != path && !EnsureDirectory(parent, 0755))
        return false;
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return false;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Opens a regular file of at most maxBytes for reading: fd is then its
// descriptor, in blocking mode, and size its size; on any other outcome no
// descriptor is left open.
ReadOutcome OpenRegularFile(const std::string& path, size_t maxBytes, int& fd, uint64_t& size)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer, for ever and deaf to signals (their handler restarts the call).
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a part of the path is a file, so nothing can be there.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadOutcome::Missing;
        // A socket (or a device without its driver) cannot even be opened.
        return errno == ENXIO ? ReadOutcome::NotRegular : ReadOutcome::Failed;
    }
    auto fail = [&fd](ReadOutcome outcome) {
        close(fd);
        fd = -1;
        return outcome;
    };
    struct stat st { };
    if (fstat(fd, &st) != 0)
        return fail(ReadOutcome::Failed);
    if (!S_ISREG(st.st_mode))
        return fail(ReadOutcome::NotRegular);
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes)
        return fail(ReadOutcome::TooLarge);
    // A regular file: from here on the descriptor is used as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        return fail(ReadOutcome::Failed);
    size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return ReadOutcome::Read;
}

} // namespace

ReadOutcome ReadRegularFile(const std::string& path, std::string& contents, size_t maxBytes)
{
    contents.clear();
    int fd = -1;
    uint64_t size = 0;
    if (const ReadOutcome opened = OpenRegularFile(path, maxBytes, fd, size); opened != ReadOutcome::Read)
        return opened;
    auto finish = [fd](ReadOutcome outcome) {
        close(fd);
        return outcome;
    };
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            contents.clear();
            return finish(ReadOutcome::Failed);
        }
        if (n == 0)
            break;
        // The size can still grow while the file is read.
        if (contents.size() + static_cast<size_t>(n) > maxBytes) {
            contents.clear();
            return finish(ReadOutcome::TooLarge);
        }
        contents.append(chunk, static_cast<size_t>(n));
    }
    return finish(ReadOutcome::Read);
}

ReadOutcome ReadRegularFileStart(const std::string& path, std::string& contents, size_t count, size_t maxBytes,
                                 uint64_t& fileBytes)
{
    contents.clear();
    fileBytes = 0;
    int fd = -1;
    if (const ReadOutcome opened = OpenRegularFile(path, maxBytes, fd, fileBytes); opened != ReadOutcome::Read)
        return opened;
    contents.resize(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = read(fd, contents.data() + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            contents.clear();
            return ReadOutcome::Failed;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    contents.resize(got);
    return ReadOutcome::Read;
}

bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes)
{
    return ReadRegularFile(path, contents, maxBytes) == ReadOutcome::Read;
}
