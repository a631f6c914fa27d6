// The physical keyboard in whole sessions: Escape and Enter answer every
// dialog and message box, the save picture dialog and the parent-lock keypad
// take typed characters exactly as their on-screen keys do, F11 switches full
// screen (taking the code when a lock is in force), and no key ever draws.

#include "tests/dialogs/dialog_session.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "drawing/enter_password_dialog.h"
#include "drawing/password_entry.h"
#include "drawing/save_picture_dialog.h"
#include "drawing/set_password_dialog.h"
#include "platform/system.h"

namespace dialogs_test {
namespace {

class Keyboard : public DialogSession {
protected:
    void SetUp() override
    {
        DialogSession::SetUp();
        Start();
    }

    // A new run with no lock stored, as the fixture's first.
    void Fresh() { Restart(true); }

    // The lock set through the exit confirmation with the keyboard alone.
    void SetLockByKeys()
    {
        Tap(screen->parts().closeButton);
        ASSERT_EQ(Kind(), DialogKind::ConfirmExit);
        Tap(WidgetWithId(IdParentLock));
        ASSERT_EQ(Kind(), DialogKind::SetPassword);
        Keys({"1", "3", "4", "5", "return"});
        ASSERT_TRUE(Open<SetPasswordDialog>() && Open<SetPasswordDialog>()->confirming());
        AnswerWithKeys({"return"});
        Keys({"1", "3", "4", "5", "return"});
        ASSERT_EQ(Kind(), DialogKind::None);
        ASSERT_FALSE(screen->LockInForce().empty());
    }

    std::string SaveFieldText() const
    {
        auto* save = Open<SavePictureDialog>();
        return save ? save->fileNameField()->GetText().toUtf8() : "(closed)";
    }

    std::string CodeFieldText() const
    {
        auto* enter = Open<EnterPasswordDialog>();
        return enter ? enter->entry().field()->GetText().toUtf8() : "(closed)";
    }

