#include "drawing/eraser_wiggle.h"

#include <algorithm>

#include "document/jitter_random.h"
#include "platform/system.h"
#include "ui/image_widgets.h"

void EraserWiggle::step(int32_t now, ImageWidget& button, int32_t y, JitterRandom& random)
{
    if (TickDiff(now, last_) <= kPeriod)
        return;
    last_ = now;
    int32_t x;
    do {
        x = 177 + random.next() % 2;
    } while (x == button.x && y == button.y);
    button.SetPosition(x, y);
}

int32_t EraserWiggle::nextIn(int32_t now) const { return std::max(kPeriod + 1 - TickDiff(now, last_), 0); }
