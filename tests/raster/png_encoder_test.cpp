// The picture a family sends or prints is the same on every backend: the
// desktop's PNG and the bytes the web page hands to the browser's encoder
// hold the same pixels.

#include "raster/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(PngEncoder, TheDesktopsPngAndTheBrowsersBytesHoldTheSamePixels)
{
    // Every 16-bit value once, in a 256 x 256 picture.
    SurfacePtr picture = CreateSurface(256, 256);
    ASSERT_NE(picture, nullptr);
    for (int32_t y = 0; y < 256; ++y)
        for (int32_t x = 0; x < 256; ++x)
            picture->row(y)[x] = static_cast<Pixel565>(y << 8 | x);

    DecodedPng decoded;
    ASSERT_TRUE(DecodePng(EncodePng(*picture), decoded));
    ASSERT_EQ(decoded.width, 256);
    ASSERT_EQ(decoded.height, 256);
    const std::vector<uint8_t> rgba = OpaqueRgba(*picture);
    EXPECT_EQ(rgba, decoded.rgba);
    // The channels are read back as FromRgb565 reads them, opaque.
    EXPECT_EQ(std::vector<uint8_t>(rgba.end() - 4, rgba.end()), (std::vector<uint8_t>{0xF8, 0xFC, 0xF8, 0xFF}));
}

TEST(PngEncoder, AnEmptySurfaceGivesNothing)
{
    Surface empty(0, 0);
    EXPECT_TRUE(EncodePng(empty).empty());
    EXPECT_TRUE(OpaqueRgba(empty).empty());
}

} // namespace
