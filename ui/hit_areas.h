#pragma once

#include <span>

#include "raster/raster.h"

class Widget;

// A group of buttons side by side (a toolbar, a keypad, a dialog's answers)
// takes taps across the whole of each button's slot: every button's hit
// area grows towards its neighbour, in each direction, up to the middle of
// the gap between them, and where it has none, up to the edge of the
// group's area, never beyond it. Only Widget::hitMargin changes; what is
// drawn stays as it is. A button's area may still overlap one of another
// group drawn above it: the topmost keeps the tap.
class HitAreas {
public:
    // area: where the group's slots lie, in display pixels (within the
    // screen the group belongs to). Buttons already overlapping a neighbour
    // do not grow towards it.
    static void spread(std::span<Widget* const> buttons, const Rect& area);
};
