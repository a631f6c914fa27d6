// The program's icon: a piece of a picture on a transparent square, its
// background cleared only where it joins the piece's edge.

#include "raster/icon_image.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr Pixel565 Sky = 0xFFFF, Table = 0x07E0, Box = 0xF800;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

Rgba at(const IconImage& icon, int32_t x, int32_t y)
{
    const uint8_t* p = &icon.rgba()[(static_cast<size_t>(y) * icon.size() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Sky above a table, in level bands. The box (x 1 to 6, y 1 to 3) holds a
// red shape with a sky-coloured hole it closes in, and a table-coloured
// pixel in the sky band at its right edge.
class IconImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::array<const char*, 4> rows = {
            "SSSSSSSS",
            "SSBBBBTS",
            "SSBSBBSS",
            "TTBBBBTT",
        };
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 8; ++x)
                picture->row(y)[x] = rows[y][x] == 'S' ? Sky : rows[y][x] == 'T' ? Table : Box;
    }

    SurfacePtr picture = CreateSurface(8, 4);
    const Rect box{1, 1, 7, 4};
};

TEST_F(IconImageTest, BackgroundJoinedToTheEdgeBecomesTransparent)
{
    // Side 6 = the box's width, so each pixel is copied; the 3 rows are
    // centred with one transparent row above and two below.
    const IconImage icon = IconImage::fromPicture(*picture, box, 6);
    ASSERT_EQ(icon.size(), 6);
    const Rgba clear{0, 0, 0, 0}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    const std::array<std::array<Rgba, 6>, 6> expected = {{
        {clear, clear, clear, clear, clear, clear},
        {clear, red, red, red, red, green},   // table colour in the sky band: kept
        {clear, red, white, red, red, clear}, // the hole is not joined to the edge: kept
        {clear, red, red, red, red, clear},
        {clear, clear, clear, clear, clear, clear},
        {clear, clear, clear, clear, clear, clear},
    }};
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            EXPECT_EQ(at(icon, x, y), expected[y][x]) << "at " << x << "," << y;
}

TEST_F(IconImageTest, ShrinkingKeepsTheColourOfTheOpaquePart)
{
    // Size 3: each pixel covers 2 x 2. The one at (0, 1) covers sky, red,
    // table, red: half covered, and red, not red mixed with transparency.
    const IconImage icon = IconImage::fromPicture(*picture, box, 3);
    ASSERT_EQ(icon.size(), 3);
    EXPECT_EQ(at(icon, 0, 1), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(at(icon, 0, 0).a, 64); // one red pixel of four
    EXPECT_EQ(at(icon, 1, 2).a, 0);
}

TEST_F(IconImageTest, SizesAndBoxesOutsideTheLimitsGiveNoIcon)
{
    EXPECT_TRUE(IconImage::fromPicture(*picture, box, 0).empty());
    EXPECT_TRUE(IconImage::fromPicture(*picture, box, 1025).empty());
    EXPECT_FALSE(IconImage::fromPicture(*picture, box, 1024).empty());
    EXPECT_TRUE(IconImage::fromPicture(*picture, Rect{1, 1, 9, 4}, 8).empty());
    EXPECT_TRUE(IconImage::fromPicture(*picture, Rect{-1, 0, 4, 4}, 8).empty());
    EXPECT_TRUE(IconImage::fromPicture(*picture, Rect{3, 1, 3, 4}, 8).empty());
}

TEST(TitleIconTest, PencilBoxOnATransparentSquare)
{
    for (const int32_t size : {16, 64, 256}) {
        const IconImage icon = IconImage::fromTitlePicture(size);
        ASSERT_EQ(icon.size(), size);
        ASSERT_EQ(icon.rgba().size(), static_cast<size_t>(size) * size * 4);
        const int32_t last = size - 1, middle = size / 2;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}, {middle, 0}})
            EXPECT_EQ(at(icon, x, y).a, 0) << "size " << size << " at " << x << "," << y;
        EXPECT_EQ(at(icon, middle, middle).a, 255) << "size " << size;
    }
}

} // namespace
