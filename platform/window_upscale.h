#pragma once

// The picture's way into a 32-bit window surface: every RGB565 pixel widened
// to 8 bits a channel (the top bits repeated, so white stays white) and to a
// square of scale x scale window pixels. Each whole-number scale 1 to 5 has
// a loop of its own; other scales, and rectangles that would reach past the
// window's edges, take the general path, which clips every window pixel.

#include <cstddef>
#include <cstdint>

#include "raster/raster.h"

class WindowUpscale {
public:
    static constexpr int32_t kFastestScale = 5;

    // A window pixel is red << redShift | green << greenShift | blue <<
    // blueShift | fixedBits (an alpha of 255, say).
    WindowUpscale(uint32_t redShift, uint32_t greenShift, uint32_t blueShift, uint32_t fixedBits);

    uint32_t widen(Pixel565 p) const
    {
        const uint32_t r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
        return (r << 3 | r >> 2) << redShift_ | (g << 2 | g >> 4) << greenShift_ | (b << 3 | b >> 2) << blueShift_ |
               fixedBits_;
    }

    // The display rectangle area of source onto the window surface at pixels
    // (width x height, pitch bytes a row), the display's top-left pixel at
    // window pixel (left, top).
    void draw(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width, int32_t height,
              int32_t left, int32_t top, int32_t scale) const;
    // The same, one window pixel at a time: the reference the fast loops are
    // tested against.
    void drawGeneral(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                     int32_t height, int32_t left, int32_t top, int32_t scale) const;

private:
    template <int32_t Scale>
    void drawScaled(const Surface& source, const Rect& r, uint8_t* origin, int32_t pitch) const;

    uint32_t redShift_;
    uint32_t greenShift_;
    uint32_t blueShift_;
    uint32_t fixedBits_;
};
