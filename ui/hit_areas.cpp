#include "ui/hit_areas.h"

#include <algorithm>

#include "platform/game.h"
#include "ui/widget.h"

void HitAreas::spread(std::span<Widget* const> buttons, const Rect& area)
{
    // Never beyond the display the group is on.
    const Rect limits = Intersect(area, Rect{0, 0, kDisplayWidth, kDisplayHeight});
    for (Widget* button : buttons) {
        const Rect b = button->GetBounds();
        // Outward limits: the area's edges, or the middle of the gap to the
        // nearest button on that side that shares rows (or columns) with it.
        int32_t left = limits.left, top = limits.top, right = limits.right, bottom = limits.bottom;
        for (Widget* other : buttons) {
            if (other == button)
                continue;
            const Rect o = other->GetBounds();
            const bool sharesRows = o.top < b.bottom && o.bottom > b.top;
            const bool sharesColumns = o.left < b.right && o.right > b.left;
            // The middle of a gap is o.right + gap / 2 seen from either side;
            // towards a button that overlaps this one it does not grow.
            if (sharesRows && o.left < b.left)
                left = std::max(left, o.right <= b.left ? o.right + (b.left - o.right) / 2 : b.left);
            if (sharesRows && o.right > b.right)
                right = std::min(right, o.left >= b.right ? b.right + (o.left - b.right) / 2 : b.right);
            if (sharesColumns && o.top < b.top)
                top = std::max(top, o.bottom <= b.top ? o.bottom + (b.top - o.bottom) / 2 : b.top);
            if (sharesColumns && o.bottom > b.bottom)
                bottom = std::min(bottom, o.top >= b.bottom ? b.bottom + (o.top - b.bottom) / 2 : b.bottom);
        }
        button->hitMargin = {std::max(0, b.left - left), std::max(0, b.top - top), std::max(0, right - b.right),
                             std::max(0, bottom - b.bottom)};
    }
}
