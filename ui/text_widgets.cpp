// Sections: helpers; TextWidget; TextBlock and its word wrap.

#include "ui/text_widgets.h"

#include "raster/font.h"
#include "ui/look_digest.h"

namespace {

// What the searches of WString answer when they find nothing.
constexpr int32_t kNone = -1;

int32_t widthOf(const Font* font, const WString& text) { return font ? TextWidth(*font, text) : 0; }

int32_t heightOf(const Font* font) { return font ? TextHeight(*font) : 0; }

// Where the wrap may break a line: spaces, tabs and line breaks.
constexpr const char16_t* kDelimiters = u" \n\r\t";

// text[a, b); empty when b is not beyond a.
WString slice(const WString& text, int32_t a, int32_t b) { return b > a ? text.substring(a, b - a) : WString(); }

} // namespace

// ---- TextWidget -----------------------------------------------------------

TextWidget::TextWidget(const WString& text_, Font* font_, int32_t x_, int32_t y_, int32_t layer_, bool visible_,
                       bool tappable_)
    : Widget(x_, y_, layer_, visible_, tappable_), font(font_)
{
    // Runs the TextWidget versions even for derived kinds, which set their
    // own text again once they are built.
    SetText(text_);
}

void TextWidget::Draw(Surface& target)
{
    if (font)
        DrawText(*font, target, x, y, text, alpha);
}

bool TextWidget::Tap(int32_t px, int32_t py) { return GetBounds().contains(px, py); }

void TextWidget::GetBounds(Rect& out) const
{
    out.left = x;
    out.top = y;
    out.right = x + measuredWidth;
    out.bottom = y + measuredHeight;
}

void TextWidget::SetAlpha(uint32_t newAlpha) { alpha = newAlpha; }

uint64_t TextWidget::Look() const { return LookDigest().add(font).add(static_cast<uint64_t>(alpha)).add(text).value(); }

void TextWidget::SetText(const WString& newText)
{
    text = newText;
    Measure();
    SetPosition(x, y);
}

WString TextWidget::GetText() const { return text; }

void TextWidget::SetFont(Font* newFont)
{
    font = newFont;
    Measure();
    SetPosition(x, y);
}

Font* TextWidget::GetTextFont() const { return font; }

TextSize TextWidget::GetSize() const { return TextSize{measuredWidth, measuredHeight}; }

void TextWidget::Measure()
{
    measuredWidth = widthOf(font, text);
    measuredHeight = heightOf(font);
}

void TextWidget::SetBoxSize(int32_t w, int32_t h)
{
    boxWidth = w;
    boxHeight = h;
}

// ---- TextBlock ------------------------------------------------------------

TextBlock::TextBlock(const WString& text_, Font* font_, int32_t x_, int32_t y_, int32_t layer_, int32_t boxWidth_,
                     int32_t boxHeight_, bool visible_, bool tappable_)
    : TextWidget(text_, font_, x_, y_, layer_, visible_, tappable_)
{
    SetBoxSize(boxWidth_, boxHeight_);
    lineHeight = heightOf(font);
}

void TextBlock::Draw(Surface& target)
{
    if (!font)
        return;
    for (int32_t i = 0; i < lines.count(); ++i)
        DrawText(*font, target, x, y + i * lineHeight, lines[i], alpha);
}

uint64_t TextBlock::Look() const
{
    LookDigest d;
    d.add(font).add(static_cast<uint64_t>(alpha)).add(static_cast<uint64_t>(lineHeight));
    for (const WString& line : lines)
        d.add(line);
    return d.value();
}

void TextBlock::SetText(const WString& newText)
{
    text = newText;
    wrap();
    SetPosition(x, y);
}

void TextBlock::SetFont(Font* newFont)
{
    font = newFont;
    wrap();
    SetPosition(x, y);
    Measure();
}

void TextBlock::Measure() { lineHeight = heightOf(font); }

void TextBlock::SetBoxSize(int32_t w, int32_t h)
{
    boxWidth = w;
    boxHeight = h;
    wrap();
}

void TextBlock::addLine(const WString& line)
{
    lines.append(line);
    const int32_t w = widthOf(font, line);
    if (w > measuredWidth)
        measuredWidth = w;
    measuredHeight += heightOf(font);
}

// Greedy wrap, one word at a time. gap is where the delimiters after the
// line's last accepted word begin, wordStart the next word, nextGap the
// delimiters after it. A line feed in a delimiter run always ends the line;
// otherwise the line grows while the candidate (the line with the next word)
// fits in boxWidth. Every candidate is measured from the line's start, so
// delimiters inside a line count in its width.
void TextBlock::wrap()
{
    lines.clear();
    measuredWidth = 0;
    measuredHeight = 0;
    const int32_t end = text.length();
    int32_t lineStart = 0;
    int32_t gap = text.findFirstOf(kDelimiters, 0);
    for (;;) {
        int32_t wordStart = kNone, nextGap = kNone;
        if (gap != kNone) {
            wordStart = text.spanOf(kDelimiters, gap);
            nextGap = text.findFirstOf(kDelimiters, wordStart);
        }

        if (gap != kNone && wordStart > gap) {
            const int32_t newline = text.findChar(u'\n', gap);
            if (newline != kNone && newline < wordStart) {
                addLine(slice(text, lineStart, newline));
                lineStart = gap = newline + 1;
                continue;
            }
        }

        const WString candidate = slice(text, lineStart, nextGap != kNone ? nextGap : end);
        if (widthOf(font, candidate) <= boxWidth) {
            if (nextGap == kNone) {
                addLine(candidate);
                return;
            }
            gap = nextGap;
            continue;
        }

        if (gap != kNone && gap > lineStart) {
            // The line already holds a word: break before the next one.
            addLine(slice(text, lineStart, gap));
            lineStart = gap = wordStart;
        } else if (nextGap != kNone) {
            // The next word alone is wider than the box: it gets its own line.
            addLine(slice(text, lineStart, nextGap));
            gap = nextGap;
            lineStart = text.spanOf(kDelimiters, nextGap);
        } else {
            addLine(slice(text, lineStart, end));
            return;
        }
    }
}
