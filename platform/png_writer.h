#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/raster.h"

// A 16-bit surface as an 8-bit RGB PNG, each channel as FromRgb565 reads it
// back (low bits zero). The image data is stored, not compressed: small
// enough for screenshots and needing no library.
std::vector<uint8_t> EncodePng(const Surface& surface);

// Writes EncodePng's bytes to path, replacing any file there only once the
// new one is whole. False (and the old file untouched) on any failure.
bool WritePng(const std::string& path, const Surface& surface);
