#pragma once

#include <cstdint>
#include <vector>

#include "raster/raster.h"

// A 16-bit surface as an 8-bit RGB PNG, each channel as FromRgb565 reads it
// back (low bits zero). The image data is stored, not compressed: small
// enough for screenshots and needing no library.
std::vector<uint8_t> EncodePng(const Surface& surface);
