#pragma once

#include <cstdint>
#include <span>

// The GIF images built into the executable, by resource id. An empty span
// when the program carries no image with that id.
std::span<const uint8_t> FindImageResource(int32_t id);
