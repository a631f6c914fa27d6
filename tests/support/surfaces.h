#pragma once

// Small surfaces for fixtures, and their comparison.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "raster/raster.h"

// A w x h surface of one colour.
inline SurfacePtr Filled(int32_t w, int32_t h, Pixel565 colour)
{
    SurfacePtr s = CreateSurface(w, h);
    std::fill_n(s->pixels.get(), static_cast<size_t>(w) * static_cast<size_t>(h), colour);
    return s;
}

// The same size and the same pixels.
inline bool SamePixels(const Surface& a, const Surface& b)
{
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels.get(), a.pixels.get() + static_cast<size_t>(a.width) * static_cast<size_t>(a.height),
                      b.pixels.get());
}
