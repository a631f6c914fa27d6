// The single-copy lock between real processes: a child holds it, the test
// process is the second copy. The socket keeps the lock where the lock file
// cannot help (a folder that cannot be written, a lock file deleted), and a
// name taken by another user does not keep the program from starting. The
// same socket carries a second copy's request to come forward, between
// copies of one user only.

#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <future>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// A child process that runs work and then waits until it is killed.
class HolderProcess {
public:
    template <typename Work>
    explicit HolderProcess(Work work)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            const char answer = work() ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char answer = 0;
        ok_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~HolderProcess() { stop(); }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    bool ok() const { return ok_; }
    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

class InstanceLockTest : public TempFolderTest {
protected:
    InstanceLockTest() : TempFolderTest("qc-lock") { }
    void TearDown() override
    {
        InstanceLock::release();
        chmod(folder.string().c_str(), 0700);
        TempFolderTest::TearDown();
    }
    std::string data() const { return folder.string() + "/data"; }
};

TEST_F(InstanceLockTest, ASecondCopyIsRefusedWhateverHappensToTheFolder)
{
    struct Case {
        const char* what;
        void (*afterTheFirst)(const std::string& data);
    };
    const Case cases[] = {
        {"folder as it is", [](const std::string&) {}},
        {"lock file deleted", [](const std::string& data) { unlink((data + "/" + InstanceLock::kFileName).c_str()); }},
        {"folder read-only, lock file gone",
         [](const std::string& data) {
             unlink((data + "/" + InstanceLock::kFileName).c_str());
             chmod(data.c_str(), 0500);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HolderProcess first([&] { return InstanceLock::acquire(data()); });
        ASSERT_TRUE(first.ok());
        c.afterTheFirst(data());
        EXPECT_FALSE(InstanceLock::acquire(data()));
        EXPECT_FALSE(InstanceLock::held());
        first.stop();
        EXPECT_TRUE(InstanceLock::acquire(data()));
        InstanceLock::release();
        chmod(data().c_str(), 0700);
    }
}

TEST_F(InstanceLockTest, AFolderThatCannotBeMadeStillGetsTheSocket)
{
    chmod(folder.string().c_str(), 0500);
    if (access(folder.string().c_str(), W_OK) == 0)
        GTEST_SKIP() << "permissions are not enforced for this user";
    HolderProcess first([&] { return InstanceLock::acquire(data()) && InstanceLock::held(); });
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(InstanceLock::acquire(data()));
}

TEST_F(InstanceLockTest, OtherFoldersAreOtherLocks)
{
    HolderProcess first([&] { return InstanceLock::acquire(data()); });
    ASSERT_TRUE(first.ok());
    EXPECT_NE(InstanceLock::socketName(data()), InstanceLock::socketName(data() + "2"));
    EXPECT_TRUE(InstanceLock::acquire(data() + "2"));
}

// Anyone can bind an abstract name: another user who takes this user's name
// must not keep the program from starting.
TEST_F(InstanceLockTest, ANameTakenByAnotherUserIsIgnored)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const std::string name = InstanceLock::socketName(data());
    HolderProcess stranger([&] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        name.copy(address.sun_path + 1, name.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        return fd != -1 && bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 && listen(fd, 1) == 0;
    });
    ASSERT_TRUE(stranger.ok());
    EXPECT_TRUE(InstanceLock::acquire(data()));
    EXPECT_TRUE(InstanceLock::held()); // by its lock file
}

// A copy that holds the lock and takes requests as its message pump does,
// writing one byte to a pipe for each request it answered.
class PumpingHolder {
public:
    explicit PumpingHolder(const std::string& folder)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            if (!InstanceLock::acquire(folder))
                _exit(1);
            const char ready = 'h';
            if (write(fds[1], &ready, 1) != 1)
                _exit(1);
            for (int32_t now = 0;; now += 10) {
                const char asked = 'r';
                if (InstanceLock::takeComeForwardRequests(now) && write(fds[1], &asked, 1) != 1)
                    _exit(1);
                usleep(10000);
            }
        }
        close(fds[1]);
        reports_ = fds[0];
        ok_ = pid_ > 0 && nextReport(5000) == 'h';
    }
    ~PumpingHolder()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (reports_ != -1)
            close(reports_);
    }
    PumpingHolder(const PumpingHolder&) = delete;
    PumpingHolder& operator=(const PumpingHolder&) = delete;

    bool ok() const { return ok_; }
    // The next byte the holder wrote within ms, or 0.
    char nextReport(int ms)
    {
        pollfd ready{reports_, POLLIN, 0};
        char byte = 0;
        if (poll(&ready, 1, ms) != 1 || read(reports_, &byte, 1) != 1)
            return 0;
        return byte;
    }

