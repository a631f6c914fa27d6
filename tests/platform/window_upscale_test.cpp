// The window upload: each whole-number scale's own loop against the general
// path that places one window pixel at a time, over scales 1 to 6 (6 takes
// the general path itself), rectangles of every kind (the whole picture,
// single pixels at the corners, odd strips) and window surfaces that the
// picture fills, overhangs or sits in with a letterbox; and the widening of
// 5 and 6 bits to 8 for every channel value.

#include <cstdint>
#include <random>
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

} // namespace
