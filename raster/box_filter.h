#pragma once

// Pictures made smaller by a whole factor: each pixel of the result is the
// mean of a factor x factor block of the source (a box filter), channel by
// channel in the 16-bit pixel's own units, rounded to the nearest.

#include <cstdint>

#include "raster/raster.h"

// The source shrunk to width / factor x height / factor (truncating: the
// columns and rows past the last whole block are left out). None when the
// factor is below 1 or the result would have no pixel.
SurfacePtr ShrinkSurface(const Surface& source, int32_t factor);