private:
    pid_t pid_ = -1;
    int reports_ = -1;
    bool ok_ = false;
};

TEST_F(InstanceLockTest, TheRunningCopyAnswersTheRequestToComeForward)
{
    PumpingHolder first(data());
    ASSERT_TRUE(first.ok());
    // The second copy's look at the lock is no request; its question is one.
    EXPECT_FALSE(InstanceLock::acquire(data()));
    EXPECT_TRUE(InstanceLock::askToComeForward(data()));
    EXPECT_EQ(first.nextReport(2000), 'r');
    EXPECT_EQ(first.nextReport(300), 0);
    EXPECT_TRUE(InstanceLock::askToComeForward(data()));
    EXPECT_EQ(first.nextReport(2000), 'r');
}

TEST_F(InstanceLockTest, NoAnswerMeansTheChannelFailed)
{
    // Nobody holds the folder.
    EXPECT_FALSE(InstanceLock::askToComeForward(data()));

    // A holder that never looks at its socket (a copy that hangs): the
    // question waits its time for the answer, then gives up.
    HolderProcess hung([&] { return InstanceLock::acquire(data()); });
    ASSERT_TRUE(hung.ok());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(InstanceLock::askToComeForward(data()));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(InstanceLock::kAnswerMs));
}

// The holder answers only its own user: another user's request is closed
// unanswered, and it does not count as one.
TEST_F(InstanceLockTest, ARequestOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_TRUE(InstanceLock::acquire(data()));
    const std::string name = InstanceLock::socketName(data());
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    const pid_t stranger = fork();
    if (stranger == 0) {
        close(result[0]);
        char answer = 'n';
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            name.copy(address.sun_path + 1, name.size());
            const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            const char request = 'F';
            char reply = 0;
            if (fd != -1 && connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
                write(fd, &request, 1) == 1)
                answer = read(fd, &reply, 1) == 1 ? reply : 'c';
        }
        if (write(result[1], &answer, 1) != 1)
            _exit(1);
        _exit(0);
    }
    close(result[1]);
    bool asked = false;
    pollfd done{result[0], POLLIN, 0};
    for (int32_t now = 0; poll(&done, 1, 10) == 0; now += 10)
        asked = InstanceLock::takeComeForwardRequests(now) || asked;
    char answer = 0;
    ASSERT_EQ(read(result[0], &answer, 1), 1);
    close(result[0]);
    waitpid(stranger, nullptr, 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(answer, 'c') << "the stranger's request was answered or never made";
}

// A connection of this user to the held socket, as a second copy makes it
// before it sends its request; -1 when it could not be made.
int ConnectToTheLock(const std::string& folder)
{
    const std::string name = InstanceLock::socketName(folder);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    name.copy(address.sun_path + 1, name.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd != -1 && connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0)
        return fd;
    if (fd != -1)
        close(fd);
    return -1;
}

// What the peer of a connection has done, seen without waiting: 'o' open
// and silent, 'c' closed, or the byte it sent.
char PeerState(int fd)
{
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, MSG_DONTWAIT);
    if (got == 1)
        return byte;
    return got == -1 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 'o' : 'c';
}

