#pragma once

#include <cstdint>
#include <vector>

#include "raster/raster.h"

// PNG files through libpng's simplified interface (the desktop builds; the
// web page has the browser's encoder instead), compressed with zlib at
// libpng's default level and filters.

// A 16-bit surface as an 8-bit RGB PNG, each channel as FromRgb565 reads it
// back (low bits zero). Empty when libpng fails.
std::vector<uint8_t> EncodePng(const Surface& surface);

// An 8-bit RGBA PNG of width x height pixels given as rows from the top, 4
// bytes each (red, green, blue, alpha not premultiplied); stored as RGB when
// every pixel is opaque. Empty when rgba does not hold exactly that many
// pixels.
std::vector<uint8_t> EncodePngRgba(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

// A PNG's pixels as 8-bit RGBA rows from the top, whatever its own format.
struct DecodedPng {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// False (and out left empty) when bytes are no PNG libpng can read.
bool DecodePng(const std::vector<uint8_t>& bytes, DecodedPng& out);
