// GIF decoding: images the test makes itself, and damaged ones.

#include "raster/image_decoder.h"
#include "tests/raster/gif_writer.h"

#include <gtest/gtest.h>

namespace {

using testgif::Encode;
using testgif::Frame;

const std::vector<GifColorType> kPalette = {
    {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0xD9, 0xDB, 0xEB}, {7, 3, 7},
};

Frame FrameOf(int w, int h, bool interlace = false)
{
    Frame f;
    f.width = w;
    f.height = h;
    f.interlace = interlace;
    for (int i = 0; i < w * h; ++i)
        f.indices.push_back(static_cast<uint8_t>((i * 7 + i / w) % kPalette.size()));
    return f;
}

Pixel565 Expected(const GifColorType& c) { return ToRgb565(c.Red | c.Green << 8 | c.Blue << 16); }

void ExpectFrame(const Surface& s, const Frame& f, const std::vector<GifColorType>& palette)
{
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            ASSERT_EQ(s.row(f.top + y)[f.left + x], Expected(palette[f.indices[y * f.width + x]])) << x << "," << y;
}

TEST(ImageDecoderTest, DecodesPaletteByTruncation)
{
    for (bool interlace : {false, true}) {
        const Frame f = FrameOf(13, 11, interlace);
        SurfacePtr s = DecodeGif(Encode(13, 11, kPalette, {f}));
        ASSERT_TRUE(s) << "interlace " << interlace;
        EXPECT_EQ(s->width, 13);
        EXPECT_EQ(s->height, 11);
        EXPECT_EQ(s->colorKey, -1);
        ExpectFrame(*s, f, kPalette);
    }
    // 0xEBDBD9 truncates to 0xDEDD; (7, 3, 7) to 0.
    EXPECT_EQ(Expected(kPalette[4]), 0xDEDD);
    EXPECT_EQ(Expected(kPalette[5]), 0);
}

TEST(ImageDecoderTest, LocalPaletteWins)
{
    Frame f = FrameOf(4, 4);
    f.localPalette = {{0, 255, 0}, {255, 255, 0}, {0, 255, 255}, {9, 9, 9}, {1, 2, 3}, {200, 100, 50}};
    SurfacePtr s = DecodeGif(Encode(4, 4, kPalette, {f}));
    ASSERT_TRUE(s);
    ExpectFrame(*s, f, f.localPalette);
}

TEST(ImageDecoderTest, OnlyTheFirstFrameCounts)
{
    Frame first = FrameOf(6, 5), second = FrameOf(6, 5);
    for (auto& i : second.indices)
        i = 2;
    SurfacePtr s = DecodeGif(Encode(6, 5, kPalette, {first, second}));
    ASSERT_TRUE(s);
    ExpectFrame(*s, first, kPalette);
}

TEST(ImageDecoderTest, FrameSmallerThanScreenSitsOnBackground)
{
    Frame f = FrameOf(3, 2);
    f.left = 2;
    f.top = 1;
    SurfacePtr s = DecodeGif(Encode(6, 4, kPalette, {f}, 3));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 6);
    EXPECT_EQ(s->height, 4);
    ExpectFrame(*s, f, kPalette);
    EXPECT_EQ(s->row(0)[0], 0x001F); // background index 3, blue
    EXPECT_EQ(s->row(3)[5], 0x001F);
}

TEST(ImageDecoderTest, DamagedDataGivesNone)
{
    const std::vector<uint8_t> good = Encode(16, 16, kPalette, {FrameOf(16, 16)});
    ASSERT_TRUE(DecodeGif(good));

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"signature only", {'G', 'I', 'F', '8', '9', 'a'}});
    cases.push_back({"not a GIF", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    for (size_t cut : {size_t(10), size_t(13), size_t(30), good.size() / 2, good.size() - 3})
        cases.push_back(
            {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))});
    cases.push_back({"no frame", Encode(16, 16, kPalette, {})});
    cases.push_back({"no palette", Encode(4, 4, {}, {FrameOf(4, 4)})});
    std::vector<uint8_t> huge = good;
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF; // a 65535 x 65535 screen
    cases.push_back({"huge screen", huge});
    std::vector<uint8_t> zero = good;
    zero[6] = zero[7] = 0;
    cases.push_back({"zero width", zero});
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeGif(c.data)) << c.name;
}

TEST(ImageDecoderTest, UnknownResourceGivesNone)
{
    EXPECT_FALSE(LoadImageResource(-5));
    EXPECT_FALSE(LoadImageResource(999999));
}

} // namespace
