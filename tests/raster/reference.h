#pragma once

// The raster formulas written the slow, obvious way, one channel at a time,
// for the tests to compare the real kernels against.

#include "raster/raster.h"

#include <cstdint>

namespace reference {

inline int32_t Red(Pixel565 p) { return p >> 11; }
inline int32_t Green(Pixel565 p) { return (p >> 5) & 63; }
inline int32_t Blue(Pixel565 p) { return p & 31; }

inline Pixel565 Make(int32_t r, int32_t g, int32_t b) { return static_cast<Pixel565>(r << 11 | g << 5 | b); }

// floor(a / b) for b > 0, whatever the sign of a.
inline int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Blend mode with alpha 0..251: red and blue with A >> 3 over 32, green with A >> 2 over 64.
inline Pixel565 Blend(Pixel565 s, Pixel565 d, uint32_t alpha)
{
    const int32_t a5 = static_cast<int32_t>(alpha >> 3), a6 = static_cast<int32_t>(alpha >> 2);
    return Make(Red(d) + FloorDiv((Red(s) - Red(d)) * a5, 32), Green(d) + FloorDiv((Green(s) - Green(d)) * a6, 64),
                Blue(d) + FloorDiv((Blue(s) - Blue(d)) * a5, 32));
}

// Masked blend with weight 0..31, every channel over 32.
inline Pixel565 Mix(Pixel565 s, Pixel565 d, int32_t w)
{
    return Make(Red(d) + FloorDiv((Red(s) - Red(d)) * w, 32), Green(d) + FloorDiv((Green(s) - Green(d)) * w, 32),
                Blue(d) + FloorDiv((Blue(s) - Blue(d)) * w, 32));
}

inline int32_t MaskWeight(Pixel565 m, uint32_t alpha)
{
    const int32_t m5 = (m >> 6) & 31;
    return (alpha | 3) == 255 ? m5 : (m5 * static_cast<int32_t>(alpha)) >> 8;
}

} // namespace reference
