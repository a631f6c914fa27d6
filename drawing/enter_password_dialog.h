#pragma once

// The dialog that asks for the parent lock's code before the program ends.
// The right code writes the pages and ends the program; a wrong one closes
// the dialog with a message. Untouched, it closes by itself after
// kTimeout milliseconds, counting the seconds down.

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "drawing/password_entry.h"

class DialogHost;
class TextWidget;

class EnterPasswordDialog : public Dialog {
public:
    static constexpr int32_t kTimeout = 8000;

    explicit EnterPasswordDialog(DialogHost& host);
    ~EnterPasswordDialog() override;

    DialogKind kind() const override { return DialogKind::EnterPassword; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;
    DialogReply tick(int32_t now) override;

    const DialogFrame& frame() const { return frame_; }
    const PasswordEntry& entry() const { return entry_; }
    TextWidget* countdown() const { return countdown_; }
    int32_t openedAt() const { return openedAt_; }

private:
    // Whether the code typed is the lock in force.
    bool CodeMatches() const;

    DialogHost& host_;
    DialogFrame frame_;
    PasswordEntry entry_;
    TextWidget* countdown_ = nullptr;
    int32_t openedAt_ = 0;
};
