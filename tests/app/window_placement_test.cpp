// The desktop window's picture: whole-number scale, letterbox, and the
// stylus mapped back to display pixels.

#include <gtest/gtest.h>

#include "platform/window_placement.h"

namespace {

TEST(WindowPlacementTest, LargestWholeScaleCentredInTheWindow)
{
    struct Case {
        int32_t w, h;
        int32_t scale, left, top;
    };
    for (const Case& c : {Case{240, 320, 1, 0, 0}, Case{720, 960, 3, 0, 0}, Case{1000, 1000, 3, 140, 20},
                          Case{479, 2000, 1, 119, 840}, Case{2000, 641, 2, 760, 0}, Case{100, 100, 1, -70, -110}}) {
        const WindowPlacement p = WindowPlacement::fit(c.w, c.h, 240, 320);
        EXPECT_EQ(p.scale, c.scale) << c.w << " x " << c.h;
        EXPECT_EQ(p.left, c.left) << c.w << " x " << c.h;
        EXPECT_EQ(p.top, c.top) << c.w << " x " << c.h;
    }
}

TEST(WindowPlacementTest, PressesMapInsideThePictureOnly)
{
    const WindowPlacement p = WindowPlacement::fit(1000, 1000, 240, 320); // scale 3 at (140, 20)
    struct Case {
        int32_t wx, wy;
        bool inside;
        int32_t x, y;
    };
    for (const Case& c : {Case{140, 20, true, 0, 0}, Case{142, 22, true, 0, 0}, Case{143, 23, true, 1, 1},
                          Case{859, 979, true, 239, 319}, Case{860, 500, false, 0, 0}, Case{500, 980, false, 0, 0},
                          Case{139, 500, false, 0, 0}, Case{500, 19, false, 0, 0}, Case{137, 500, false, 0, 0}}) {
        int32_t x = -1, y = -1;
        ASSERT_EQ(p.toDisplay(c.wx, c.wy, x, y), c.inside) << c.wx << "," << c.wy;
        if (c.inside) {
            EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
            EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
        }
    }
}

TEST(WindowPlacementTest, MovesOutsideThePictureStayOnItsEdge)
{
    const WindowPlacement p = WindowPlacement::fit(1000, 1000, 240, 320);
    struct Case {
        int32_t wx, wy, x, y;
    };
    // Left of or above the picture the offset is negative: clamped, not divided.
    for (const Case& c : {Case{136, 500, 0, 160}, Case{0, 0, 0, 0}, Case{999, 999, 239, 319}, Case{-50, 500, 0, 160},
                          Case{500, 5000, 120, 319}}) {
        int32_t x = -1, y = -1;
        p.toDisplayClamped(c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
}

} // namespace
