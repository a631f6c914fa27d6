#pragma once

// Pictures made smaller by a whole factor: each pixel of the result is the
// mean of a factor x factor block of the source (a box filter), channel by
// channel in the 16-bit pixel's own units, rounded to the nearest. And
// larger by a whole factor: each pixel repeated as a factor x factor block,
// so that a picture to print or send stays sharp.

#include <cstdint>

#include "raster/raster.h"

// The source shrunk to width / factor x height / factor (truncating: the
// columns and rows past the last whole block are left out). None when the
// factor is below 1 or the result would have no pixel.
SurfacePtr ShrinkSurface(const Surface& source, int32_t factor);

// The source enlarged to width * factor x height * factor. None when the
// factor is below 1 or the result would be larger than 16384 on a side.
SurfacePtr EnlargeSurface(const Surface& source, int32_t factor);
