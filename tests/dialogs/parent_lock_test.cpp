// The exit confirmation and the parent lock in whole sessions: the dialogs,
// the keypad and its masked field, the countdown, the lock's states across
// runs, a page that cannot be written at the end, and the sound's switch.

#include "tests/dialogs/dialog_session.h"

#include <cstdio>
#include <cstring>

#include "drawing/enter_password_dialog.h"
#include "drawing/exit_confirmation_dialog.h"
#include "drawing/password_entry.h"
#include "drawing/set_password_dialog.h"
#include "platform/system.h"
#include "ui/text_entry.h"

namespace dialogs_test {
namespace {

const char* const kAskKeep = "A parent lock code has been set. Do you want to keep the parent lock on?";
const char* const kPasswordSet = "The parent lock is on. Quillcase will ask for this code each time it is closed.";

class ParentLock : public DialogSession {
protected:
    void TapClose() { Tap(screen->parts().closeButton); }

    // Three wrong codes in a row at the close button, which earn a wait.
    void ThreeWrongCodes()
    {
        for (int32_t i = 0; i < 3; ++i) {
            TapClose();
            Type("1111");
            TapOk();
            ASSERT_EQ(messages.back(), "That is not the code.");
        }
    }

    // Exit confirmation, "Parent lock", the code and Ok.
    void SetLock(const std::string& code)
    {
        TapClose();
        ASSERT_EQ(Kind(), DialogKind::ConfirmExit);
        Tap(WidgetWithId(IdParentLock));
        ASSERT_EQ(Kind(), DialogKind::SetPassword);
        Type(code);
        TapOk();
        ASSERT_EQ(Kind(), DialogKind::SetPassword);
        ASSERT_TRUE(Open<SetPasswordDialog>()->confirming());
        EXPECT_EQ(Open<SetPasswordDialog>()->entry().message()->text.toUtf8(), SetPasswordDialog::kAgain);
        EXPECT_EQ(FieldText(), "");
        Type(code);
        Answer({kOk});
        TapOk();
        ASSERT_EQ(Kind(), DialogKind::None);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), kPasswordSet);
    }

    // With the start-up question answered "No", the code that removes the
    // lock and Ok.
    void RemoveLock(const std::string& code)
    {
        ASSERT_EQ(Kind(), DialogKind::EnterPassword);
        ASSERT_EQ(Open<EnterPasswordDialog>()->purpose(), EnterPasswordDialog::Purpose::RemoveLock);
        Type(code);
        Answer({kOk});
        TapOk();
    }

    // The close button's password dialog, the code and Ok; true when the
    // program ended.
    bool Unlock(const std::string& code)
    {
        TapClose();
        EXPECT_EQ(Kind(), DialogKind::EnterPassword);
        Type(code);
        TapOk();
        return !Run(300);
    }

    bool ConfirmExit()
    {
        TapClose();
        EXPECT_EQ(Kind(), DialogKind::ConfirmExit);
        TapOk();
        return !Run(300);
    }

    // The masked field of the open password dialog.
    TextEntryField* PasswordField() const
    {
        if (auto* set = Open<SetPasswordDialog>())
            return set->entry().field();
        if (auto* enter = Open<EnterPasswordDialog>())
            return enter->entry().field();
        return nullptr;
    }

    std::string FieldText() const { return PasswordField()->GetText().toUtf8(); }

    bool Unlock2468AfterTheDialogIsOpen()
    {
        Type("2468");
        TapOk();
        return !Run(300);
    }
};

