#pragma once

// What the toolbar has chosen: the pencil or the eraser, the pen size, the
// pressure and the paper. The main screen shows it and the settings store
// keeps it between runs; the colours stay the store's.

#include <cstdint>
#include <span>

#include "document/stroke_tool.h"
#include "raster/raster.h"

struct ToolState {
    static constexpr int32_t kPenSizes = 4;
    static constexpr int32_t kPressures = 4;

    // The pencil chosen, -1 with none (the eraser, or a stored state that
    // chose neither).
    int32_t activePencil = 0;
    bool activeEraser = false;
    int32_t penSize = 1;  // 0..3
    int32_t pressure = 1; // 0..3
    int32_t paper = 0;    // 0..14

    // The next pen size and pressure, round after the last.
    void nextPenSize() { penSize = penSize == kPenSizes - 1 ? 0 : penSize + 1; }
    void nextPressure() { pressure = pressure == kPressures - 1 ? 0 : pressure + 1; }

    // What the pencil engine draws with: the eraser with the page's canvas
    // colour, a pencil with its colour, and with neither chosen a pencil that
    // draws white.
    StrokeTool strokeTool(std::span<const RgbColor> pencilColours, RgbColor canvasColour) const;
};
