#include "raster/box_filter.h"

#include <algorithm>
#include <cstddef>

SurfacePtr ShrinkSurface(const Surface& source, int32_t factor)
{
    if (factor < 1 || !source.pixels)
        return nullptr;
    SurfacePtr out = CreateSurface(source.width / factor, source.height / factor);
    if (!out)
        return nullptr;
    const uint32_t n = static_cast<uint32_t>(factor) * static_cast<uint32_t>(factor);
    for (int32_t y = 0; y < out->height; ++y) {
        Pixel565* to = out->row(y);
        for (int32_t x = 0; x < out->width; ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int32_t dy = 0; dy < factor; ++dy) {
                const Pixel565* from = source.row(y * factor + dy) + static_cast<ptrdiff_t>(x) * factor;
                for (int32_t dx = 0; dx < factor; ++dx) {
                    r += from[dx] >> 11;
                    g += (from[dx] >> 5) & 0x3F;
                    b += from[dx] & 0x1F;
                }
            }
            // Each channel: (sum + n / 2) / n over the block's n pixels.
            to[x] = static_cast<Pixel565>((r + n / 2) / n << 11 | (g + n / 2) / n << 5 | (b + n / 2) / n);
        }
    }
    return out;
}

SurfacePtr EnlargeSurface(const Surface& source, int32_t factor)
{
    constexpr int32_t kMaxSide = 16384;
    if (factor < 1 || source.width < 1 || source.height < 1 || !source.pixels || source.width > kMaxSide / factor ||
        source.height > kMaxSide / factor)
        return nullptr;
    SurfacePtr result = CreateSurface(source.width * factor, source.height * factor);
    if (!result)
        return nullptr;
    for (int32_t y = 0; y < source.height; ++y) {
        const Pixel565* from = source.row(y);
        Pixel565* first = result->row(y * factor);
        for (int32_t x = 0; x < source.width; ++x)
            std::fill_n(first + static_cast<ptrdiff_t>(x) * factor, factor, from[x]);
        for (int32_t copy = 1; copy < factor; ++copy)
            std::copy_n(first, result->width, result->row(y * factor + copy));
    }
    return result;
}