TEST_F(ParentLock, ExitConfirmationOffersOkCancelAndParentLock)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    TapClose();
    ASSERT_EQ(Kind(), DialogKind::ConfirmExit);
    const auto* exit = Open<ExitConfirmationDialog>();
    ASSERT_NE(exit, nullptr);
    const DialogFrame& frame = exit->frame();
    EXPECT_EQ(frame.title()->caption.toUtf8(), "Close Quillcase");
    EXPECT_TRUE(frame.ok()->visible);
    EXPECT_TRUE(frame.cancel()->visible);
    ASSERT_NE(exit->parentLockButton(), nullptr);
    EXPECT_EQ(exit->parentLockButton()->GetBounds().left, 18);
    EXPECT_EQ(frame.cancel()->GetBounds().right, frame.ok()->GetBounds().left - 2);
    EXPECT_EQ(frame.cancel()->GetBounds().top, frame.ok()->GetBounds().top);
    EXPECT_EQ(exit->message()->x, 25);
    EXPECT_EQ(exit->message()->y, 78);

    TapCancel();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(WidgetWithId(IdOk), nullptr);
    EXPECT_EQ(WidgetWithId(IdCancel), nullptr);
    EXPECT_EQ(WidgetWithId(IdParentLock), nullptr);
    EXPECT_EQ(WidgetWithId(IdSound), nullptr);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    EXPECT_TRUE(Running());
}

// The sound's button above "Parent lock" says what is heard and switches
// it at once; the choice is the store's, kept by the next run, and --mute
// silences a run without changing it until a parent taps the button.
TEST_F(ParentLock, TheSoundButtonSwitchesTheSoundForThisRunAndTheNext)
{
    auto caption = [this] {
        const auto* exit = Open<ExitConfirmationDialog>();
        return exit && exit->soundButton() ? exit->soundButton()->caption.toUtf8() : std::string("(no button)");
    };
    Start();
    EXPECT_FALSE(SoundOff());
    TapClose();
    ASSERT_EQ(Kind(), DialogKind::ConfirmExit);
    const auto* exit = Open<ExitConfirmationDialog>();
    const Rect sound = exit->soundButton()->GetBounds();
    const Rect lock = exit->parentLockButton()->GetBounds();
    EXPECT_EQ(sound.left, lock.left);
    EXPECT_EQ(sound.width(), lock.width());
    EXPECT_EQ(sound.bottom + 2, lock.top);
    EXPECT_LT(exit->message()->GetBounds().bottom, sound.top);
    EXPECT_EQ(caption(), "Sound: on");

    Tap(WidgetWithId(IdSound));
    EXPECT_EQ(Kind(), DialogKind::ConfirmExit); // the dialog stays
    EXPECT_EQ(caption(), "Sound: off");
    EXPECT_TRUE(SoundOff());
    EXPECT_EQ(theSettings().sound, 0);
    TapCancel();
    EXPECT_TRUE(SoundOff());

    // The next run starts silent.
    Restart();
    EXPECT_TRUE(SoundOff());
    TapClose();
    EXPECT_EQ(caption(), "Sound: off");
    Tap(WidgetWithId(IdSound));
    EXPECT_EQ(caption(), "Sound: on");
    EXPECT_FALSE(SoundOff());
    EXPECT_EQ(theSettings().sound, 1);
    TapCancel();

    // A run silenced as by --mute: the store keeps sound=1 until the button
    // is tapped, which turns the sound on for the rest of the run.
    Restart();
    ASSERT_FALSE(SoundOff());
    SetSoundOff(true);
    TapClose();
    EXPECT_EQ(caption(), "Sound: off");
    EXPECT_EQ(theSettings().sound, 1);
    Tap(WidgetWithId(IdSound));
    EXPECT_EQ(caption(), "Sound: on");
    EXPECT_FALSE(SoundOff());
    EXPECT_EQ(theSettings().sound, 1);
    Tap(WidgetWithId(IdSound));
    EXPECT_EQ(theSettings().sound, 0);
    TapCancel();
}

