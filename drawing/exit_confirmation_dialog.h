#pragma once

// The exit confirmation: "Ok" writes the pages and ends the program,
// "Cancel" goes back to drawing, and "Parent lock" goes on to the dialog that
// sets a lock code.

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"

class CaptionButton;
class DialogContext;
class TextBlock;

class ExitConfirmationDialog : public Dialog {
public:
    explicit ExitConfirmationDialog(DialogContext& context);
    ~ExitConfirmationDialog() override;

    DialogKind kind() const override { return DialogKind::ConfirmExit; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    const DialogFrame& frame() const { return frame_; }
    CaptionButton* parentLockButton() const { return parentLockButton_; }
    TextBlock* message() const { return message_; }

private:
    DialogContext& context_;
    DialogFrame frame_;
    CaptionButton* parentLockButton_ = nullptr;
    TextBlock* message_ = nullptr;
};
