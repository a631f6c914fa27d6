#pragma once

#include <cstdint>
#include <vector>

#include "raster/raster.h"

// A 16-bit surface as an 8-bit RGB PNG, each channel as FromRgb565 reads it
// back (low bits zero). The image data is stored, not compressed: small
// enough for screenshots and needing no library.
std::vector<uint8_t> EncodePng(const Surface& surface);

// An 8-bit RGBA PNG of width x height pixels given as rows from the top, 4
// bytes each (red, green, blue, alpha not premultiplied), stored the same
// way. Empty when rgba does not hold exactly that many pixels.
std::vector<uint8_t> EncodePngRgba(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