TEST_F(ParentLock, OkWritesOnlyThePagesDrawnOnAndEnds)
{
    Start();
    Key(0x26);
    Key(0x26);
    Stroke(50, 50, 120, 90);
    ASSERT_TRUE(ConfirmExit());
    for (int32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(std::filesystem::exists(PagePath(n)), n == 3) << "page " << n;
    EXPECT_EQ(theSettings().passwordActive, 0);
}

TEST_F(ParentLock, KeypadTakesFourDigitsDeletesAndMasks)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    TapClose();
    Tap(WidgetWithId(IdParentLock));
    ASSERT_EQ(Kind(), DialogKind::SetPassword);
    const auto* dialog = Open<SetPasswordDialog>();
    ASSERT_NE(dialog, nullptr);
    TextEntryField* field = dialog->entry().field();
    EXPECT_EQ(dialog->frame().title()->caption.toUtf8(), "Choose a parent lock code");
    EXPECT_TRUE(field->masked);
    EXPECT_EQ(field->GetBounds(), (Rect{110, 118, 190, 138}));
    EXPECT_EQ(focusedEntryField, field);
    // Key "1" centred at (50, 125), "0" one step right and three down.
    const Rect one = WidgetWithId(IdFirstKey + '1')->GetBounds();
    EXPECT_EQ(one.left + one.width() / 2, 50);
    EXPECT_EQ(one.top + one.height() / 2, 125);
    const Rect zero = WidgetWithId(IdFirstKey + '0')->GetBounds();
    EXPECT_EQ(zero.left + zero.width() / 2, 66);
    EXPECT_EQ(zero.top + zero.height() / 2, 173);

    Type("123");
    TapOk();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Please enter 4 digits!");
    EXPECT_EQ(Kind(), DialogKind::SetPassword);
    EXPECT_EQ(FieldText(), "123");

    Type("45");
    EXPECT_EQ(FieldText(), "1234");
    Type("x");
    EXPECT_EQ(FieldText(), "123");
    Type("9");

    // The field shows one star per digit and never the digits.
    const Rect box = field->GetBounds();
    SurfacePtr shown = CreateSurface(240, 320);
    field->Draw(*shown);
    field->masked = false;
    field->SetText(WString("****"));
    SurfacePtr stars = CreateSurface(240, 320);
    field->Draw(*stars);
    field->SetText(WString("1239"));
    field->masked = true;
    for (int32_t y = box.top; y < box.bottom; ++y)
        for (int32_t x = box.left; x < box.right; ++x)
            ASSERT_EQ(shown->row(y)[x], stars->row(y)[x]) << "at " << x << ", " << y;

    TapCancel();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_TRUE(screen->LockInForce().empty());
    EXPECT_EQ(focusedEntryField, nullptr);
    EXPECT_EQ(WidgetWithId(IdFirstKey + '1'), nullptr);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
}

