#include "platform/window_placement.h"

#include <algorithm>

WindowPlacement WindowPlacement::fit(int32_t windowWidth, int32_t windowHeight, int32_t displayWidth_,
                                     int32_t displayHeight_)
{
    WindowPlacement p;
    p.displayWidth = displayWidth_;
    p.displayHeight = displayHeight_;
    p.scale = std::max(1, std::min(windowWidth / displayWidth_, windowHeight / displayHeight_));
    p.left = (windowWidth - displayWidth_ * p.scale) / 2;
    p.top = (windowHeight - displayHeight_ * p.scale) / 2;
    return p;
}

bool WindowPlacement::toDisplay(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const
{
    const int32_t dx = wx - left, dy = wy - top;
    if (dx < 0 || dy < 0)
        return false;
    x = dx / scale;
    y = dy / scale;
    return x < displayWidth && y < displayHeight;
}

void WindowPlacement::toDisplayClamped(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const
{
    // Clamped before dividing: a negative offset must not truncate towards 0.
    x = std::clamp(wx - left, 0, displayWidth * scale - 1) / scale;
    y = std::clamp(wy - top, 0, displayHeight * scale - 1) / scale;
}
