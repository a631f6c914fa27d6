// The desktop program in a real window under Xvfb: a stroke drawn with the
// mouse survives SIGTERM, which writes the changed page before the program
// ends with status 0.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits up to the limit; the exit status, or -1 when it is still running.
int WaitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // With WNOHANG, waitpid gives 0 while the child runs, so only its own pid means it was
        // reaped. Death by a signal becomes 128 plus its number, SIGKILL (9) giving 137, so it
        // can't pass for exit status 0.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

// Runs the command through the shell and returns its standard output. The command's status is
// dropped and a failed popen gives an empty text, so callers can judge by the text alone.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

class WindowSignal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        home = MakeTempFolder("qc-window");
        ASSERT_FALSE(home.empty());
        // The process id picks a display from 140 to 639, which keeps parallel runs mostly apart:
        // pid 12345 gives :485.
        display = std::string(":") + std::to_string(140 + getpid() % 500);
        // Every xdotool call is a short-lived client, and -noreset keeps the server from resetting
        // when its last client leaves.
        xvfb = SpawnProgram({"Xvfb", display, "-screen", "0", "1024x1100x24", "-nolisten", "tcp", "-noreset"},
                            ChildEnvironment({}), true);
        ASSERT_GT(xvfb, 0);
        std::this_thread::sleep_for(500ms);
    }
    void TearDown() override
    {
        if (program > 0 && WaitFor(program, 0ms) == -1) {
            kill(program, SIGKILL);
            WaitFor(program, 2000ms);
        }
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            WaitFor(xvfb, 2000ms);
        }
        RemoveFolder(home);
    }

    // The arguments pass through the shell, so patterns need their own quotes. Errors are
    // discarded, and a failed call looks like an empty answer.
    std::string X(const std::string& arguments) const
    {
        return Output("DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null");
    }

    fs::path home;
    std::string display;
    // -1 means not started. The checks for a pid above 0 must stay, since kill with -1 signals
    // every process the user may reach.
    pid_t xvfb = -1;
    pid_t program = -1;
};

TEST_F(WindowSignal, SigtermKeepsTheDrawing)
{
    // HOME points into the temporary folder, so the page and settings looked for at the end can
    // only come from this run.
    program = SpawnProgram({QC_DESKTOP_PROGRAM}, ChildEnvironment({"HOME=" + home.string(), "DISPLAY=" + display}),
                           true);
    ASSERT_GT(program, 0);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        window = X("search --onlyvisible --name '^Quillcase$'");
        if (window.empty())
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(window.empty()) << "no window within 10 s";
    // The search prints one window id per line, and the first is used.
    window = window.substr(0, window.find('\n'));
    std::this_thread::sleep_for(2500ms); // the start-up picture and the toolbar slide

    // The picture is centred at a whole-number scale in the window.
    int32_t width = 0, height = 0;
    const std::string geometry = X("getwindowgeometry --shell " + window);
    std::sscanf(geometry.c_str() + geometry.find("WIDTH="), "WIDTH=%d", &width);
    std::sscanf(geometry.c_str() + geometry.find("HEIGHT="), "HEIGHT=%d", &height);
    // A 1024x1100 window would give min(4, 3) = 3, left 152 and top 70, so picture point (40, 60)
    // lands at 272, 250.
    const int32_t scale = std::max(1, std::min(width / 240, height / 320));
    const int32_t left = (width - 240 * scale) / 2, top = (height - 320 * scale) / 2;
    auto at = [&](int32_t x, int32_t y) {
        return std::to_string(left + x * scale) + " " + std::to_string(top + y * scale);
    };
    X("mousemove --window " + window + " " + at(40, 60) + " mousedown 1");
    // The button stays down between calls. Ten moves of 15 by 18 end at (190, 240), still inside
    // the 240x320 picture.
    for (int32_t step = 1; step <= 10; ++step) {
        X("mousemove --window " + window + " " + at(40 + 15 * step, 60 + 18 * step));
        std::this_thread::sleep_for(30ms);
    }
    X("mouseup 1");
    std::this_thread::sleep_for(500ms);

    ASSERT_EQ(kill(program, SIGTERM), 0);
    // An unhandled SIGTERM would give 143 here, so 0 shows that the program caught it and left by
    // itself.
    EXPECT_EQ(WaitFor(program, 10000ms), 0);
    // The pid has been waited for, and clearing it keeps TearDown from signalling it again.
    program = -1;
    const fs::path page = home / ".local/share/Orvanta/Quillcase/Quillcase_240x320_1.bmp";
    ASSERT_TRUE(fs::exists(page));
    // 240 x 320 pixels of 3 bytes are 230400, plus 54 bytes of BMP headers. Rows of 720 bytes need
    // no padding.
    EXPECT_EQ(fs::file_size(page), 230454u);
    EXPECT_TRUE(fs::exists(home / ".config/Orvanta/Quillcase.conf"));
}

} // namespace
