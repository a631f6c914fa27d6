#pragma once

// A modal message dialog on top of a screen: a translucent bordered panel (or
// a background image), an optional icon at the top right and picture at the
// top left, a word-wrapped message and a row of buttons along the bottom. It
// sizes itself to the message, centres itself on the display, waits on the
// screen's modalWait for a tap on a button and returns the button's id.
// askYesNo and showMessage are the program's two ready-made message boxes.
//
// The builder lives on the caller's stack for one run. Its widgets belong to
// the screen while shown; run removes (and so destroys) them before returning.

#include <cstdint>

#include "foundation/lists.h"
#include "foundation/wstring.h"
#include "raster/raster.h"
#include "ui/image_id.h"

class BoxWidget;
class CaptionButton;
class ImageWidget;
class Screen;
class TextBlock;
class Widget;

class DialogBuilder {
public:
    // A requested width or height of -1 is found from the message.
    DialogBuilder(Screen* screen, RgbColor backgroundColour, int32_t requestedWidth, int32_t requestedHeight);
    DialogBuilder(const DialogBuilder&) = delete;
    DialogBuilder& operator=(const DialogBuilder&) = delete;
    // Destroys the widgets it made if they never reached the screen.
    ~DialogBuilder();

    // Adds everything to the screen at the size autoSize finds.
    virtual void show();
    // Removes everything show added, which destroys it.
    virtual void hide();
    // show, wait for a tap on a button, hide. The tapped button's id; 0 for
    // any stylus-down when there are no buttons; -1 when the screen finished.
    // Escape and Enter answer escapeResult and enterResult where those are
    // set; every other key does nothing while the box waits. Where no input
    // can ever come (InputCanCome: a headless program without any, such as a
    // benchmark) the process ends instead, with the message on standard
    // error and status kUnansweredStatus.
    virtual int32_t run();
    // rect = a w x h area centred on the display.
    virtual void centre(int32_t w, int32_t h);
    // Centres and places everything at w x h; true when the message fits.
    virtual bool layout(int32_t w, int32_t h);
    // Grows from 128 x 96 (or the given size) in 16 x 12 steps up to the
    // display size until the message fits.
    virtual bool autoSize(int32_t w, int32_t h);
    // Mask id 0 means none, here and below.
    virtual void setBackgroundImage(ImageId imageId, ImageId maskId);
    virtual void setMessage(const WString& text, ImageId fontId);
    virtual void setPicture(ImageId imageId, ImageId maskId);
    virtual void setIcon(ImageId imageId, ImageId maskId);
    virtual void addImageButton(ImageId imageId, ImageId maskId, int32_t resultId);
    virtual void addCaptionButton(const WString& caption, ImageId fontId, ImageId normalFaceId, ImageId pressedFaceId,
                                  ImageId maskId, int32_t resultId);
    // Takes the message's font: call setMessage first.
    virtual void addTextButton(const WString& caption, int32_t resultId);

    static constexpr int kUnansweredStatus = 3;

    Rect rect;
    // The results Escape and Enter stand for; -1 leaves the key unanswered.
    int32_t escapeResult = -1;
    int32_t enterResult = -1;
    int32_t requestedWidth;
    int32_t requestedHeight;
    // Where the box's top goes; -1 centres it on the display like across.
    int32_t requestedTop = -1;
    Screen* screen;
    RgbColor backgroundColour;
    BoxWidget* panel = nullptr;
    ImageWidget* backgroundImage = nullptr;
    ImageWidget* icon = nullptr;
    TextBlock* message = nullptr;
    ImageWidget* picture = nullptr;
    PtrList<Widget> buttons;
    PtrList<Widget> shown;

private:
    void forgetWidgets();
    [[noreturn]] void endUnanswered() const;

    bool everShown_ = false;
};

// The symbol that tells a yes (Ok, Yes: a tick) from a no (Cancel, No: a
// cross) to a child who cannot read the caption.
enum class AnswerSymbol { Tick, Cross };
void SetAnswerSymbol(CaptionButton& button, AnswerSymbol symbol);

// "Yes" (1) and "No" (2) under a question icon; true for "Yes". Enter
// answers "Yes", Escape "No".
bool askYesNo(const WString& text);
// "Ok" (1) under an information icon; true when acknowledged. Enter and
// Escape both answer "Ok".
bool showMessage(const WString& text);
// showMessage with the box's top at top (or as far down as the box fits)
// instead of centred: for a notice over a picture whose middle must stay
// whole. Still centred across.
bool showMessageAt(const WString& text, int32_t top);
