#pragma once

#include <cstdint>

#include "foundation/wstring.h"
#include "raster/raster.h"

// A proportional bitmap font built from a glyph strip: white runs in row 0
// mark the glyphs, rows 1..H-1 hold them, pixel (0, 0) is the background and
// becomes the strip's colour key. The strip belongs to the image cache.
class Font {
public:
    struct Glyph {
        int32_t x = 0;
        int32_t width = 0;
    };

    explicit Font(Surface& strip);

    const Glyph& glyph(uint32_t code) const; // width 0 for codes without a glyph
    Surface& strip() const { return strip_; }

private:
    WString order_;
    Glyph glyphs_[256];
    Surface& strip_;
};

void DrawText(const Font& font, Surface& target, int32_t x, int32_t y, const char16_t* text, uint32_t alpha);
inline void DrawText(const Font& font, Surface& target, int32_t x, int32_t y, const WString& text, uint32_t alpha)
{
    DrawText(font, target, x, y, text.c_str(), alpha);
}
int32_t TextWidth(const Font& font, const char16_t* text);
inline int32_t TextWidth(const Font& font, const WString& text) { return TextWidth(font, text.c_str()); }
int32_t TextHeight(const Font& font);
