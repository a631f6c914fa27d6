#pragma once

#include <cstdint>

#include "document/stroke_tool.h"

// What one stylus sample of a stroke did, for whoever listens to strokes
// (the sound): how far and how fast it moved, how hard it pressed, and the
// paper under the stamps it laid. The last report of a stroke has ended set
// and nothing else.
struct StrokeMotion {
    bool ended = false;
    StrokeTool tool{};
    // The sample's own pressure, 0 .. 1, or negative when the device gave
    // none (the toolbar's pressure is in the tool).
    float samplePressure = -1.0f;
    // Display pixels from the last sample, and the milliseconds between the
    // two (0 when they came at the same tick).
    float distance = 0.0f;
    int32_t milliseconds = 0;
    // The stamps laid for this sample, and the paper under them: the sum of
    // their mean texture weights (0 .. 255 each) and of the changes of it
    // from one stamp to the next (none for the eraser).
    int32_t stamps = 0;
    int32_t grainWeight = 0;
    int32_t grainChange = 0;
};
