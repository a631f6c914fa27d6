// The picture in a window or a page: as large as fits (whole-number blocks
// with blended rows and columns between them beyond 5% past a whole-number
// scale), the letterbox, and the stylus mapped back to display pixels
// through the same blocks.

#include <utility>

#include <gtest/gtest.h>

#include "platform/window_placement.h"

namespace {

TEST(WindowPlacementTest, LargestScaleThatFitsCentredInTheWindow)
{
    struct Case {
        int32_t w, h;
        int32_t scale, extraWidth, extraHeight, left, top;
    };
    for (const Case& c : {Case{240, 320, 1, 0, 0, 0, 0}, Case{720, 960, 3, 0, 0, 0, 0},
                          Case{1000, 1000, 3, 0, 0, 140, 20}, // 3.125: within 5% of 3
                          Case{252, 336, 1, 0, 0, 6, 8},      // exactly 5% past 1
                          Case{2000, 641, 2, 0, 0, 760, 0}, Case{100, 100, 1, 0, 0, -70, -110},
                          Case{800, 600, 1, 210, 280, 175, 0},     // 1.875: 450 x 600
                          Case{1920, 1080, 3, 90, 120, 555, 0},    // 3.375: 810 x 1080
                          Case{390, 844, 1, 150, 200, 0, 162},     // a phone, 1.625: 390 x 520
                          Case{1000, 700, 2, 45, 60, 237, 0},      // 2.19: 525 x 700
                          Case{479, 2000, 1, 239, 318, 0, 681}}) { // just short of 2: every gap blended
        const WindowPlacement p = WindowPlacement::fit(c.w, c.h, 240, 320);
        EXPECT_EQ(p.scale, c.scale) << c.w << " x " << c.h;
        EXPECT_EQ(p.extraWidth, c.extraWidth) << c.w << " x " << c.h;
        EXPECT_EQ(p.extraHeight, c.extraHeight) << c.w << " x " << c.h;
        EXPECT_EQ(p.left, c.left) << c.w << " x " << c.h;
        EXPECT_EQ(p.top, c.top) << c.w << " x " << c.h;
    }
}

// Every display pixel is a block of scale x scale whole window pixels, one
// blended pixel at most between two blocks, the blended ones exactly extra,
// and a window pixel maps back to the block it lies in (a blended one to the
// block before it).
TEST(WindowPlacementTest, BlocksCoverThePictureAndMapBack)
{
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{390, 844}, std::pair{1000, 700},
                               std::pair{479, 2000}, std::pair{720, 960}}) {
        const WindowPlacement p = WindowPlacement::fit(w, h, 240, 320);
        for (const ScaleAxis& axis : {p.columns(), p.rows()}) {
            int32_t blended = 0;
            for (int32_t i = 0; i < axis.source; ++i) {
                const int32_t next = i + 1 < axis.source ? axis.start(i + 1) : axis.size();
                const int32_t gap = next - axis.start(i) - axis.scale;
                ASSERT_TRUE(gap == 0 || gap == 1) << w << " x " << h << ", block " << i;
                ASSERT_EQ(gap == 1, axis.blendAfter(i)) << w << " x " << h << ", block " << i;
                blended += gap;
                for (int32_t x = axis.start(i); x < next; ++x) {
                    bool between = false;
                    ASSERT_EQ(axis.at(x, between), i) << w << " x " << h << ", pixel " << x;
                    ASSERT_EQ(between, x >= axis.start(i) + axis.scale) << w << " x " << h << ", pixel " << x;
                }
            }
            EXPECT_EQ(axis.start(0), 0);
            EXPECT_EQ(blended, axis.extra) << w << " x " << h;
        }
        // Through the placement: the corners and just outside them.
        int32_t x = -1, y = -1;
        ASSERT_TRUE(p.toDisplay(p.left, p.top, x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
        ASSERT_TRUE(p.toDisplay(p.left + p.width() - 1, p.top + p.height() - 1, x, y));
        EXPECT_EQ(std::pair(x, y), std::pair(239, 319));
        EXPECT_FALSE(p.toDisplay(p.left + p.width(), p.top, x, y));
        EXPECT_FALSE(p.toDisplay(p.left, p.top + p.height(), x, y));
        p.toDisplayClamped(p.left - 5, p.top + p.height() + 5, x, y);
        EXPECT_EQ(std::pair(x, y), std::pair(0, 319));
        // What a changed rectangle covers: its blocks and the blends beside them.
        const Rect one = p.toWindow({10, 20, 11, 21});
        EXPECT_EQ(one.left, p.left + p.columns().begin(10));
        EXPECT_EQ(one.right, p.left + p.columns().start(11));
        EXPECT_EQ(p.toWindow({0, 0, 240, 320}), (Rect{p.left, p.top, p.left + p.width(), p.top + p.height()}));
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
