#include "platform/scale_axis.h"

#include <algorithm>

int32_t ScaleAxis::at(int32_t x, bool& blended) const
{
    // A guess from the mean block, then at most a step or two either way.
    int32_t i = std::clamp(static_cast<int32_t>(static_cast<int64_t>(x) * source / std::max(1, size())), 0, source - 1);
    while (i > 0 && start(i) > x)
        --i;
    while (i + 1 < source && start(i + 1) <= x)
        ++i;
    blended = x >= start(i) + scale;
    return i;
}
