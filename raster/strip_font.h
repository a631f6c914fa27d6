#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/font.h"
#include "raster/raster.h"

// The proportional bitmap font of a glyph strip. Row 0 marks the glyphs:
// each maximal white run is the next code point of characterOrder(), its
// first column the glyph's x, its length the advance; the rows below hold the
// glyphs. Pixel (0, 0) is the background and becomes the strip's colour key.
// Column 0 is background except where it marks rows outside the line white:
// those at the top (under row 0) are above the line's top, where the accents
// of capitals rise, those at the bottom below its last row; the rows between
// are the line, whose height TextHeight gives. The strip belongs to the image
// cache.
class StripFont : public Font {
public:
    struct Glyph {
        char32_t code = 0;
        int32_t x = 0;
        int32_t width = 0;
        int32_t rise = 0; // rows of ink above the line
        int32_t drop = 0; // rows of ink below the line
    };

    explicit StripFont(Surface& strip);

    // The code points of the runs in strip order: printable ASCII from space
    // to tilde, then a second underscore that takes the 96th run (the older
    // strips' last), then U+00A0..U+00FF, U+0100..U+017E, U+0400..U+045F
    // and the Ukrainian U+0490, U+0491.
    // A strip with fewer runs has glyphs for the first ones only.
    static const std::u32string& characterOrder();

    int32_t lineHeight() const override { return lineHeight_; }
    int32_t riseAbove(const char16_t* text) const override;
    int32_t dropBelow(const char16_t* text) const override;
    bool hasGlyph(char32_t code) const override { return find(code) != nullptr; }
    int32_t measure(const char16_t* text) const override;
    void draw(Surface& target, int32_t x, int32_t y, const char16_t* text, uint32_t alpha) const override;

    // nullptr for code points without a glyph.
    const Glyph* find(char32_t code) const;
    int32_t missingGlyphWidth() const { return box_ ? box_->width : 0; }
    Surface& strip() const { return strip_; }

private:
    void makeMissingGlyphBox();

    std::vector<Glyph> glyphs_; // by code point
    Surface& strip_;
    SurfacePtr box_; // the missing glyph, drawn as the glyphs are; null for a strip of one row
    int32_t rowsAbove_ = 0;
    int32_t lineHeight_ = 0;
};
