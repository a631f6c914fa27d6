#pragma once

// 24-bit bitmaps in the bytes of their files: the page files and saved
// pictures.
//
// The writer produces exactly one layout: a 14-byte file header, a 40-byte
// info header, rows bottom-up, three bytes per pixel (blue, green, red) and
// no padding after a row. The reader takes those files back pixel for pixel,
// and also the plain uncompressed 24-bit bitmaps other programs write (rows
// padded to four bytes, top-down rows with a negative height, larger info
// headers). Anything else gives none.

#include "foundation/wstring.h"
#include "raster/raster.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The file header and the info header that this program writes.
constexpr size_t kBitmapHeadersSize = 54;

// The largest width or height a bitmap file may have.
constexpr int32_t kMaxBitmapSide = 4096;

// The file's bytes for the whole surface.
std::vector<uint8_t> EncodeBitmap(const Surface& surface);

// The most a bitmap's headers take: the file header and the largest info
// header the reader knows.
constexpr size_t kBitmapHeadersMaxSize = 14 + 124;

// What the headers of a bitmap say of the image and the bytes it needs.
struct BitmapShape {
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    uint64_t pixelOffset = 0;
    uint64_t stride = 0;
    // The size the file claims, which holds the headers and all the rows.
    uint64_t fileBytes = 0;
};

// The shape when start (a file's first bytes, kBitmapHeadersMaxSize are
// always enough) holds the headers of a bitmap that DecodeBitmap takes once
// the file has fileBytes bytes; none when no file of any length would be
// taken. Lets a caller judge a file by its headers before reading it all.
std::optional<BitmapShape> ReadBitmapShape(std::span<const uint8_t> start);

// None unless data is a whole, sound 24-bit bitmap; never reads past data
// and allocates nothing before the data has proved large enough.
SurfacePtr DecodeBitmap(std::span<const uint8_t> data);
