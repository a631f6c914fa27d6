// The parent lock across three real runs of the program (quillcase-headless)
// sharing one home folder, so that the lock goes through the settings file
// as it does between a child's sessions: set in the first run, kept by "Yes"
// in the second, removed by "No" and the code in the third.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Taps on a 240 x 320 display. Taps are spaced by waits so that the key
// flash and the stylus bounce filter of the program let each one through.
const std::string kClose = "tap-widget close\nwait 400\n";
const std::string kParentLock = "tap 40 222\nwait 400\n";
const std::string kCode1234 =
    "tap 50 125\nwait 150\ntap 66 125\nwait 150\ntap 82 125\nwait 150\ntap 50 141\nwait 150\n";
const std::string kPasswordOk = "tap 200 207\n";
const std::string kMessageOk = "wait 600\ntap 119 208\nwait 400\n";
// The "Ok" of a message of three lines or fewer.
const std::string kShortMessageOk = "wait 600\ntap 119 196\nwait 400\n";
const std::string kConfirmOk = "tap 205 222\n";
const std::string kAnswerYes = "tap 81 208\nwait 600\n";
const std::string kAnswerNo = "tap 158 208\nwait 600\n";
const std::string kEnds = "expect-exit 5000\n";

class LockRuns : public TempFolderTest {
protected:
    LockRuns() : TempFolderTest("qc-lockruns") { }

    // The exit status of quillcase-headless on the script, after the wait
    // for its start-up picture.
    int RunScript(const std::string& script) { return RunHeadlessScript(folder, "wait 1700\n" + script); }

    // The value of one key of the settings file, or "(none)".
    std::string Setting(const std::string& key) const
    {
        std::ifstream in(folder / ".config/Orvanta/Quillcase.conf");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        return "(none)";
    }

    std::string SettingsFile() const { return ReadBytes(folder / ".config/Orvanta/Quillcase.conf"); }
};

TEST_F(LockRuns, SetKeptThenRemovedWithTheCode)
{
    // Run 1: no lock; "Parent lock" sets 1234, and the close button then
    // asks for it: the right code ends the program.
    ASSERT_EQ(RunScript(kClose + kParentLock + kCode1234 + kPasswordOk + "wait 400\n" + kCode1234 + kPasswordOk +
                        kMessageOk + kClose + kCode1234 + kPasswordOk + kEnds),
              0);
    EXPECT_EQ(Setting("passwordActive"), "4");
    const std::string digest = Setting("pass");
    EXPECT_EQ(digest.rfind("\"$argon2id$", 0), 0u) << digest;
    EXPECT_EQ(SettingsFile().find("1234"), std::string::npos);

    // Run 2: asked at the start, "Yes": the close button asks for the code
    // again, and the stored lock stays as it was.
    ASSERT_EQ(RunScript(kAnswerYes + kClose + kCode1234 + kPasswordOk + kEnds), 0);
    EXPECT_EQ(Setting("passwordActive"), "4");
    EXPECT_EQ(Setting("pass"), digest);

    // Run 3: "No" and the code remove the lock: the close button offers the
    // exit confirmation, and the stored lock is inactive at the end.
    ASSERT_EQ(RunScript(kAnswerNo + kCode1234 + kPasswordOk + kShortMessageOk + kClose + kConfirmOk + kEnds), 0);
    EXPECT_EQ(Setting("passwordActive"), "0");

    // Run 4: nothing is asked; the exit confirmation is there at once.
    ASSERT_EQ(RunScript(kClose + kConfirmOk + kEnds), 0);
}

TEST_F(LockRuns, TheLockedProgramDoesNotEndWithoutTheCode)
{
    ASSERT_EQ(RunScript(kClose + kParentLock + kCode1234 + kPasswordOk + "wait 400\n" + kCode1234 + kPasswordOk +
                        kMessageOk + kClose + kCode1234 + kPasswordOk + kEnds),
              0);
    // Locked: the exit confirmation's "Ok" place does nothing, nor does the
    // window's close request; the program is still running when the script
    // ends (status 0, as if killed), and nothing was stored.
    EXPECT_EQ(RunScript(kAnswerYes + kClose + kConfirmOk + "wait 500\nclose\nwait 500\n" + kConfirmOk + "wait 500\n"),
              0);
    EXPECT_EQ(Setting("passwordActive"), "4");
}

} // namespace
