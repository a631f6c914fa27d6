#pragma once

// What the toolbar has chosen: the pencil or the eraser, the pen size, the
// pressure, the paper, and the colours it draws with (the pencils' and each
// page's canvas colour, which the eraser draws). This is the one copy: the
// settings store is a ToolState with the rest of what it keeps
// (document/settings_values.h), so the main screen, the dialogs and the file
// all read and change the same values. Every byte is a value's (no
// padding), as the settings table's rows are.

#include <cstdint>

#include "document/stroke_tool.h"
#include "raster/raster.h"

struct ToolState {
    static constexpr int32_t kPenSizes = 4;
    static constexpr int32_t kPressures = 4;
    static constexpr int32_t kPencils = 8;
    // Eight canvas colours are kept for the six pages.
    static constexpr int32_t kCanvasColours = 8;

    RgbColor pencilColours[kPencils] = {};
    RgbColor canvasColours[kCanvasColours] = {};
    // The pencil chosen, -1 with none (the eraser, or a stored state that
    // chose neither).
    int32_t activePencil = 0;
    int32_t activeEraser = 0; // 0 or 1
    int32_t penSize = 1;      // 0..3
    int32_t pressure = 1;     // 0..3
    int32_t paper = 0;        // 0..14

    bool operator==(const ToolState& other) const = default;

    // The next pen size and pressure, round after the last.
    void nextPenSize() { penSize = penSize == kPenSizes - 1 ? 0 : penSize + 1; }
    void nextPressure() { pressure = pressure == kPressures - 1 ? 0 : pressure + 1; }

    // What the pencil engine draws with on the page: the eraser with the
    // page's canvas colour, a pencil with its colour, and with neither chosen
    // a pencil that draws white.
    StrokeTool strokeTool(int32_t page) const;
};
