#pragma once

#include <cstdint>

#include "platform/scale_axis.h"
#include "raster/raster.h"

// Where the display's picture sits in a window or a page: as large as fits,
// centred, the rest letterboxed. Where that size is within 5% of a
// whole-number scale (or below 1), the picture takes the largest
// whole-number scale; otherwise each display pixel is a block of that many
// whole screen pixels and the rest of the room goes to single blended rows
// and columns between blocks (ScaleAxis), so edges stay crisp. Maps screen
// pixels back to display pixels for the stylus, through the same blocks.
struct WindowPlacement {
    static WindowPlacement fit(int32_t windowWidth, int32_t windowHeight, int32_t displayWidth, int32_t displayHeight);

    // False outside the picture (a press there is not delivered).
    bool toDisplay(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const;
    // The nearest display pixel, for a stylus that leaves the picture while pressed.
    void toDisplayClamped(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const;

    ScaleAxis columns() const { return {displayWidth, scale, extraWidth}; }
    ScaleAxis rows() const { return {displayHeight, scale, extraHeight}; }
    // The picture's size on the screen.
    int32_t width() const { return displayWidth * scale + extraWidth; }
    int32_t height() const { return displayHeight * scale + extraHeight; }
    // Whether blended rows and columns lie between the blocks.
    bool blended() const { return extraWidth > 0 || extraHeight > 0; }
    // The screen pixels (window coordinates) that show display rectangle r.
    Rect toWindow(const Rect& r) const;

    int32_t scale = 1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    int32_t extraWidth = 0;
    int32_t extraHeight = 0;
};
