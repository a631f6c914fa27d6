#pragma once

// Text on screen: TextWidget draws one line in a font with its line's top-left
// corner at its position (and is the base of the text entry field);
// TextBlock word-wraps its text to a box width and draws the lines one under
// the other, reporting the size the wrapped text needs.

#include <cstdint>

#include "foundation/lists.h"
#include "foundation/wstring.h"
#include "ui/widget.h"

class Font;

// A measured size in pixels.
struct TextSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TextSize&) const = default;
};

class TextWidget : public Widget {
public:
    TextWidget(const WString& text, Font* font, int32_t x, int32_t y, int32_t layer, bool visible, bool tappable);

    // Text is placed by its top-left corner; anchor offsets play no part.
    void SetAnchorOffset(int32_t, int32_t) override { }
    void SetAlignment(int32_t, int32_t) override { }
    void Draw(Surface& target) override;
    // Hit-tests only; visibility and tappability are the caller's business.
    bool Tap(int32_t px, int32_t py) override;
    void GetBounds(Rect& out) const override;
    using Widget::GetBounds;
    void SetAlpha(uint32_t newAlpha) override;
    uint64_t Look() const override;

    virtual void SetText(const WString& newText);
    virtual WString GetText() const;
    virtual void SetFont(Font* newFont);
    virtual Font* GetTextFont() const;
    virtual TextSize GetSize() const;
    virtual void Measure();
    virtual void SetBoxSize(int32_t w, int32_t h);

    WString text;
    Font* font;
    int32_t measuredWidth = 0;
    int32_t measuredHeight = 0;
    // Rows the first line's ink rises above y (accented capitals): the
    // bounds begin that far up.
    int32_t rise = 0;
    // Rows the last line's ink drops below its line (cedillas under the
    // line): the bounds end that far down.
    int32_t drop = 0;
    int32_t boxWidth = 10000;
    int32_t boxHeight = 10000;
    uint32_t alpha = 255;
};

// Breaks at spaces, tabs and line breaks and after a hyphen inside a word; a
// word wider than the box is broken where the box ends, so no text is ever
// cut off. measuredWidth is the widest line, measuredHeight the line count
// times lineHeight.
class TextBlock : public TextWidget {
public:
    TextBlock(const WString& text, Font* font, int32_t x, int32_t y, int32_t layer, int32_t boxWidth, int32_t boxHeight,
              bool visible, bool tappable);

    void Draw(Surface& target) override;
    uint64_t Look() const override;
    void SetText(const WString& newText) override;
    void SetFont(Font* newFont) override;
    void Measure() override;
    void SetBoxSize(int32_t w, int32_t h) override;

    StringList lines;
    int32_t lineHeight = 0;

private:
    void wrap();
    void wrapHardLine(int32_t start, int32_t end);
    void addLine(const WString& line);
};
