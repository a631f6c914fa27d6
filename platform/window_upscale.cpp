#include "platform/window_upscale.h"

#include <algorithm>
#include <cstring>

WindowUpscale::WindowUpscale(uint32_t redShift, uint32_t greenShift, uint32_t blueShift, uint32_t fixedBits)
    : redShift_(redShift), greenShift_(greenShift), blueShift_(blueShift), fixedBits_(fixedBits)
{ }

// One display row makes the first of its Scale window rows, each pixel
// written Scale times; the other Scale - 1 rows are copies of that one, read
// back from the cache.
template <int32_t Scale>
void WindowUpscale::drawScaled(const Surface& source, const Rect& r, uint8_t* origin, int32_t pitch) const
{
    const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(r.width()) * Scale;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const Pixel565* __restrict src = source.row(y) + r.left;
        uint8_t* first = origin + static_cast<ptrdiff_t>(y) * Scale * pitch;
        auto* __restrict out = reinterpret_cast<uint32_t*>(first) + static_cast<ptrdiff_t>(r.left) * Scale;
        const int32_t n = r.width();
        for (int32_t x = 0; x < n; ++x) {
            const uint32_t v = widen(src[x]);
            for (int32_t k = 0; k < Scale; ++k)
                out[x * Scale + k] = v;
        }
        for (int32_t k = 1; k < Scale; ++k)
            std::memcpy(first + static_cast<ptrdiff_t>(k) * pitch + sizeof(uint32_t) * r.left * Scale,
                        reinterpret_cast<const uint8_t*>(out), rowBytes);
    }
}

void WindowUpscale::draw(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                         int32_t height, int32_t left, int32_t top, int32_t scale) const
{
    const Rect r = Intersect(area, source.bounds());
    if (r.empty())
        return;
    const bool inside = left + r.left * scale >= 0 && top + r.top * scale >= 0 && left + r.right * scale <= width &&
                        top + r.bottom * scale <= height;
    if (!inside || scale < 1 || scale > kFastestScale) {
        drawGeneral(source, r, pixels, pitch, width, height, left, top, scale);
        return;
    }
    // The window pixel of display pixel (0, 0); only pixels inside are touched.
    uint8_t* origin = static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(top) * pitch +
                      static_cast<ptrdiff_t>(left) * static_cast<ptrdiff_t>(sizeof(uint32_t));
    switch (scale) {
    case 1: drawScaled<1>(source, r, origin, pitch); break;
    case 2: drawScaled<2>(source, r, origin, pitch); break;
    case 3: drawScaled<3>(source, r, origin, pitch); break;
    case 4: drawScaled<4>(source, r, origin, pitch); break;
    default: drawScaled<5>(source, r, origin, pitch); break;
    }
}

void WindowUpscale::drawGeneral(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                                int32_t height, int32_t left, int32_t top, int32_t scale) const
{
    const Rect r = Intersect(area, source.bounds());
    if (r.empty() || scale < 1)
        return;
    const int32_t x0 = std::max(left + r.left * scale, 0), x1 = std::min(left + r.right * scale, width);
    const int32_t y0 = std::max(top + r.top * scale, 0), y1 = std::min(top + r.bottom * scale, height);
    for (int32_t wy = y0; wy < y1; ++wy) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(wy) * pitch);
        const Pixel565* src = source.row((wy - top) / scale);
        for (int32_t wx = x0; wx < x1; ++wx)
            out[wx] = widen(src[(wx - left) / scale]);
    }
}
