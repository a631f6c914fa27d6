// quillcase-make-icon GIF LEFT TOP WIDTH HEIGHT SIZE OUT.png
//
// Makes the desktop icon from a piece of the artwork at build time: the
// rectangle (LEFT, TOP, WIDTH, HEIGHT) of the GIF is centred on a square
// whose side is the larger of the two, the rest of the square filled with
// the picture's pixel just above the rectangle's middle (its background
// there), and the square is shrunk to SIZE x SIZE by averaging the area of
// the source under each target pixel. Exit status 0 on success, 1 otherwise.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "raster/image_decoder.h"

namespace {

bool parseSide(const char* text, int32_t low, int32_t high, int32_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < low || value > high)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

struct Channels {
    double r = 0, g = 0, b = 0;
};

Channels channelsOf(Pixel565 p)
{
    return {static_cast<double>(p >> 11 & 0x1F) / 31.0, static_cast<double>(p >> 5 & 0x3F) / 63.0,
            static_cast<double>(p & 0x1F) / 31.0};
}

Pixel565 pixelOf(const Channels& c)
{
    const auto level = [](double v, int32_t top) {
        return static_cast<uint32_t>(std::floor(std::clamp(v, 0.0, 1.0) * top + 0.5));
    };
    return static_cast<Pixel565>(level(c.r, 31) << 11 | level(c.g, 63) << 5 | level(c.b, 31));
}

// Target pixel (tx, ty) covers the source square [tx * f, (tx + 1) * f) in
// each direction, f = side / size; every source pixel counts with the area
// of it that lies inside, so the average is exact for any ratio.
Pixel565 averageArea(const std::vector<Pixel565>& square, int32_t side, int32_t size, int32_t tx, int32_t ty)
{
    const double f = static_cast<double>(side) / size;
    const double x0 = tx * f, x1 = (tx + 1) * f, y0 = ty * f, y1 = (ty + 1) * f;
    Channels sum;
    double weight = 0;
    for (auto sy = static_cast<int32_t>(y0); sy < side && sy < y1; ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (auto sx = static_cast<int32_t>(x0); sx < side && sx < x1; ++sx) {
            const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
            const Channels c = channelsOf(square[static_cast<size_t>(sy) * side + sx]);
            sum.r += w * c.r;
            sum.g += w * c.g;
            sum.b += w * c.b;
            weight += w;
        }
    }
    return pixelOf({sum.r / weight, sum.g / weight, sum.b / weight});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: %s GIF LEFT TOP WIDTH HEIGHT SIZE OUT.png\n", argv[0]);
        return 1;
    }
    std::string bytes;
    if (!ReadWholeFile(argv[1], bytes, 16u << 20)) {
        std::fprintf(stderr, "%s: cannot read the picture\n", argv[1]);
        return 1;
    }
    const SurfacePtr picture = DecodeGif(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!picture) {
        std::fprintf(stderr, "%s: not a GIF picture\n", argv[1]);
        return 1;
    }
    int32_t left = 0, top = 0, width = 0, height = 0, size = 0;
    if (!parseSide(argv[2], 0, picture->width - 1, left) || !parseSide(argv[3], 0, picture->height - 1, top) ||
        !parseSide(argv[4], 1, picture->width - left, width) || !parseSide(argv[5], 1, picture->height - top, height) ||
        !parseSide(argv[6], 1, 1024, size)) {
        std::fprintf(stderr, "%s: the rectangle or size does not fit the picture\n", argv[0]);
        return 1;
    }

    const int32_t side = std::max(width, height);
    const Pixel565 background = picture->row(std::max(0, top - 1))[left + width / 2];
    std::vector<Pixel565> square(static_cast<size_t>(side) * side, background);
    const int32_t dx = (side - width) / 2, dy = (side - height) / 2;
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(picture->row(top + y) + left, width, square.begin() + (static_cast<ptrdiff_t>(dy + y) * side + dx));

    SurfacePtr icon = CreateSurface(size, size);
    if (!icon)
        return 1;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            icon->row(y)[x] = averageArea(square, side, size, x, y);
    if (!WritePng(argv[7], *icon)) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[7]);
        return 1;
    }
    return 0;
}
