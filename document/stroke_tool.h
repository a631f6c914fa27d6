#pragma once

#include <cstdint>

#include "raster/raster.h"

// What the pencil engine draws with: handed over on every call, because the
// toolbar may change the pen while a stroke goes on. The eraser uses only the
// colour and has one size whatever penSize says.
struct StrokeTool {
    bool eraser = false;
    int32_t penSize = 1;  // 0..3
    int32_t pressure = 1; // 0..3
    // The pencil's colour, or for the eraser the canvas colour of the page.
    RgbColor colour = 0xFFFFFF;
    int32_t paper = 0; // the paper texture, 0..14
};
