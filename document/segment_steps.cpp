#include "document/segment_steps.h"

SegmentSteps::SegmentSteps(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t dx = x1 - x0;
    const int32_t dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return;
    // Horizontal and vertical segments go along their own axis; the others
    // along the longer one, the steep branch taking |dx| = |dy|.
    alongX_ = dy == 0 || (dx != 0 && (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy));
    flat_ = dx == 0 || dy == 0;
    // Walked from the lower end of the longer axis.
    const bool reversed = alongX_ ? x0 > x1 : y0 > y1;
    const int32_t fromX = reversed ? x1 : x0, fromY = reversed ? y1 : y0;
    first_ = alongX_ ? fromX : fromY;
    count_ = alongX_ ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    minor0_ = alongX_ ? fromY : fromX;
    if (flat_)
        return;
    // The slope of the walked direction: the same quotient whichever end
    // the walk starts from.
    const int32_t sx = reversed ? -dx : dx, sy = reversed ? -dy : dy;
    const float slope = static_cast<float>(sy) / static_cast<float>(sx);
    step_ = alongX_ ? slope : 1.0f / slope;
}