    // The current page as it is now.
    std::vector<Pixel565> PagePixels() const
    {
        const Surface& page = *screen->sketchbook().page(screen->sketchbook().current());
        return {page.pixels.get(), page.pixels.get() + static_cast<ptrdiff_t>(page.width) * page.height};
    }
};

// Each dialog as the child opens it, then Escape or Enter: Escape is
// "Cancel" (or "Ok" where there is no "Cancel"), Enter is "Ok".
TEST_F(Keyboard, EscapeAndEnterAnswerEveryDialog)
{
    struct Case {
        const char* what;
        std::function<void()> open;
        DialogKind kind;
        const char* key;
        // After the key: the dialog open (None when closed), whether the
        // program runs, the message shown (empty: none) and a picture saved.
        DialogKind after;
        bool running;
        const char* message;
        bool pictureSaved;
    };
    auto tap = [this](ImageWidget* MainScreenParts::*button) {
        return [this, button] { Tap(screen->parts().*button); };
    };
    const std::function<void()> pencilColour = [this] {
        Tap(screen->parts().pencilWidgets[screen->tools().activePencil]);
    };
    const std::function<void()> setPassword = [this] {
        Tap(screen->parts().closeButton);
        Tap(WidgetWithId(IdParentLock));
    };
    const std::function<void()> enterPassword = [this] {
        SetLockByKeys();
        Tap(screen->parts().closeButton);
    };
    const std::function<void()> openPicture = [this] {
        Tap(screen->parts().saveButton);
        Tap(WidgetWithId(IdOpenPicture));
    };
    const Case cases[] = {
        {"open picture", openPicture, DialogKind::OpenPicture, "escape", DialogKind::None, true, "", false},
        {"open picture", openPicture, DialogKind::OpenPicture, "return", DialogKind::OpenPicture, true, "", false},
        {"paper", tap(&MainScreenParts::paperButton), DialogKind::Paper, "escape", DialogKind::None, true, "", false},
        {"paper", tap(&MainScreenParts::paperButton), DialogKind::Paper, "return", DialogKind::None, true, "", false},
        {"pencil colour", pencilColour, DialogKind::PencilColour, "escape", DialogKind::None, true, "", false},
        {"pencil colour", pencilColour, DialogKind::PencilColour, "return", DialogKind::None, true, "", false},
        {"pencil sets", tap(&MainScreenParts::setsButton), DialogKind::PencilSets, "escape", DialogKind::None, true, "",
         false},
        {"pencil sets", tap(&MainScreenParts::setsButton), DialogKind::PencilSets, "return", DialogKind::None, true, "",
         false},
        {"save", tap(&MainScreenParts::saveButton), DialogKind::SavePicture, "escape", DialogKind::None, true, "",
         false},
        {"save", tap(&MainScreenParts::saveButton), DialogKind::SavePicture, "return", DialogKind::None, true, "",
         true},
        {"exit", tap(&MainScreenParts::closeButton), DialogKind::ConfirmExit, "escape", DialogKind::None, true, "",
         false},
        {"exit", tap(&MainScreenParts::closeButton), DialogKind::ConfirmExit, "return", DialogKind::None, false, "",
         false},
        {"set code", setPassword, DialogKind::SetPassword, "escape", DialogKind::None, true, "", false},
        {"set code", setPassword, DialogKind::SetPassword, "return", DialogKind::SetPassword, true,
         "Please enter 4 digits!", false},
        {"enter code", enterPassword, DialogKind::EnterPassword, "escape", DialogKind::None, true, "", false},
        {"enter code", enterPassword, DialogKind::EnterPassword, "return", DialogKind::None, true,
         "That is not the code.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.key);
        Fresh();
        std::filesystem::remove_all(documents);
        c.open();
        ASSERT_EQ(Kind(), c.kind);
        messages.clear();
        Keys({c.key});
        Run(300);
        EXPECT_EQ(Running(), c.running);
        if (!c.running)
            continue;
        EXPECT_EQ(Kind(), c.after);
        EXPECT_EQ(messages.empty() ? std::string() : messages.back(), c.message);
        EXPECT_EQ(std::filesystem::exists(PicturePath("QUILLCASE1")), c.pictureSaved);
    }
}

// Yes / No questions and Ok messages take Escape and Enter too, and no other
// key gets past them to the dialog beneath.
TEST_F(Keyboard, MessageBoxesTakeEveryKeyWhileTheyWait)
{
    // Enter is "Yes": the page is cleared and its colour picker opens.
    AnswerWithKeys({"return"});
    Tap(screen->parts().clearButton);
    EXPECT_EQ(Kind(), DialogKind::PageColour);
    Keys({"escape"});
    EXPECT_EQ(Kind(), DialogKind::None);

    // Escape is "No".
    AnswerWithKeys({"escape"});
    Tap(screen->parts().clearButton);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Kind(), DialogKind::None);

    // The replace question over the save dialog: the letters typed while it
    // waits reach neither the name nor the dialog, and "No" by Escape keeps
    // the dialog open with its name.
    std::filesystem::create_directories(documents);
    std::ofstream(PicturePath("QUILLCASE1")) << "an earlier picture";
    Tap(screen->parts().saveButton);
    ASSERT_EQ(Kind(), DialogKind::SavePicture);
    Keys({"backspace", "1"}); // the proposal is QUILLCASE2
    AnswerWithKeys({"a", "b", "backspace", "backspace", "escape"});
    Keys({"return"});
    ASSERT_EQ(Kind(), DialogKind::SavePicture);
    EXPECT_EQ(SaveFieldText(), "QUILLCASE1");
    EXPECT_EQ(std::filesystem::file_size(PicturePath("QUILLCASE1")), std::strlen("an earlier picture"));

    // Enter is "Yes" there: the picture is replaced.
    AnswerWithKeys({"return"});
    Keys({"return"});
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_GT(std::filesystem::file_size(PicturePath("QUILLCASE1")), std::strlen("an earlier picture"));
}

// Letters, digits and Backspace type into the picture's name as its
// on-screen keys do: capitals, at most 30; keys that have no on-screen key
// (with Ctrl or Alt, Shift with a digit, space, tab) type nothing.
TEST_F(Keyboard, TypedNameIsWhatTheOnScreenKeysWouldMake)
{
    struct Case {
        std::initializer_list<const char*> keys;
        std::string name;
    };
    const Case cases[] = {
        {{"backspace"}, "QUILLCASE"},
        {{"c", "shift+a", "7"}, "QUILLCASE1CA7"},
        {{"ctrl+c", "alt+d", "ctrl+shift+e", "shift+5", "space", "tab", "up"}, "QUILLCASE1"},
        {{"z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "y", "y"},
         "QUILLCASE1ZZZZZZZZZZZZZZZZZZZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap(screen->parts().saveButton);
        ASSERT_EQ(Kind(), DialogKind::SavePicture);
        ASSERT_EQ(SaveFieldText(), "QUILLCASE1");
        Keys(c.keys);
        EXPECT_EQ(SaveFieldText(), c.name);
        Keys({"escape"});
        ASSERT_EQ(Kind(), DialogKind::None);
    }

    // The name typed is the name saved.
    Tap(screen->parts().saveButton);
    for (int i = 0; i < 10; ++i)
        Keys({"backspace"});
    Keys({"c", "a", "t", "return"});
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_TRUE(std::filesystem::exists(PicturePath("CAT")));
}

// The keypad takes digits and Backspace and nothing else; the code typed on
// the keyboard unlocks as the tapped one does.
TEST_F(Keyboard, KeypadTakesDigitsAndBackspaceOnly)
{
    SetLockByKeys();
    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    Keys({"9", "a", "shift+8", "space"});
    EXPECT_EQ(CodeFieldText(), "9");
    Keys({"backspace", "1", "3", "4", "5", "6"});
    EXPECT_EQ(CodeFieldText(), "1345");
    Keys({"return"});
    EXPECT_FALSE(Run(300)) << "the right code did not end the program";
}

// Entering full screen never asks; leaving it with a lock in force takes the
// code, as closing does.
TEST_F(Keyboard, F11SwitchesFullScreenAndLeavingItTakesTheCode)
{
    ASSERT_FALSE(IsFullscreen());
    Keys({"f11"});
    EXPECT_TRUE(IsFullscreen());
    Keys({"f11"});
    EXPECT_FALSE(IsFullscreen());
    EXPECT_EQ(Kind(), DialogKind::None);

    SetLockByKeys();
    Keys({"f11"});
    EXPECT_TRUE(IsFullscreen());
    EXPECT_EQ(Kind(), DialogKind::None);

    struct Case {
        std::initializer_list<const char*> keys;
        bool fullscreen;
        const char* message;
    };
    const Case cases[] = {
        {{"escape"}, true, ""},
        {{"9", "9", "9", "9", "return"}, true, "That is not the code."},
        {{"1", "3", "4", "5", "return"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Keys({"f11"});
        ASSERT_EQ(Kind(), DialogKind::EnterPassword);
        EXPECT_TRUE(IsFullscreen());
        messages.clear();
        Keys(c.keys);
        EXPECT_EQ(Kind(), DialogKind::None);
        EXPECT_EQ(IsFullscreen(), c.fullscreen);
        EXPECT_EQ(messages.empty() ? std::string() : messages.back(), c.message);
    }
    EXPECT_TRUE(Running());
}

// Started in full screen, F11 at any moment of the start-up never leaves it
// without the code while a stored lock may be in force: during the title
// picture nothing happens (it takes no key at all), once the lock is in
// force the code is asked for. With no lock stored, F11 after the title
// picture leaves at once.
class FullScreenStart : public DialogSession {
protected:
    void BeforeStart() override
    {
        DialogSession::BeforeStart();
        SetStartFullscreen(true);
        HeadlessQueueKeyPress(f11, HeadlessTime() + f11At);
    }

    const KeyPress f11{KeyPress::F11};
    int32_t f11At = 0;
};

TEST_F(FullScreenStart, F11DuringTheStartUpNeverLeavesWithoutTheCode)
{
    for (const int32_t at : {1, 200, 600, 1000, 1100, 1400, 1800}) {
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(testing::Message() << "F11 at " << at << " ms, " << (locked ? "a lock" : "no lock"));
            FirstRunSettings();
            if (locked) {
                theSettings().setPassword(WString("1357"));
                Answer({kYes});
            }
            f11At = at;
            if (app)
                Restart();
            else
                Start();
            Run(1000);
            // The title picture stands until 1.1 s or a little later.
            const bool duringTitle = at <= 1100;
            EXPECT_EQ(IsFullscreen(), locked || duringTitle);
            if (locked && Kind() == DialogKind::EnterPassword) {
                EXPECT_EQ(Open<EnterPasswordDialog>()->purpose(), EnterPasswordDialog::Purpose::LeaveFullscreen);
                Keys({"1", "3", "5", "7", "return"});
                EXPECT_FALSE(IsFullscreen());
            }
            EXPECT_EQ(Kind(), DialogKind::None);
            EXPECT_TRUE(Running());
        }
    }
}

// No key draws, with a dialog open or not, and the key that closes a dialog
// leaves nothing behind on the page.
TEST_F(Keyboard, NoKeyDraws)
{
    const std::vector<Pixel565> before = PagePixels();
    Keys({"a", "shift+q", "5", "space", "return", "escape", "backspace", "tab", "ctrl+a", "alt+x"});
    EXPECT_EQ(Kind(), DialogKind::None);
    Tap(screen->parts().paperButton);
    Keys({"a", "5", "space", "backspace", "return"});
    Tap(screen->parts().saveButton);
    Keys({"q", "return"});
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(PagePixels(), before);
    EXPECT_FALSE(screen->sketchbook().modified(screen->sketchbook().current()));
}

// A second copy's request reaches the running copy through its message pump,
// and the second copy learns that it may end.
TEST_F(Keyboard, ASecondCopyIsAnsweredByTheRunningOne)
{
    ASSERT_TRUE(InstanceLock::held());
    const pid_t second = fork();
    if (second == 0) {
        // The locks' descriptors came with the fork; the running copy keeps
        // its own.
        InstanceLock::release();
        _exit(RunningCopyCameForward() ? 0 : 1);
    }
    // The loop's turns take next to no real time (a frame with nothing
    // changed draws nothing), so the wait for the child is bounded in real
    // time, not in turns.
    int status = -1;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(second, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit)
        Run(100);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(HeadlessComeForwardRequests(), 1);
    EXPECT_TRUE(Running());
}

} // namespace
} // namespace dialogs_test