TEST_F(ParentLock, LockHoldsAcrossRunsAsTheAnswerAtStartSays)
{
    // Run 1: no lock stored; a lock is set, and the close button then asks
    // for the code, also through the window's close request.
    Start();
    EXPECT_TRUE(messages.empty());
    SetLock("2580");
    EXPECT_TRUE(SettingsStore::isDigest(screen->LockInForce().toUtf8().c_str()));
    EXPECT_EQ(screen->LockInForce().toUtf8().find("2580"), std::string::npos);
    HeadlessQueue(HeadlessInput::Close, 0, 0, HeadlessTime() + 1);
    Run(300);
    EXPECT_EQ(Kind(), DialogKind::EnterPassword);
    ASSERT_NE(Open<EnterPasswordDialog>(), nullptr);
    EXPECT_EQ(Open<EnterPasswordDialog>()->frame().title()->caption.toUtf8(), "Enter the parent lock code");
    EXPECT_TRUE(PasswordField()->masked);
    EXPECT_EQ(WidgetWithId(IdCancel), nullptr);
    Type("1111");
    TapOk();
    EXPECT_EQ(messages.back(), "That is not the code.");
    EXPECT_EQ(Kind(), DialogKind::None);
    ASSERT_TRUE(Running());
    ASSERT_TRUE(Unlock("2580"));
    SettingsStore& store = theSettings();
    EXPECT_EQ(store.passwordActive, 4);
    EXPECT_TRUE(SettingsStore::isDigest(store.password));
    EXPECT_EQ(std::strstr(store.password, "2580"), nullptr);
    EXPECT_TRUE(store.verifyPassword(WString("2580")));
    const std::string digest = store.password;

    // Run 2: the stored lock is kept; the same code opens it.
    messages.clear();
    Answer({kYes});
    Restart();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], kAskKeep);
    EXPECT_FALSE(screen->LockInForce().empty());
    ASSERT_TRUE(Unlock("2580"));
    EXPECT_EQ(store.passwordActive, 4);
    EXPECT_EQ(store.password, digest);

    // Run 3: answered no, then a wrong code: the lock stays in force.
    messages.clear();
    Answer({kNo});
    Restart();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(screen->LockInForce().empty());
    EXPECT_EQ(Open<EnterPasswordDialog>()->frame().title()->caption.toUtf8(), "Remove the parent lock");
    RemoveLock("1111");
    EXPECT_EQ(messages.back(), "That is not the code. The parent lock stays on.");
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_FALSE(screen->LockInForce().empty());
    ASSERT_TRUE(Unlock("2580"));
    EXPECT_EQ(store.passwordActive, 4);

    // Run 4: answered no and left alone: the countdown closes the dialog and
    // the lock stays in force.
    Answer({kNo});
    Restart();
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    Run(EnterPasswordDialog::kTimeout + 200);
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_FALSE(screen->LockInForce().empty());

    // Run 5: answered no, the right code: the lock is gone, the close
    // button offers the exit confirmation, and the stored lock becomes
    // inactive at the end.
    messages.clear();
    Answer({kNo});
    Restart();
    RemoveLock("2580");
    EXPECT_EQ(messages.back(), "The parent lock has been removed.");
    EXPECT_TRUE(screen->LockInForce().empty());
    ASSERT_TRUE(ConfirmExit());
    EXPECT_EQ(store.passwordActive, 0);

    // Run 6: nothing stored in force, so nothing is asked.
    messages.clear();
    Restart();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(screen->LockInForce().empty());
}

TEST_F(ParentLock, ALockSetAfterRemovingTheOldOneIsStoredWithTheNewCode)
{
    theSettings().setPassword(WString("1111"));
    Answer({kNo});
    Start();
    RemoveLock("1111");
    SetLock("4321");
    ASSERT_TRUE(Unlock("4321"));
    EXPECT_EQ(theSettings().passwordActive, 4);
    EXPECT_TRUE(theSettings().verifyPassword(WString("4321")));
    EXPECT_FALSE(theSettings().verifyPassword(WString("1111")));
}

TEST_F(ParentLock, TwoDifferentCodesSetNothing)
{
    Start();
    TapClose();
    Tap(WidgetWithId(IdParentLock));
    Type("1234");
    TapOk();
    ASSERT_TRUE(Open<SetPasswordDialog>()->confirming());
    Type("1243");
    Answer({kOk});
    TapOk();
    EXPECT_EQ(messages.back(), "The two codes were not the same. No code has been set.");
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_TRUE(screen->LockInForce().empty());
    TapClose();
    EXPECT_EQ(Kind(), DialogKind::ConfirmExit);
}

