#pragma once

#include "platform/stylus_sample.h"

// Tells a device's own pressure from a constant. Some devices report a value
// that never changes: a touch screen's 1.0 under SDL on Linux, a browser's 0.5
// for a mouse button. Such a value says nothing of how hard the child
// presses, so a device's pressure counts only once two of its pressed
// readings have differed; until then its samples carry no pressure.
class PressureReading {
public:
    // A reading taken while the device presses (a down or a move).
    float pressed(float reported);
    // A reading taken as it lifts or above the surface: no evidence either
    // way (a browser reports 0 at every up), passed on only from a device
    // whose pressure counts.
    float lifted(float reported) const;

    bool varies() const { return varies_; }

    // What the device reported, as a pressure: 0 to 1, or none for a value
    // that is no pressure at all (negative, not a number).
    static float clean(float reported);

private:
    float first_ = StylusSample::kNoPressure;
    bool varies_ = false;
};
