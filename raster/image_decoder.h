#pragma once

// GIF decoding into surfaces: the program's image resources and any GIF in
// memory. One frame is decoded; palette colours become Pixel565 by the
// truncation of ToRgb565; the surface has no colour key.

#include "raster/raster.h"

#include <cstdint>
#include <span>

// The largest width or height accepted, so that a damaged header cannot ask
// for a huge allocation.
constexpr int32_t kMaxImageSide = 4096;

// None when the data is not a whole, sound GIF image.
SurfacePtr DecodeGif(std::span<const uint8_t> data);

// The decoded image resource with that id; none when the program carries no
// such image or it cannot be decoded.
SurfacePtr LoadImageResource(int32_t id);
