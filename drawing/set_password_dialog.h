#pragma once

// The dialog that sets the parent lock: four digits on the keypad and "Ok",
// then the same four digits once more and "Ok" make their digest the lock in
// force; two different codes set nothing. "Cancel" leaves the program
// unlocked.

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "drawing/password_entry.h"
#include "i18n/translate.h"

class DialogContext;
class ParentLock;

class SetPasswordDialog : public Dialog {
public:
    SetPasswordDialog(DialogContext& context, ParentLock& lock);
    ~SetPasswordDialog() override;

    DialogKind kind() const override { return DialogKind::SetPassword; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    const DialogFrame& frame() const { return frame_; }
    const PasswordEntry& entry() const { return entry_; }

    // Whether the first code has been typed and the same is asked again.
    bool confirming() const { return !firstCode_.empty(); }

    static constexpr const char* kAgain = TrMark("Please enter the same code again.");

private:
    DialogReply Accept();

    DialogContext& context_;
    ParentLock& lock_;
    DialogFrame frame_;
    PasswordEntry entry_;
    WString firstCode_;
};
