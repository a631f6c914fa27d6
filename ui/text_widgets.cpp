// Sections: helpers; TextWidget; TextBlock and its word wrap.

#include "ui/text_widgets.h"

#include <algorithm>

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
    out.top = y - rise;
    out.right = x + measuredWidth;
    out.bottom = y + measuredHeight + drop;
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
    rise = font ? font->riseAbove(text.c_str()) : 0;
    drop = font ? font->dropBelow(text.c_str()) : 0;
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
    if (lines.count() == 0)
        rise = font ? font->riseAbove(line.c_str()) : 0;
    lines.append(line);
    drop = font ? font->dropBelow(line.c_str()) : 0;
    const int32_t w = widthOf(font, line);
    if (w > measuredWidth)
        measuredWidth = w;
    measuredHeight += heightOf(font);
}

// Greedy wrap of each hard line (the text between line feeds) on its own. A
// line may end before a run of delimiters (which is dropped there), after a
// hyphen inside a word, or at the hard line's end (which keeps the delimiters
// before a line feed); each line takes the last of these whose text up to its
// last word fits in boxWidth, measured from the line's start so that
// delimiters inside a line count. When not even the first fits, the word is
// broken after as many characters as fit, at least one, and goes on on the
// next line: nothing is cut off.
void TextBlock::wrap()
{
    lines.clear();
    measuredWidth = 0;
    measuredHeight = 0;
    rise = 0;
    drop = 0;
    const int32_t end = text.length();
    int32_t hardStart = 0;
    for (;;) {
        int32_t hardEnd = text.findChar(u'\n', hardStart);
        if (hardEnd == kNone)
            hardEnd = end;
        wrapHardLine(hardStart, hardEnd);
        if (hardEnd == end)
            return;
        hardStart = hardEnd + 1;
    }
}

void TextBlock::wrapHardLine(int32_t start, int32_t end)
{
    const char16_t* units = text.c_str();
    auto isDelimiter = [&](int32_t i) {
        return i < end && (units[i] == u' ' || units[i] == u'\t' || units[i] == u'\r' || units[i] == u'\n');
    };
    auto isBreakingHyphen = [&](int32_t i) {
        // A hyphen between two characters of a word, not a minus or a dash.
        return (units[i] == u'-' || units[i] == 0x2010) && i > start && !isDelimiter(i - 1) && i + 1 < end &&
               !isDelimiter(i + 1);
    };
    auto fits = [&](int32_t a, int32_t b) { return widthOf(font, slice(text, a, b)) <= boxWidth; };
    // The end of the words of text[a, b): trailing delimiters left out.
    auto wordsEnd = [&](int32_t a, int32_t b) {
        while (b > a && isDelimiter(b - 1))
            --b;
        return b;
    };

    int32_t lineStart = start;
    for (;;) {
        // The last place the line may end that fits; lineEnd where it ends,
        // next where the next line starts.
        int32_t lineEnd = kNone, next = kNone;
        bool sawWord = false;
        for (int32_t i = lineStart; i <= end; ++i) {
            if (i == end) {
                // Delimiters alone always make a line.
                if (!sawWord || fits(lineStart, wordsEnd(lineStart, end)))
                    lineEnd = next = end;
                break;
            }
            if (isDelimiter(i)) {
                if (sawWord && !isDelimiter(i - 1)) {
                    if (!fits(lineStart, i))
                        break;
                    lineEnd = i;
                    next = text.spanOf(kDelimiters, i);
                    if (next > end)
                        next = end;
                }
                continue;
            }
            sawWord = true;
            if (isBreakingHyphen(i)) {
                if (!fits(lineStart, i + 1))
                    break;
                lineEnd = next = i + 1;
            }
        }
        if (lineEnd == kNone) {
            // Break the word: past the delimiters the line starts with, one
            // character at least, then as many more as fit.
            int32_t cut = lineStart;
            while (isDelimiter(cut))
                ++cut;
            if (cut < end) {
                const char16_t* cursor = units + cut;
                NextCodePoint(cursor);
                cut = std::min(static_cast<int32_t>(cursor - units), end);
            }
            while (cut < end && !isDelimiter(cut)) {
                const char16_t* after = units + cut;
                NextCodePoint(after);
                const auto afterIndex = static_cast<int32_t>(after - units);
                if (!fits(lineStart, afterIndex))
                    break;
                cut = afterIndex;
            }
            lineEnd = next = cut;
            if (isDelimiter(cut)) {
                // The word's last character went in: the delimiters after
                // it go, or stay when they end the hard line.
                next = std::min(text.spanOf(kDelimiters, cut), end);
                if (next == end)
                    lineEnd = end;
            }
        }
        addLine(slice(text, lineStart, lineEnd));
        if (next >= end)
            return;
        lineStart = next;
    }
}
