#pragma once

// The dialog that sets the parent lock: four digits on the keypad, "Ok" makes
// their digest the lock in force, "Cancel" leaves the program unlocked.

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "drawing/password_entry.h"

class DialogHost;

class SetPasswordDialog : public Dialog {
public:
    explicit SetPasswordDialog(DialogHost& host);
    ~SetPasswordDialog() override;

    DialogKind kind() const override { return DialogKind::SetPassword; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    const DialogFrame& frame() const { return frame_; }
    const PasswordEntry& entry() const { return entry_; }

private:
    DialogReply Accept();

    DialogHost& host_;
    DialogFrame frame_;
    PasswordEntry entry_;
};