// Three wrong codes in a row earn a wait of 30 s, during which the keypad
// types nothing and the dialog counts the wait down; the wait is kept
// across a restart; after it, the right code opens the lock and forgives.
TEST_F(ParentLock, WrongCodesInARowEarnAWaitThatOutlastsARestart)
{
    theSettings().setPassword(WString("2468"));
    Answer({kYes});
    Start();
    ASSERT_NO_FATAL_FAILURE(ThreeWrongCodes());
    auto prompt = [this] {
        const auto* dialog = Open<EnterPasswordDialog>();
        return dialog ? dialog->entry().message()->text.toUtf8() : std::string("(no password dialog)");
    };
    TapClose();
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    EXPECT_EQ(prompt().rfind("Wait ", 0), 0u) << prompt();
    Type("2468");
    EXPECT_EQ(FieldText(), "");
    TapOk();
    EXPECT_EQ(Kind(), DialogKind::EnterPassword);
    EXPECT_TRUE(Running());

    // The wait is stored at once and holds in the next run.
    EXPECT_EQ(theSettings().wrongCodes, 3);
    EXPECT_GT(theSettings().codeWaitUntil, 0);
    Answer({kYes});
    Restart();
    TapClose();
    EXPECT_EQ(prompt().rfind("Wait ", 0), 0u) << prompt();
    Type("2468");
    EXPECT_EQ(FieldText(), "");
    Run(EnterPasswordDialog::kTimeout + 200);

    // Once the 30 s have passed, the keypad works again.
    Run(30000);
    TapClose();
    EXPECT_EQ(prompt(), PasswordEntry::kPrompt);
    ASSERT_TRUE(Unlock2468AfterTheDialogIsOpen());
    EXPECT_EQ(theSettings().wrongCodes, 0);
    EXPECT_EQ(theSettings().codeWaitUntil, 0);
}

// The system's clock turned back by a day while the program runs: the
// dialog shows the wait that was left, never the day, and the code opens
// the lock once that wait has passed.
TEST_F(ParentLock, AClockTurnedBackWhileWaitingKeepsTheWaitThatWasLeft)
{
    theSettings().setPassword(WString("2468"));
    Answer({kYes});
    Start();
    ASSERT_NO_FATAL_FAILURE(ThreeWrongCodes());
    auto secondsShown = [this]() -> int64_t {
        const auto* dialog = Open<EnterPasswordDialog>();
        if (!dialog)
            return -1;
        long long seconds = 0;
        const std::string text = dialog->entry().message()->text.toUtf8();
        return std::sscanf(text.c_str(), "Wait %lld s, then try again.", &seconds) == 1 ? seconds : 0;
    };
    TapClose();
    const int64_t before = secondsShown();
    ASSERT_GT(before, 0);
    HeadlessSetWallClock(-24 * 3600);
    Run(1000);
    const int64_t after = secondsShown();
    EXPECT_GT(after, 0);
    EXPECT_LE(after, before);
    Run(EnterPasswordDialog::kTimeout + 200);
    Run(30000);
    TapClose();
    EXPECT_EQ(secondsShown(), 0);
    ASSERT_TRUE(Unlock2468AfterTheDialogIsOpen());
}

// A close request while the start-up question waits does nothing then; once
// the question is answered, closing asks for the code.
TEST_F(ParentLock, ACloseRequestDuringTheStartUpQuestionWaitsForTheLock)
{
    theSettings().setPassword(WString("1357"));
    onMessage = [this](const std::string& text) {
        if (text == kAskKeep) {
            screen->closeRequested();
            EXPECT_EQ(Kind(), DialogKind::None);
        }
    };
    Answer({kYes});
    Start();
    onMessage = nullptr;
    Run(300);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    EXPECT_EQ(Open<EnterPasswordDialog>()->purpose(), EnterPasswordDialog::Purpose::Exit);
    EXPECT_FALSE(screen->LockInForce().empty());
}

TEST_F(ParentLock, DamagedStoredDigestIsNoLock)
{
    SettingsStore& store = theSettings();
    store.passwordActive = 4;
    std::strcpy(store.password, "not a digest");
    Start();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(screen->LockInForce().empty());
    TapClose();
    EXPECT_EQ(Kind(), DialogKind::ConfirmExit);
}

