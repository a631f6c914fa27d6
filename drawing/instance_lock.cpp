#include "drawing/instance_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace {

int lockFd = -1;

} // namespace

bool InstanceLock::acquire(const std::string& folder)
{
    if (lockFd != -1)
        return true;
    if (!EnsureDirectory(folder, 0700))
        return true;
    const std::string path = folder + "/" + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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

void InstanceLock::release()
{
    if (lockFd == -1)
        return;
    ::close(lockFd);
    lockFd = -1;
}

bool InstanceLock::held() { return lockFd != -1; }
