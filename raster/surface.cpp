#include "raster/raster.h"

#include <new>

Surface::Surface(int32_t w, int32_t h)
    : width(w), height(h),
      pixels(w > 0 && h > 0 ? new (std::nothrow) Pixel565[static_cast<size_t>(w) * static_cast<size_t>(h)]() : nullptr)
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
