#pragma once

// One reading of the stylus as a backend reports it, carried unchanged from
// the window (or the page, or a script) to the stroke: where it is, how hard
// and how tilted it presses where the device says so, and what kind of
// device it is.

#include <cstdint>

struct StylusSample {
    enum class Kind : uint8_t { Mouse, Finger, Pen };

    // A pressure the device does not report (the mouse, and devices that send
    // a constant): the stroke draws with the toolbar's pressure alone.
    static constexpr float kNoPressure = -1.0f;

    // Display pixels.
    int32_t x = 0;
    int32_t y = 0;
    // 0 (lightest) to 1 (hardest), or kNoPressure.
    float pressure = kNoPressure;
    // Degrees from the vertical towards +x and +y, -90 to 90; 0 when the
    // device reports no tilt.
    float tiltX = 0.0f;
    float tiltY = 0.0f;
    Kind kind = Kind::Mouse;
    // A pen above the surface, not touching it.
    bool hovering = false;
    // The tick count when it was read.
    int32_t time = 0;

    bool hasPressure() const { return pressure >= 0.0f; }
};
