// The window upload: each whole-number scale's own loop against the general
// path that places one window pixel at a time, over scales 1 to 6 (6 takes
// the general path itself), rectangles of every kind (the whole picture,
// single pixels at the corners, odd strips) and window surfaces that the
// picture fills, overhangs or sits in with a letterbox; and the widening of
// 5 and 6 bits to 8 for every channel value. Placements between
// whole-number scales (blocks with blended rows and columns) against their
// own general path, and their pixels against the picture: a block's pixels
// are its display pixel's colour, a blended one the average of the two it
// parts.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window_upscale.h"

namespace {

struct Window {
    int32_t width, height, left, top;
};

SurfacePtr RandomPicture()
{
    SurfacePtr picture = CreateSurface(240, 320);
    std::mt19937 random(5);
    for (int32_t i = 0; i < 240 * 320; ++i)
        picture->pixels[i] = static_cast<Pixel565>(random());
    return picture;
}

TEST(WindowUpscaleTest, EveryScaleGivesTheGeneralPathsPixels)
{
    const SurfacePtr picture = RandomPicture();
    // The usual 0xAARRGGBB layout has loops of its own; 0x00BBGGRR the general widening.
    const WindowUpscale formats[] = {WindowUpscale(16, 8, 0, 0xFF000000u), WindowUpscale(0, 8, 16, 0)};
    const Rect rects[] = {{0, 0, 240, 320}, {0, 0, 1, 1},   {239, 319, 240, 320}, {17, 3, 122, 4},
                          {5, 100, 6, 301}, {-4, -4, 3, 3}, {230, 310, 250, 330}};
    for (const WindowUpscale& upscale : formats)
        for (int32_t scale = 1; scale <= 6; ++scale) {
            // Filled exactly, letterboxed, and too small for the picture.
            const Window windows[] = {{240 * scale, 320 * scale, 0, 0},
                                      {240 * scale + 31, 320 * scale + 9, 15, 4},
                                      {240 * scale - 7, 320 * scale - 5, -3, -2}};
            for (const Window& w : windows)
                for (const Rect& r : rects) {
                    const int32_t pitch = w.width * 4 + 12; // rows padded, as window surfaces may be
                    std::vector<uint8_t> fast(static_cast<size_t>(pitch) * w.height, 0xAB);
                    std::vector<uint8_t> general = fast;
                    upscale.draw(*picture, r, fast.data(), pitch, w.width, w.height, w.left, w.top, scale);
                    upscale.drawGeneral(*picture, r, general.data(), pitch, w.width, w.height, w.left, w.top, scale);
                    ASSERT_EQ(fast, general) << "scale " << scale << ", window " << w.width << " x " << w.height
                                             << " at (" << w.left << ", " << w.top << "), rectangle (" << r.left << ", "
                                             << r.top << ")-(" << r.right << ", " << r.bottom << ")";
                }
        }
}

TEST(WindowUpscaleTest, ChannelsWidenByRepeatingTheirTopBits)
{
    const WindowUpscale bgr(0, 8, 16, 0);
    for (uint32_t v = 0; v < 64; ++v) {
        const uint32_t five = v & 31;
        const uint32_t wide5 = five << 3 | five >> 2, wide6 = v << 2 | v >> 4;
        EXPECT_EQ(bgr.widen(static_cast<Pixel565>(five << 11)), wide5) << "red " << five;
        EXPECT_EQ(bgr.widen(static_cast<Pixel565>(v << 5)), wide6 << 8) << "green " << v;
        EXPECT_EQ(bgr.widen(static_cast<Pixel565>(five)), wide5 << 16) << "blue " << five;
    }
    EXPECT_EQ(WindowUpscale(16, 8, 0, 0xFF000000u).widen(0xFFFF), 0xFFFFFFFFu);
}

// Windows and pages of the sizes the picture fills with blended rows and
// columns, the picture as fitted and with a window a little larger or
// smaller around it.
TEST(WindowUpscaleTest, FittedPlacementsGiveTheGeneralPathsPixels)
{
    const SurfacePtr picture = RandomPicture();
    const WindowUpscale formats[] = {WindowUpscale(16, 8, 0, 0xFF000000u), WindowUpscale(0, 8, 16, 0xFF000000u)};
    const Rect rects[] = {{0, 0, 240, 320},   {0, 0, 1, 1},      {239, 319, 240, 320}, {17, 3, 122, 4},
                          {5, 100, 6, 301},   {-4, -4, 3, 3},    {230, 310, 250, 330}, {1, 1, 2, 2},
                          {100, 0, 101, 320}, {0, 160, 240, 161}};
    for (const WindowUpscale& upscale : formats)
        for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{390, 844},
                                   std::pair{1000, 700}, std::pair{479, 2000}})
            for (const int32_t grow : {0, 13, -9}) {
                WindowPlacement p = WindowPlacement::fit(w, h, 240, 320);
                ASSERT_TRUE(p.blended());
                const int32_t width = p.width() + grow, height = p.height() + grow;
                p.left = grow / 2;
                p.top = grow / 2;
                for (const Rect& r : rects) {
                    const int32_t pitch = width * 4 + 8;
                    std::vector<uint8_t> fast(static_cast<size_t>(pitch) * height, 0xAB);
                    std::vector<uint8_t> general = fast;
                    upscale.drawFitted(*picture, r, fast.data(), pitch, width, height, p);
                    upscale.drawFittedGeneral(*picture, r, general.data(), pitch, width, height, p);
                    ASSERT_EQ(fast, general) << w << " x " << h << " in " << width << " x " << height << ", rectangle ("
                                             << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
                }
            }
}

