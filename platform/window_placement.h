#pragma once

#include <cstdint>

// Where the display's picture sits in a desktop window: the largest
// whole-number scale that fits (at least 1), centred, the rest letterboxed.
// Maps window pixels back to display pixels for the stylus.
struct WindowPlacement {
    static WindowPlacement fit(int32_t windowWidth, int32_t windowHeight, int32_t displayWidth, int32_t displayHeight);

    // False outside the picture (a press there is not delivered).
    bool toDisplay(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const;
    // The nearest display pixel, for a stylus that leaves the picture while pressed.
    void toDisplayClamped(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const;

    int32_t scale = 1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
};
