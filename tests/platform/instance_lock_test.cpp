// The single-copy lock between real processes: a child holds it, the test
// process is the second copy. The socket keeps the lock where the lock file
// cannot help (a folder that cannot be written, a lock file deleted), and a
// name taken by another user does not keep the program from starting. The
// same socket carries a second copy's request to come forward, between
// copies of one user only.

#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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
            for (;;) {
                const char asked = 'r';
                if (InstanceLock::takeComeForwardRequests() && write(fds[1], &asked, 1) != 1)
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
    while (poll(&done, 1, 10) == 0)
        asked = InstanceLock::takeComeForwardRequests() || asked;
    char answer = 0;
    ASSERT_EQ(read(result[0], &answer, 1), 1);
    close(result[0]);
    waitpid(stranger, nullptr, 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(answer, 'c') << "the stranger's request was answered or never made";
}

} // namespace
