#include "raster/font.h"

namespace {

// The characters a strip's runs stand for, in strip order: printable ASCII
// from space to tilde, then a second underscore that takes the 96th run.
WString CharacterOrder()
{
    char16_t order[97];
    int32_t n = 0;
    for (char16_t c = 32; c <= 126; ++c)
        order[n++] = c;
    order[n++] = u'_';
    order[n] = 0;
    return WString(order);
}

const Font::Glyph kNoGlyph{};

} // namespace

Font::Font(Surface& strip) : order_(CharacterOrder()), strip_(strip)
{
    // Each maximal white run of row 0 marks the next character of the order;
    // the run's first column is the glyph's x and its length the width.
    DrawContext context(strip);
    const int32_t orderLength = order_.length();
    int32_t run = 0;
    int32_t i = 0;
    for (int32_t x = 0; x < strip.width && i < orderLength; ++x) {
        if (context.GetPixel(x, 0) == 0xFFFF) {
            if (run == 0)
                glyphs_[order_.charAt(i)].x = x;
            ++run;
        } else if (run != 0) {
            glyphs_[order_.charAt(i)].width = run;
            ++i;
            run = 0;
        }
    }
    SetColorKeyFromPixel(strip, 0, 0);
}

const Font::Glyph& Font::glyph(uint32_t code) const { return code < 256 ? glyphs_[code] : kNoGlyph; }

void DrawText(const Font& font, Surface& target, int32_t x, int32_t y, const char16_t* text, uint32_t alpha)
{
    DrawContext context(target);
    context.SetGlobalAlpha(alpha);
    const Surface& strip = font.strip();
    for (const char16_t* c = text; *c; ++c) {
        const Font::Glyph& glyph = font.glyph(*c);
        if (glyph.width == 0)
            continue;
        const Rect source{glyph.x, 1, glyph.x + glyph.width, strip.height};
        context.Blit(x, y, strip, &source);
        x += glyph.width;
    }
}

int32_t TextWidth(const Font& font, const char16_t* text)
{
    int32_t width = 0;
    for (const char16_t* c = text; *c; ++c)
        width += font.glyph(*c).width;
    return width;
}

int32_t TextHeight(const Font& font) { return font.strip().height - 1; }
