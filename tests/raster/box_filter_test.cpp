// Pictures shrunk by a box filter: each pixel is the rounded mean of its
// block, channel by channel, and nothing outside the whole blocks counts.

#include "raster/box_filter.h"

#include <gtest/gtest.h>

namespace {

constexpr Pixel565 Pixel(uint32_t r, uint32_t g, uint32_t b) { return static_cast<Pixel565>(r << 11 | g << 5 | b); }

SurfacePtr Filled(int32_t w, int32_t h, Pixel565 p)
{
    SurfacePtr s = CreateSurface(w, h);
    std::fill_n(s->pixels.get(), static_cast<size_t>(w) * h, p);
    return s;
}

TEST(ShrinkSurface, EachPixelIsTheRoundedMeanOfItsBlock)
{
    struct Case {
        const char* name;
        std::vector<Pixel565> block; // 2 x 2, row by row
        Pixel565 mean;
    };
    const Case cases[] = {
        {"one colour stays", {0x1234, 0x1234, 0x1234, 0x1234}, 0x1234},
        {"white and black: halves round up", {0xFFFF, 0, 0xFFFF, 0}, Pixel(16, 32, 16)},
        {"a mean of one half rounds up", {Pixel(2, 0, 0), 0, 0, 0}, Pixel(1, 0, 0)},
        {"below a half rounds down", {Pixel(1, 1, 1), 0, 0, 0}, 0},
        {"channels apart: no carry between them",
         {Pixel(31, 0, 0), Pixel(0, 63, 0), Pixel(0, 0, 31), 0},
         Pixel(8, 16, 8)},
        {"the largest sums", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE}, 0xFFFF},
    };
    for (const Case& c : cases) {
        SurfacePtr source = CreateSurface(2, 2);
        std::copy(c.block.begin(), c.block.end(), source->pixels.get());
        SurfacePtr small = ShrinkSurface(*source, 2);
        ASSERT_TRUE(small) << c.name;
        ASSERT_EQ(small->width, 1);
        ASSERT_EQ(small->height, 1);
        EXPECT_EQ(small->row(0)[0], c.mean) << c.name;
    }
}

TEST(ShrinkSurface, PageToThumbnailKeepsEveryBlockApart)
{
    // A page of 240 x 320 in 5 x 5 blocks of their own colour, one pixel of
    // each block different: the thumbnail is 48 x 64, and each of its pixels
    // comes from its block only, (24 x c + p) / 25 rounded.
    SurfacePtr page = CreateSurface(240, 320);
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x) {
            const uint32_t bx = x / 5, by = y / 5;
            const bool odd = x % 5 == 2 && y % 5 == 3;
            page->row(y)[x] = odd ? Pixel(31, 63, 31) : Pixel(bx % 32, by % 64, (bx + by) % 32);
        }
    SurfacePtr thumb = ShrinkSurface(*page, 5);
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->width, 48);
    ASSERT_EQ(thumb->height, 64);
    for (uint32_t by = 0; by < 64; ++by)
        for (uint32_t bx = 0; bx < 48; ++bx) {
            const auto mean = [](uint32_t c, uint32_t top) { return (24 * c + top + 12) / 25; };
            ASSERT_EQ(thumb->row(by)[bx], Pixel(mean(bx % 32, 31), mean(by % 64, 63), mean((bx + by) % 32, 31)))
                << bx << ", " << by;
        }
}

TEST(ShrinkSurface, PartBlocksAreLeftOutAndBadFactorsRefused)
{
    // 7 x 5 by 3: 2 x 1 pixels; the last column and the last two rows, bright
    // red, play no part.
    SurfacePtr source = Filled(7, 5, Pixel(31, 0, 0));
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 6; ++x)
            source->row(y)[x] = Pixel(0, 10, 0);
    SurfacePtr small = ShrinkSurface(*source, 3);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 2);
    EXPECT_EQ(small->height, 1);
    EXPECT_EQ(small->row(0)[0], Pixel(0, 10, 0));
    EXPECT_EQ(small->row(0)[1], Pixel(0, 10, 0));

    EXPECT_TRUE(ShrinkSurface(*source, 1));
    EXPECT_FALSE(ShrinkSurface(*source, 0));
    EXPECT_FALSE(ShrinkSurface(*source, -2));
    EXPECT_FALSE(ShrinkSurface(*source, 8)) << "no whole block";
}

} // namespace
