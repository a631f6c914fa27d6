#include "raster/bitmap_codec.h"

// Sections: byte helpers; encoding; decoding.

namespace {

// ---- Byte helpers ---------------------------------------------------------

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
static_assert(kHeadersSize == kBitmapHeadersSize);

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

uint32_t Get16(const uint8_t* p) { return p[0] | p[1] << 8; }

uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// The info header sizes of the versions that may describe a plain 24-bit image.
bool KnownInfoHeader(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }

} // namespace

// ---- Encoding ---------------------------------------------------------------

std::vector<uint8_t> EncodeBitmap(const Surface& surface)
{
    const size_t w = static_cast<size_t>(surface.width), h = static_cast<size_t>(surface.height);
    const size_t dataSize = w * h * 3;
    std::vector<uint8_t> out(kHeadersSize + dataSize, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<uint32_t>(out.size()));
    Put32(p + 10, kHeadersSize);
    Put32(p + 14, kInfoHeaderSize);
    Put32(p + 18, static_cast<uint32_t>(surface.width));
    Put32(p + 22, static_cast<uint32_t>(surface.height));
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, static_cast<uint32_t>(dataSize));
    // Resolution, colours used and important colours stay 0.

    // Bottom row first; each pixel as blue (p << 3), green (p >> 3) & 0xFC, red (p >> 8) & 0xF8.
    uint8_t* q = p + kHeadersSize;
    for (int32_t y = surface.height - 1; y >= 0; --y) {
        const Pixel565* row = surface.row(y);
        for (int32_t x = 0; x < surface.width; ++x) {
            const Pixel565 px = row[x];
            q[0] = static_cast<uint8_t>(px << 3);
            q[1] = static_cast<uint8_t>((px >> 3) & 0xFC);
            q[2] = static_cast<uint8_t>((px >> 8) & 0xF8);
            q += 3;
        }
    }
    return out;
}

// ---- Decoding ---------------------------------------------------------------

std::optional<BitmapShape> ReadBitmapShape(std::span<const uint8_t> start)
{
    if (start.size() < kHeadersSize)
        return std::nullopt;
    const uint8_t* p = start.data();
    if (p[0] != 'B' || p[1] != 'M')
        return std::nullopt;
    const uint64_t fileSize = Get32(p + 2), offset = Get32(p + 10), infoSize = Get32(p + 14);
    if (!KnownInfoHeader(static_cast<uint32_t>(infoSize)) || kFileHeaderSize + infoSize > start.size())
        return std::nullopt;
    const int32_t width = static_cast<int32_t>(Get32(p + 18)), rawHeight = static_cast<int32_t>(Get32(p + 22));
    const uint32_t planes = Get16(p + 26), bits = Get16(p + 28), compression = Get32(p + 30);
    const uint64_t imageSize = Get32(p + 34);
    if (planes != 1 || bits != 24 || compression != 0)
        return std::nullopt;
    if (width <= 0 || width > kMaxBitmapSide || rawHeight == 0 || rawHeight < -kMaxBitmapSide ||
        rawHeight > kMaxBitmapSide)
        return std::nullopt;
    BitmapShape shape;
    shape.width = width;
    shape.topDown = rawHeight < 0;
    shape.height = shape.topDown ? -rawHeight : rawHeight;

    // Rows are padded to four bytes, except in the files this program writes,
    // which say so by giving exactly width x height x 3 as the data size.
    const uint64_t tight = static_cast<uint64_t>(width) * 3, padded = (tight + 3) & ~uint64_t(3);
    shape.stride = imageSize == tight * shape.height ? tight : padded;
    const uint64_t needed = shape.stride * shape.height;
    if (imageSize != 0 && imageSize < needed)
        return std::nullopt;
    // The headers must not overlap the pixels, and the file size the headers
    // claim must hold all the rows.
    if (offset < kFileHeaderSize + infoSize || fileSize < offset + needed)
        return std::nullopt;
    shape.pixelOffset = offset;
    shape.fileBytes = fileSize;
    return shape;
}

SurfacePtr DecodeBitmap(std::span<const uint8_t> data)
{
    // Neither the pixels nor the file size may claim more than there is.
    const std::optional<BitmapShape> shape = ReadBitmapShape(data);
    if (!shape || shape->fileBytes > data.size())
        return nullptr;
    SurfacePtr surface = CreateSurface(shape->width, shape->height);
    if (!surface)
        return nullptr;
    const uint8_t* p = data.data();
    for (int32_t y = 0; y < shape->height; ++y) {
        const uint8_t* in = p + shape->pixelOffset + shape->stride * static_cast<uint64_t>(y);
        Pixel565* out = surface->row(shape->topDown ? y : shape->height - 1 - y);
        for (int32_t x = 0; x < shape->width; ++x, in += 3)
            out[x] = ToRgb565(in[2] | in[1] << 8 | in[0] << 16);
    }
    return surface;
}
