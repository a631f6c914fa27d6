#include "platform/instance_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/system.h"

namespace {

int lockFd = -1;
int socketFd = -1;

// The request a second copy sends and the holder's answer, one byte each.
constexpr char kComeForward = 'F';
constexpr char kComingForward = 'Y';
// How many connections one check takes from the backlog.
constexpr int kMostAcceptsPerTurn = 32;

struct PendingConnection {
    int fd;
    int32_t acceptedAt;
};

std::vector<PendingConnection> pending;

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
    // Not blocking, so that the holder's pump can look for requests.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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

bool sameUser(int fd)
{
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0 && peer.uid == ::getuid();
}

// Waits up to ms for the descriptor to become readable, then reads one byte;
// 0 when none came.
char readByte(int fd, int ms)
{
    pollfd ready{fd, POLLIN, 0};
    int result;
    do {
        result = ::poll(&ready, 1, ms);
    } while (result == -1 && errno == EINTR);
    char byte = 0;
    if (result != 1 || ::read(fd, &byte, 1) != 1)
        return 0;
    return byte;
}

enum class RequestState { Request, NotYet, Other };

// The request of a connection, if it is there, without waiting: NotYet when
// nothing has come, Other for another byte, the end or an error.
RequestState tryReadRequest(int fd)
{
    char byte = 0;
    ssize_t got;
    do {
        got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    } while (got == -1 && errno == EINTR);
    if (got == -1 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return RequestState::NotYet;
    return got == 1 && byte == kComeForward ? RequestState::Request : RequestState::Other;
}

bool writeByte(int fd, char byte)
{
    ssize_t written;
    do {
        written = ::send(fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (written == -1 && errno == EINTR);
    return written == 1;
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
    for (const PendingConnection& connection : pending)
        ::close(connection.fd);
    pending.clear();
    if (lockFd != -1)
        ::close(lockFd);
    if (socketFd != -1)
        ::close(socketFd);
    lockFd = -1;
    socketFd = -1;
}

bool InstanceLock::held() { return lockFd != -1 || socketFd != -1; }

bool InstanceLock::askToComeForward(const std::string& folder)
{
    sockaddr_un address;
    const socklen_t size = abstractAddress(socketName(folder), address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1)
        return false;
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 && sameUser(fd) &&
                          writeByte(fd, kComeForward) && readByte(fd, kAnswerMs) == kComingForward;
    ::close(fd);
    return answered;
}

bool InstanceLock::takeComeForwardRequests(int32_t now)
{
    if (socketFd == -1)
        return false;
    // Asked every few turns of the loop, and almost always with nobody
    // waiting: one poll over the socket and the connections kept from
    // earlier turns answers that cheaply, where even a refused accept makes
    // and frees a socket in the kernel. Nothing here waits: a connection
    // whose request has not come yet is kept for a later turn.
    std::vector<pollfd> ready;
    ready.reserve(pending.size() + 1);
    ready.push_back(pollfd{socketFd, POLLIN, 0});
    for (const PendingConnection& connection : pending)
        ready.push_back(pollfd{connection.fd, POLLIN, 0});
    int result;
    do {
        result = ::poll(ready.data(), ready.size(), 0);
    } while (result == -1 && errno == EINTR);
    if (result == -1)
        return false;

    bool asked = false;
    // The connections kept from earlier turns: a request answered, anything
    // else (another byte, the end, an error, or silence past its time)
    // closed. A connection accepted below gets its first look next turn,
    // unless its request is already there.
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingConnection connection = pending[i];
        if (ready[i + 1].revents == 0 && TickDiff(now, connection.acceptedAt) < InstanceLock::kRequestMs) {
            pending[kept++] = connection;
            continue;
        }
        const RequestState outcome = tryReadRequest(connection.fd);
        if (outcome == RequestState::NotYet && TickDiff(now, connection.acceptedAt) < InstanceLock::kRequestMs) {
            pending[kept++] = connection;
            continue;
        }
        if (outcome == RequestState::Request && writeByte(connection.fd, kComingForward))
            asked = true;
        ::close(connection.fd);
    }
    pending.resize(kept);

    if (ready[0].revents == 0)
        return asked;
    // Whatever waits in the backlog, a bounded number each turn.
    for (int accepted = 0; accepted < kMostAcceptsPerTurn; ++accepted) {
        const int fd = ::accept4(socketFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd == -1) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break; // none waiting (EAGAIN), or the socket failed
        }
        // Another user's connection is closed unread; the probe of a copy
        // that only checks the lock closes without a request.
        if (!sameUser(fd)) {
            ::close(fd);
            continue;
        }
        const RequestState outcome = tryReadRequest(fd);
        if (outcome == RequestState::NotYet) {
            // Room for the newest: a crowd of silent connections cannot keep
            // a real second copy out.
            if (pending.size() == InstanceLock::kMostPending) {
                ::close(pending.front().fd);
                pending.erase(pending.begin());
            }
            pending.push_back(PendingConnection{fd, now});
            continue;
        }
        if (outcome == RequestState::Request && writeByte(fd, kComingForward))
            asked = true;
        ::close(fd);
    }
    return asked;
}

size_t InstanceLock::pendingConnections() { return pending.size(); }