TEST(WindowUpscaleTest, BlocksAreCrispAndBlendsAverageTheirNeighbours)
{
    const SurfacePtr picture = RandomPicture();
    const WindowUpscale upscale(16, 8, 0, 0xFF000000u);
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
        const WindowPlacement p = WindowPlacement::fit(w, h, 240, 320);
        std::vector<uint32_t> window(static_cast<size_t>(p.width()) * p.height());
        WindowPlacement at = p;
        at.left = at.top = 0;
        upscale.drawFitted(*picture, picture->bounds(), window.data(), p.width() * 4, p.width(), p.height(), at);
        const ScaleAxis columns = p.columns(), rows = p.rows();
        const auto colour = [&](int32_t x, int32_t y) { return upscale.widen(picture->row(y)[x]); };
        for (int32_t wy = 0; wy < p.height(); ++wy)
            for (int32_t wx = 0; wx < p.width(); ++wx) {
                bool betweenColumns = false, betweenRows = false;
                const int32_t x = columns.at(wx, betweenColumns), y = rows.at(wy, betweenRows);
                uint32_t expected = colour(x, y);
                if (betweenColumns && betweenRows)
                    expected = WindowUpscale::average(WindowUpscale::average(colour(x, y), colour(x + 1, y)),
                                                      WindowUpscale::average(colour(x, y + 1), colour(x + 1, y + 1)));
                else if (betweenColumns)
                    expected = WindowUpscale::average(colour(x, y), colour(x + 1, y));
                else if (betweenRows)
                    expected = WindowUpscale::average(colour(x, y), colour(x, y + 1));
                ASSERT_EQ(window[static_cast<size_t>(wy) * p.width() + wx], expected)
                    << w << " x " << h << ", window pixel (" << wx << ", " << wy << ")";
            }
    }
    // Rounded up in each channel, one byte never spilling into the next.
    EXPECT_EQ(WindowUpscale::average(0xFF000000u, 0xFF0001FFu), 0xFF000180u);
    EXPECT_EQ(WindowUpscale::average(0x00FF00FFu, 0x00000000u), 0x00800080u);
}

} // namespace
