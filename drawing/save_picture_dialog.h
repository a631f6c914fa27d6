#pragma once

// The save picture dialog: a proposed file name, edited on the on-screen
// keyboard, and on "Ok" the writing of the current page under that name into
// the user's documents folder. An existing picture is only replaced when the
// child says so. "Open" leads to the open picture dialog instead; "Print"
// beside it prints the current page as it stands (PicturePrinter).

#include <memory>

#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "foundation/wstring.h"

class CaptionButton;
class DialogContext;
class Sketchbook;
struct OnScreenKeyboard;
class TextBlock;
class TextEntryField;

class SavePictureDialog : public Dialog {
public:
    SavePictureDialog(DialogContext& context, const Sketchbook& book);
    ~SavePictureDialog() override;

    DialogKind kind() const override { return DialogKind::SavePicture; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    const DialogFrame& frame() const { return frame_; }
    TextEntryField* fileNameField() const { return fileNameField_; }
    TextBlock* instructions() const { return instructions_; }
    CaptionButton* openButton() const { return openButton_; }
    CaptionButton* printButton() const { return printButton_; }

private:
    DialogReply Save();
    DialogReply PrintPage();

    DialogContext& context_;
    const Sketchbook& book_;
    DialogFrame frame_;
    std::unique_ptr<OnScreenKeyboard> keyboard_;
    TextEntryField* fileNameField_ = nullptr;
    TextBlock* instructions_ = nullptr;
    CaptionButton* openButton_ = nullptr;
    CaptionButton* printButton_ = nullptr;
    // The full path of the picture: the proposal at opening, what the name
    // field says at closing; empty when the name is refused.
    std::string pictureFileName_;
};
