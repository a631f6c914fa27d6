#pragma once

// The dialog that asks for the parent lock's code: before the program ends
// (the right code writes the pages and ends it), before the window leaves
// full screen (the right code leaves it), to remove the lock at start-up
// (the right code removes it) or for another dialog (the right code lets it
// go on, see DialogAction::AskCode). A wrong code closes the dialog with
// a message and the lock stays; after three wrong codes in a row the keypad
// refuses input for a while (CodeAttempts), which the dialog counts down.
// Untouched, it closes by itself after kTimeout milliseconds, counting the
// seconds down.

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "drawing/password_entry.h"

class DialogContext;
class ParentLock;
class TextWidget;

class EnterPasswordDialog : public Dialog {
public:
    static constexpr int32_t kTimeout = 8000;

    // Confirm: for a dialog that asked for the code (DialogAction::AskCode)
    // before it does what the lock guards.
    enum class Purpose { Exit, LeaveFullscreen, RemoveLock, Confirm };

    EnterPasswordDialog(DialogContext& context, ParentLock& lock, Purpose purpose = Purpose::Exit);
    ~EnterPasswordDialog() override;

    DialogKind kind() const override { return DialogKind::EnterPassword; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;
    DialogReply tick(int32_t now) override;

    Purpose purpose() const { return purpose_; }
    const DialogFrame& frame() const { return frame_; }
    const PasswordEntry& entry() const { return entry_; }
    TextWidget* countdown() const { return countdown_; }
    int32_t openedAt() const { return openedAt_; }

private:
    // Whether the code typed is the lock in force.
    bool CodeMatches() const;
    DialogReply CheckCode();
    // The prompt, or while the keypad refuses input the wait still to come.
    void ShowWait();
    void ShowCountdown(int32_t seconds);

    DialogContext& context_;
    ParentLock& lock_;
    Purpose purpose_;
    DialogFrame frame_;
    PasswordEntry entry_;
    TextWidget* countdown_ = nullptr;
    int32_t openedAt_ = 0;
};
