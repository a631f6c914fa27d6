#pragma once

// Typing without a keyboard: TextEntryField is a one-line field with a
// translucent background, a border, a length limit, a fading underline caret
// and an optional masked display (one "*" per character) for secret codes.
// OnScreenKeyboard builds square key widgets from rows of characters on the
// current screen and routes a tapped key into focusedEntryField. The screen
// that shows a keyboard hands every tapped widget to handleKeyTap.

#include <cstdint>

#include "foundation/lists.h"
#include "foundation/wstring.h"
#include "raster/raster.h"
#include "ui/image_id.h"
#include "ui/text_widgets.h"
#include "ui/timed_effects.h"

class Font;
class PulseEffect;
class Screen;
class Widget;

// The box is measuredWidth x measuredHeight, fixed at construction; the
// text's own size is kept in textWidth and textHeight.
class TextEntryField : public TextWidget, public IntensityTarget {
public:
    // Visible and tappable, maxLength 20, the caret on (0xFFFF00, 6 x 2).
    TextEntryField(const WString& text, Font* font, int32_t x, int32_t y, int32_t layer, int32_t width, int32_t height);
    // Stops the caret and, when this field has the focus, clears
    // focusedEntryField so that no key reaches a destroyed field.
    ~TextEntryField() override;

    void Draw(Surface& target) override;
    // A hit flashes the background for 25 ms and takes the focus.
    bool Tap(int32_t px, int32_t py) override;
    // The box at (x, y), whatever the anchor.
    void GetBounds(Rect& out) const override;
    using Widget::GetBounds;
    // Measures the text into textWidth and textHeight; the box stays.
    void Measure() override;
    uint64_t Look() const override;

    // On starts a blink effect on the current screen; off stops and drops it.
    virtual void setCaret(bool on, RgbColor colour, int32_t width, int32_t height);
    virtual void setCaretAlpha(uint8_t a);
    // Both colours; the fill alpha becomes 128.
    virtual void setBackground(RgbColor fill, RgbColor border);
    virtual void setBackgroundAlpha(uint8_t a);
    // False on an empty text.
    virtual bool deleteLast();
    // False, with the text unchanged, when the result would exceed maxLength.
    virtual bool appendChar(int32_t code);
    virtual bool appendText(const WString& s);

    // The blink effect drives the caret's alpha.
    void SetIntensity(int32_t value) override { setCaretAlpha(static_cast<uint8_t>(value)); }

    int32_t maxLength = 20;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    RgbColor fillColour = 0;
    uint8_t fillAlpha = 128;
    RgbColor borderColour = 0;
    RgbColor caretColour = 0;
    int32_t caretWidth = 0;
    int32_t caretHeight = 0;
    uint8_t caretAlpha = 255;
    PulseEffect* blinkEffect = nullptr;
    bool masked = false;
};

// The field that receives key presses; null when none has the focus.
extern TextEntryField* focusedEntryField;

// Keys are BoxWidgets on the screen that was current when the keyboard was
// built (without one, the builders make no keys); a key's id is baseId + its
// character code. The owner deletes the structure after destroyKeyboard.
struct OnScreenKeyboard {
    // Up to four rows of keys centred on their grid points; row 3 is indented
    // by one key (so "0x" under "789" puts "0" under "8").
    void buildKeypad(const char* const* rows, int32_t rowCount, ImageId fontId, RgbColor keyColour, int32_t baseId,
                     int32_t x0, int32_t y0, int32_t layer, int32_t keySize, int32_t gap);
    // The rows "1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNMx", keys placed
    // by their top-left corners, rows shifted by 0, 0, half a key and a key.
    void buildKeyboard(ImageId fontId, RgbColor keyColour, int32_t baseId, int32_t x0, int32_t y0, int32_t layer,
                       int32_t keySize, int32_t gap);
    // A field (on layer + 1) added to the screen and to keys; the focus does
    // not move to it. None when the keyboard was built without a screen.
    TextEntryField* addEntryField(ImageId fontId, RgbColor colour, int32_t x, int32_t y, int32_t layer, int32_t width,
                                  int32_t height, const WString& initialText, int32_t maxLength);
    // True when the widget is a key of this keyboard and a field has the
    // focus (also when the field refused the character).
    bool handleKeyTap(Widget* widget);
    // Removes every key and field still on the screen, which destroys them.
    void destroyKeyboard();
    // The keys' hit areas over their whole slots (HitAreas), gap apart.
    void spreadKeys(int32_t gap);

    Screen* screen = nullptr;
    PtrList<Widget> keys;
    int32_t baseId = 0;
    uint8_t flashOnTap = 0;
    int8_t deleteCode = 123;

private:
    void begin(int32_t newBaseId);
    void addKey(char ch, Font* font, RgbColor keyColour, int32_t x, int32_t y, int32_t layer, int32_t keySize,
                bool centred);
};
