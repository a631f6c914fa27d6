#include "platform/window_placement.h"

#include <algorithm>

WindowPlacement WindowPlacement::fit(int32_t windowWidth, int32_t windowHeight, int32_t displayWidth_,
                                     int32_t displayHeight_)
{
    WindowPlacement p;
    p.displayWidth = displayWidth_;
    p.displayHeight = displayHeight_;
    p.scale = std::max(1, std::min(windowWidth / displayWidth_, windowHeight / displayHeight_));
    // The largest scale that fits is windowWidth / displayWidth or
    // windowHeight / displayHeight, whichever is smaller; more than 5% past
    // the whole-number scale it is taken, in whole screen pixels.
    const int64_t w = windowWidth, h = windowHeight, dw = displayWidth_, dh = displayHeight_;
    const int64_t whole = p.scale;
    const bool beyondWhole = w * 100 > 105 * whole * dw && h * 100 > 105 * whole * dh;
    if (beyondWhole) {
        const bool widthBound = w * dh <= h * dw;
        const int64_t fittedWidth = widthBound ? w : h * dw / dh, fittedHeight = widthBound ? w * dh / dw : h;
        // At most one blended pixel a gap: fewer than the display's pixels.
        p.extraWidth = static_cast<int32_t>(std::clamp<int64_t>(fittedWidth - p.scale * dw, 0, dw - 1));
        p.extraHeight = static_cast<int32_t>(std::clamp<int64_t>(fittedHeight - p.scale * dh, 0, dh - 1));
    }
    p.left = (windowWidth - p.width()) / 2;
    p.top = (windowHeight - p.height()) / 2;
    return p;
}

bool WindowPlacement::toDisplay(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const
{
    const int32_t dx = wx - left, dy = wy - top;
    if (dx < 0 || dy < 0 || dx >= width() || dy >= height())
        return false;
    bool blended = false;
    x = columns().at(dx, blended);
    y = rows().at(dy, blended);
    return true;
}

void WindowPlacement::toDisplayClamped(int32_t wx, int32_t wy, int32_t& x, int32_t& y) const
{
    // Clamped before mapping: a negative offset must not truncate towards 0.
    bool blended = false;
    x = columns().at(std::clamp(wx - left, 0, width() - 1), blended);
    y = rows().at(std::clamp(wy - top, 0, height() - 1), blended);
}

Rect WindowPlacement::toWindow(const Rect& r) const
{
    const Rect d = Intersect(r, Rect{0, 0, displayWidth, displayHeight});
    if (d.empty())
        return {};
    const ScaleAxis c = columns(), w = rows();
    return {left + c.begin(d.left), top + w.begin(d.top), left + c.end(d.right), top + w.end(d.bottom)};
}
