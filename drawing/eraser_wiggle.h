#pragma once

// While the eraser is chosen its toolbar button wiggles: every 400 ms it
// stands one pixel to the left or to the right (x 177 or 178) of where it
// stood, never where it was. The side is a number of the strokes' random
// source, so the jitter's sequence goes on from the wiggle's draws as it
// always has.

#include <cstdint>

class ImageWidget;
class JitterRandom;

class EraserWiggle {
public:
    static constexpr int32_t kPeriod = 400;

    // At most once a period: the button, raised at y, takes its next place.
    void step(int32_t now, ImageWidget& button, int32_t y, JitterRandom& random);
    // Milliseconds until the next step (0 when it is due).
    int32_t nextIn(int32_t now) const;

private:
    // The time of the last wiggle (0 at start).
    int32_t last_ = 0;
};