// Connections that say nothing never hold the holder up: each check looks
// at them without waiting and keeps them for the next, answers the request
// that comes later, and closes them once their time is up; a real second
// copy queued behind them is answered at the first check.
TEST_F(InstanceLockTest, SilentConnectionsAreKeptForLaterChecksAndClosedAfterTheirTime)
{
    ASSERT_TRUE(InstanceLock::acquire(data()));
    std::vector<int> silent;
    for (int32_t i = 0; i < 7; ++i) {
        silent.push_back(ConnectToTheLock(data()));
        ASSERT_NE(silent.back(), -1);
    }
    const int second = ConnectToTheLock(data());
    ASSERT_NE(second, -1);
    const char request = 'F';
    ASSERT_EQ(send(second, &request, 1, 0), 1);

    const int32_t t = 123456;
    EXPECT_TRUE(InstanceLock::takeComeForwardRequests(t));
    EXPECT_EQ(PeerState(second), 'Y');
    EXPECT_EQ(InstanceLock::pendingConnections(), silent.size());
    for (const int fd : silent)
        EXPECT_EQ(PeerState(fd), 'o');

    // Nothing new: nothing answered, nothing closed.
    EXPECT_FALSE(InstanceLock::takeComeForwardRequests(t + 250));
    EXPECT_EQ(InstanceLock::pendingConnections(), silent.size());

    // A request that comes late, within the time, is answered.
    ASSERT_EQ(send(silent[3], &request, 1, 0), 1);
    EXPECT_TRUE(InstanceLock::takeComeForwardRequests(t + 500));
    EXPECT_EQ(PeerState(silent[3]), 'Y');
    EXPECT_EQ(InstanceLock::pendingConnections(), silent.size() - 1);

    // Another byte is no request and ends the connection.
    const char other = 'x';
    ASSERT_EQ(send(silent[4], &other, 1, 0), 1);
    EXPECT_FALSE(InstanceLock::takeComeForwardRequests(t + 600));
    EXPECT_EQ(PeerState(silent[4]), 'c');

    // Past their time the silent ones are closed.
    EXPECT_FALSE(InstanceLock::takeComeForwardRequests(t + InstanceLock::kRequestMs));
    EXPECT_EQ(InstanceLock::pendingConnections(), 0u);
    for (const size_t i : {0u, 1u, 2u, 5u, 6u})
        EXPECT_EQ(PeerState(silent[i]), 'c') << i;
    for (const int fd : silent)
        close(fd);
    close(second);
}

// However many silent connections come, only the newest few are kept, so a
// crowd of them cannot hold descriptors or keep a real copy out; and a real
// copy asking meanwhile, through the call a second copy makes, is answered.
TEST_F(InstanceLockTest, ACrowdOfSilentConnectionsKeepsOnlyTheNewest)
{
    ASSERT_TRUE(InstanceLock::acquire(data()));
    std::vector<int> silent;
    int32_t now = 0;
    for (int32_t batch = 0; batch < 6; ++batch) {
        for (int32_t i = 0; i < 7; ++i) {
            silent.push_back(ConnectToTheLock(data()));
            ASSERT_NE(silent.back(), -1);
        }
        EXPECT_FALSE(InstanceLock::takeComeForwardRequests(now += 10));
        EXPECT_LE(InstanceLock::pendingConnections(), InstanceLock::kMostPending);
    }
    EXPECT_EQ(InstanceLock::pendingConnections(), InstanceLock::kMostPending);
    EXPECT_EQ(PeerState(silent.front()), 'c');
    EXPECT_EQ(PeerState(silent.back()), 'o');

    std::future<bool> asked = std::async(std::launch::async, [this] { return InstanceLock::askToComeForward(data()); });
    bool taken = false;
    for (int32_t turn = 0; turn < 150 && asked.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready;
         ++turn)
        taken = InstanceLock::takeComeForwardRequests(now += 10) || taken;
    EXPECT_TRUE(asked.get());
    EXPECT_TRUE(taken);
    for (const int fd : silent)
        close(fd);
}

} // namespace
