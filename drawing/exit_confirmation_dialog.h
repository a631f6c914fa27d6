#pragma once

// The exit confirmation: "Ok" writes the pages and ends the program,
// "Cancel" goes back to drawing, and "Parent lock" goes on to the dialog that
// sets a lock code. The button above "Parent lock" says whether the program
// is heard ("Sound: on") and switches it; the choice is the settings'
// `sound`, so it outlives the run. A parent finds it here, behind the close
// button (and, while a lock is in force, once the lock has been removed
// with the code at the start); a child drawing never meets it.

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"

class CaptionButton;
class DialogContext;
struct SettingsValues;
class TextBlock;

class ExitConfirmationDialog : public Dialog {
public:
    // settings: where the sound's choice is kept.
    ExitConfirmationDialog(DialogContext& context, SettingsValues& settings);
    ~ExitConfirmationDialog() override;

    DialogKind kind() const override { return DialogKind::ConfirmExit; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    const DialogFrame& frame() const { return frame_; }
    CaptionButton* parentLockButton() const { return parentLockButton_; }
    CaptionButton* soundButton() const { return soundButton_; }
    TextBlock* message() const { return message_; }

private:
    // Heard becomes silent and silent heard, for this run and the next ones.
    void SwitchSound();
    void ShowSoundCaption();

    DialogContext& context_;
    SettingsValues& settings_;
    DialogFrame frame_;
    CaptionButton* parentLockButton_ = nullptr;
    CaptionButton* soundButton_ = nullptr;
    TextBlock* message_ = nullptr;
};