TEST_F(ParentLock, CountdownStartsAtEightAndClosesTheDialogAfterEightSeconds)
{
    Start();
    SetLock("1357");
    const int32_t widgetsBefore = screen->widgets.count();
    // The label as the frame that opened the dialog draws it.
    const Rect close = screen->parts().closeButton->GetBounds();
    HeadlessQueueTap(close.left + 5, close.top + 5, HeadlessTime() + 1);
    for (int32_t turn = 0; turn < 100 && Kind() != DialogKind::EnterPassword; ++turn)
        HeadlessTurn(*app);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    auto label = [this] { return Open<EnterPasswordDialog>()->countdown(); };
    const int32_t opened = Open<EnterPasswordDialog>()->openedAt();
    EXPECT_EQ(label()->GetText().toUtf8(), "Closes in 8 s");
    HeadlessRunUntil(*app, opened + 100);
    EXPECT_EQ(label()->GetText().toUtf8(), "Closes in 7 s");
    EXPECT_EQ(label()->x, 25);
    EXPECT_EQ(label()->y, 196);
    HeadlessRunUntil(*app, opened + 4100);
    EXPECT_EQ(label()->GetText().toUtf8(), "Closes in 3 s");
    HeadlessRunUntil(*app, opened + 7950);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    EXPECT_EQ(label()->GetText().toUtf8(), "Closes in 0 s");
    HeadlessRunUntil(*app, opened + 8100);
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(screen->OpenDialog(), nullptr);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    EXPECT_TRUE(Running());
    EXPECT_EQ(messages.size(), 1u); // only "The parent lock is on. ..."
}

// The wrong code's message runs while the Ok handler of the closed dialog is
// still on the stack; a close button tap handed on meanwhile opens a new
// password dialog, which the end of that handler must leave open.
TEST_F(ParentLock, ADialogOpenedDuringTheMessageOfAClosedOneStaysOpen)
{
    Start();
    SetLock("2468");
    const int32_t widgetsBefore = screen->widgets.count();
    TapClose();
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    const int32_t widgetsOfTheDialog = screen->widgets.count() - widgetsBefore;
    Type("1111");
    onMessage = [this](const std::string& text) {
        if (text == "That is not the code.") {
            EXPECT_EQ(Kind(), DialogKind::None);
            TapDuringMessage(screen->parts().closeButton);
            EXPECT_EQ(Kind(), DialogKind::EnterPassword);
        }
    };
    TapOk();
    onMessage = nullptr;
    EXPECT_EQ(messages.back(), "That is not the code.");
    EXPECT_EQ(Kind(), DialogKind::EnterPassword);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore + widgetsOfTheDialog);
    EXPECT_EQ(focusedEntryField, PasswordField());
    ASSERT_TRUE(Unlock2468AfterTheDialogIsOpen());
}

TEST_F(ParentLock, APageThatCannotBeWrittenAsksBeforeClosing)
{
    Start();
    Stroke(40, 40, 120, 120);
    Key(0x26);
    Stroke(60, 60, 100, 100);
    const Pixel565 drawn = screen->sketchbook().page(1)->row(80)[80];
    // A folder in the place of page 2's file: renaming over it fails.
    std::filesystem::create_directories(PagePath(2));

    Answer({kNo});
    TapClose();
    TapOk();
    ASSERT_TRUE(Running());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Page 2 could not be saved. Close anyway?");
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(screen->sketchbook().page(1)->row(80)[80], drawn);
    EXPECT_TRUE(screen->sketchbook().modified(1));
    EXPECT_TRUE(std::filesystem::is_regular_file(PagePath(1)));
    EXPECT_FALSE(screen->boxes().working()->visible);

    // Drawing goes on; the next Ok answered yes ends the program.
    Stroke(10, 10, 30, 10);
    Answer({kYes});
    TapClose();
    TapOk();
    EXPECT_FALSE(Run(300));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "Page 2 could not be saved. Close anyway?");
}

TEST_F(ParentLock, UnlockingWithAPageThatCannotBeWrittenCanKeepRunning)
{
    Start();
    SetLock("8642");
    Stroke(40, 40, 120, 120);
    std::filesystem::create_directories(PagePath(1));
    Answer({kNo});
    EXPECT_FALSE(Unlock("8642"));
    EXPECT_EQ(messages.back(), "Page 1 could not be saved. Close anyway?");
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(WidgetWithId(IdFirstKey + '1'), nullptr);
}

} // namespace
} // namespace dialogs_test
