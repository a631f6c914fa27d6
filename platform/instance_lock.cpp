#include "platform/instance_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace {

int lockFd = -1;
int socketFd = -1;

// The address of an abstract name: sun_path starts with a zero byte and the
// name is the rest, not terminated; the length says where it ends.
socklen_t abstractAddress(const std::string& name, sockaddr_un& address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    name.copy(address.sun_path + 1, length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

enum class SocketLock { Held, HeldBySameUser, Unavailable };

SocketLock takeSocketLock(const std::string& folder)
{
    sockaddr_un address;
    const socklen_t size = abstractAddress(InstanceLock::socketName(folder), address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1)
        return SocketLock::Unavailable;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 && ::listen(fd, 8) == 0) {
        socketFd = fd;
        return SocketLock::Held;
    }
    ::close(fd);

    // Taken: by another copy of this user, or by anyone else at all.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe == -1)
        return SocketLock::Unavailable;
    SocketLock result = SocketLock::Unavailable;
    if (::connect(probe, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
        ucred peer{};
        socklen_t peerSize = sizeof peer;
        if (::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0 && peer.uid == ::getuid())
            result = SocketLock::HeldBySameUser;
    }
    ::close(probe);
    return result;
}

// True when the flock is held or cannot be had for want of a place; false
// when another process holds it.
bool takeFileLock(const std::string& folder)
{
    if (!EnsureDirectory(folder, 0700))
        return true;
    const std::string path = folder + "/" + InstanceLock::kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd == -1)
        return true;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result == -1 && errno == EINTR);
    if (result == -1) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    lockFd = fd;
    return true;
}

} // namespace

std::string InstanceLock::socketName(const std::string& folder)
{
    // FNV-1a of the folder keeps the name short whatever the path's length.
    uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : folder) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Quillcase/%u/%016llx", static_cast<unsigned>(::getuid()),
                  static_cast<unsigned long long>(hash));
    return name;
}

bool InstanceLock::acquire(const std::string& folder)
{
    if (held())
        return true;
    if (takeSocketLock(folder) == SocketLock::HeldBySameUser)
        return false;
    if (!takeFileLock(folder)) {
        release();
        return false;
    }
    return true;
}

void InstanceLock::release()
{
    if (lockFd != -1)
        ::close(lockFd);
    if (socketFd != -1)
        ::close(socketFd);
    lockFd = -1;
    socketFd = -1;
}

bool InstanceLock::held() { return lockFd != -1 || socketFd != -1; }
