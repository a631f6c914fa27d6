#pragma once

// A bitmap font of known glyph widths, built from a strip made in memory, for
// tests and fuzz targets that must not depend on the artwork.

#include <cstdint>
#include <memory>

#include "raster/raster.h"
#include "raster/strip_font.h"

// A font whose space is spaceWidth pixels wide and every other glyph
// glyphWidth, each glyph a solid block of glyphColour (its last column blank).
struct FakeFont {
    explicit FakeFont(int32_t spaceWidth = 4, int32_t glyphWidth = 6, Pixel565 glyphColour = 0x0000)
    {
        constexpr int32_t kGlyphs = 96;
        constexpr Pixel565 kBackground = 0xF81F;
        const int32_t width = 1 + (spaceWidth + 1) + (kGlyphs - 1) * (glyphWidth + 1);
        strip = CreateSurface(width, 15);
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 0; x < width; ++x)
                strip->row(y)[x] = kBackground;
        int32_t x = 1;
        for (int32_t k = 0; k < kGlyphs; ++k) {
            const int32_t w = k == 0 ? spaceWidth : glyphWidth;
            for (int32_t i = 0; i < w; ++i) {
                strip->row(0)[x + i] = 0xFFFF;
                if (k != 0 && i + 1 < w)
                    for (int32_t y = 1; y < 15; ++y)
                        strip->row(y)[x + i] = glyphColour;
            }
            x += w + 1;
        }
        font = std::make_unique<StripFont>(*strip);
    }

    StripFont* get() const { return font.get(); }

    SurfacePtr strip;
    std::unique_ptr<StripFont> font;
};
