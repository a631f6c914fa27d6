#include "raster/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kPixelAlignment = 64;

} // namespace

void PixelsFree::operator()(Pixel565* p) const { std::free(p); }

PixelBuffer AllocatePixels(size_t count)
{
    if (count == 0 || count > SIZE_MAX / sizeof(Pixel565) - kPixelAlignment)
        return nullptr;
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t bytes = (count * sizeof(Pixel565) + kPixelAlignment - 1) / kPixelAlignment * kPixelAlignment;
    auto* p = static_cast<Pixel565*>(std::aligned_alloc(kPixelAlignment, bytes));
    if (p)
        std::memset(p, 0, bytes);
    return PixelBuffer(p);
}

Surface::Surface(int32_t w, int32_t h)
    : width(w), height(h),
      pixels(w > 0 && h > 0 ? AllocatePixels(static_cast<size_t>(w) * static_cast<size_t>(h)) : nullptr),
      clip{0, 0, std::max(w, 0), std::max(h, 0)}
{ }

SurfacePtr CreateSurface(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    SurfacePtr surface(new (std::nothrow) Surface(width, height));
    if (!surface || !surface->pixels)
        return nullptr;
    return surface;
}

void DestroySurface(SurfacePtr surface) { surface.reset(); }

void SetColorKeyFromPixel(Surface& surface, int32_t x, int32_t y) { surface.colorKey = surface.row(y)[x]; }

std::vector<uint8_t> OpaqueRgba(const Surface& surface)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(std::max(surface.width, 0)) * static_cast<size_t>(std::max(surface.height, 0)) *
                 4);
    for (int32_t y = 0; y < surface.height; ++y)
        for (const Pixel565* p = surface.row(y); p != surface.row(y) + surface.width; ++p) {
            const RgbColor c = FromRgb565(*p);
            rgba.insert(rgba.end(),
                        {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), 0xFF});
        }
    return rgba;
}
