// The points of a segment against the stepping the engine had before
// SegmentSteps, kept here as the reference: the same points in the same
// order for every kind of segment, on and off the page, short and long, and
// far from the origin, where single precision no longer holds every integer.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/segment_steps.h"

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// The engine's former loop, one branch per kind of segment.
Points ReferencePoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Points points;
    if (x0 == x1 && y0 == y1)
        return points;
    if (x0 == x1) {
        if (y0 > y1)
            std::swap(y0, y1);
        for (int32_t y = y0; y < y1; ++y)
            points.emplace_back(x0, y);
        return points;
    }
    if (y0 == y1) {
        if (x0 > x1)
            std::swap(x0, x1);
        for (int32_t x = x0; x < x1; ++x)
            points.emplace_back(x, y0);
        return points;
    }
    const int32_t dx = x1 - x0;
    const int32_t dy = y1 - y0;
    if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
        for (int32_t i = x0; i < x1; ++i) {
            const float rise = static_cast<float>(i - x0) * slope;
            const float y = rise + static_cast<float>(y0);
            points.emplace_back(i, static_cast<int32_t>(y));
        }
        return points;
    }
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    const float inv = 1.0f / slope;
    for (int32_t i = y0; i < y1; ++i) {
        const float run = static_cast<float>(i - y0) * inv;
        const float x = run + static_cast<float>(x0);
        points.emplace_back(static_cast<int32_t>(x), i);
    }
    return points;
}

Points StepPoints(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const SegmentSteps steps(x0, y0, x1, y1);
    Points points;
    for (int32_t k = 0; k < steps.count(); ++k)
        points.emplace_back(steps.x(k), steps.y(k));
    return points;
}

TEST(SegmentSteps, GivesTheReferencePointsInTheReferenceOrder)
{
    struct Range {
        const char* name;
        int32_t origin, spread, reach; // ends at origin + [-spread, spread), the second within reach of the first
    };
    const Range ranges[] = {
        {"a stroke across the page", 120, 200, 400},
        {"short moves", 100, 100, 6},
        {"near the lines of the axes and diagonals", 0, 3, 3},
        {"far off the page", -5000, 3000, 2000},
        {"beyond every integer a float holds", 1 << 25, 1000, 900},
    };
    std::mt19937 random(30);
    for (const Range& range : ranges) {
        std::uniform_int_distribution<int32_t> start(range.origin - range.spread, range.origin + range.spread - 1);
        std::uniform_int_distribution<int32_t> move(-range.reach, range.reach);
        for (int32_t i = 0; i < 3000; ++i) {
            const int32_t x0 = start(random), y0 = start(random);
            int32_t x1 = x0 + move(random), y1 = y0 + move(random);
            // Every fourth segment on a diagonal, horizontal or vertical.
            switch (i % 16) {
            case 0: y1 = y0 + (x1 - x0); break;
            case 4: y1 = y0 - (x1 - x0); break;
            case 8: y1 = y0; break;
            case 12: x1 = x0; break;
            default: break;
            }
            ASSERT_EQ(StepPoints(x0, y0, x1, y1), ReferencePoints(x0, y0, x1, y1))
                << range.name << ": (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        }
    }
}

} // namespace
