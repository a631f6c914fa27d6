#pragma once

// The picture's way into a 32-bit window surface: every RGB565 pixel widened
// to 8 bits a channel (the top bits repeated, so white stays white) and to a
// square of scale x scale window pixels. Each whole-number scale 1 to 5 has
// a loop of its own; other scales, and rectangles that would reach past the
// window's edges, take the general path, which clips every window pixel.
// A placement with blended rows and columns (WindowPlacement) has a path of
// its own: each display row widened once into a line of window pixels, the
// line copied into the rows of its block, and each blended row the average
// of the two lines it parts.

#include <cstddef>
#include <cstdint>

#include "platform/window_placement.h"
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

    // The display rectangle area at placement p (its scale, blocks and
    // offset), blended rows and columns included: a blended pixel is the
    // average of its two neighbours' window pixels, rounded up in each
    // channel; a blended row's pixel the average of the pixels above and
    // below, made so. Whole-number placements take draw().
    void drawFitted(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width, int32_t height,
                    const WindowPlacement& p) const;
    // The same, one window pixel at a time: the reference.
    void drawFittedGeneral(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                           int32_t height, const WindowPlacement& p) const;

    // The average of two window pixels, each 8-bit channel rounded up.
    static uint32_t average(uint32_t a, uint32_t b) { return (a | b) - ((a ^ b) >> 1 & 0x7F7F7F7Fu); }

private:
    template <int32_t Scale>
    void drawScaled(const Surface& source, const Rect& r, uint8_t* origin, int32_t pitch) const;

    uint32_t redShift_;
    uint32_t greenShift_;
    uint32_t blueShift_;
    uint32_t fixedBits_;
};
