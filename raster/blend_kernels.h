#pragma once

// The row loops behind DrawContext. Every loop has one shape: a count, a
// destination row pointer, optional source and mask row pointers, and one
// formula per pixel, the formula written once in the pixel helper above it.
//
// Everything here has internal linkage on purpose: raster_kernels.cpp is
// compiled once per instruction set and each copy must keep its own loops
// (a shared inline copy could be the vector one, and fault on older CPUs).
//
// Sections: pixel formulas; opaque rows; blended rows; masked rows;
// weighted rows.

#include "raster/raster.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// ---- Pixel formulas ----------------------------------------------------
//
// Blend of S over D with global alpha A (0..251), per channel with floor
// division:
//   red, blue: D + floor((S - D) * (A >> 3) / 32)
//   green:     D + floor((S - D) * (A >> 2) / 64)
// Masked blend with weight w (0..31), every channel (green on its 6 bits):
//   D + floor((S - D) * w / 32)
//
// The packed form spreads a pixel into 32 bits, green moved to bits 21..26,
// red staying at 11..15 and blue at 0..4:
//   x = (p | p << 16) & 0x07E0F81F
// so that the gaps between the fields (5 bits below red, 5 below green) hold
// the fractional bits of (S - D) * w / 32. In unsigned arithmetic
//   r = (((s - d) * w >> 5) + d) & 0x07E0F81F
// is exactly the floor result of all three channels: the product is the
// two's complement of the true sum of the scaled differences, the logical
// shift is a floor division in every bit below 27, each field's result
// D + floor(...) lies in 0..max and the remainders of red and green fall into
// the gaps, which the mask clears. Folding back: (r | r >> 16) & 0xFFFF.
//
// Green of the plain blend has weight (A >> 2) / 64, which no 5-bit weight
// reproduces, so that blend uses the packed form for red and blue only
// (0xF81F, one multiply, gap 5..10 for the remainder of red) and computes
// green on its own.

constexpr uint32_t kSpreadMask = 0x07E0F81F;
constexpr uint32_t kRedBlueMask = 0xF81F;

inline uint32_t Spread(Pixel565 p) { return (p | static_cast<uint32_t>(p) << 16) & kSpreadMask; }

inline Pixel565 Fold(uint32_t x) { return static_cast<Pixel565>(x | x >> 16); }

// All three channels of D + floor((S - D) * w / 32) on spread pixels.
inline uint32_t MixSpread(uint32_t s, uint32_t d, uint32_t w) { return (((s - d) * w >> 5) + d) & kSpreadMask; }

// The plain blend with alpha A (0..251): red and blue packed with weight
// rb = A >> 3, green by itself with weight g = A >> 2 over 64.
inline Pixel565 BlendPixel(Pixel565 s, Pixel565 d, uint32_t rb, uint32_t g)
{
    const uint32_t sr = s & kRedBlueMask, dr = d & kRedBlueMask;
    const uint32_t redBlue = (((sr - dr) * rb >> 5) + dr) & kRedBlueMask;
    const int32_t sg = (s >> 5) & 63, dg = (d >> 5) & 63;
    const int32_t green = dg + ((sg - dg) * static_cast<int32_t>(g) >> 6);
    return static_cast<Pixel565>(redBlue | static_cast<uint32_t>(green) << 5);
}

// The same with the source already split (fills): sr = s & 0xF81F, sg = green.
inline Pixel565 BlendSplit(uint32_t sr, int32_t sg, Pixel565 d, uint32_t rb, uint32_t g)
{
    const uint32_t dr = d & kRedBlueMask;
    const uint32_t redBlue = (((sr - dr) * rb >> 5) + dr) & kRedBlueMask;
    const int32_t dg = (d >> 5) & 63;
    const int32_t green = dg + ((sg - dg) * static_cast<int32_t>(g) >> 6);
    return static_cast<Pixel565>(redBlue | static_cast<uint32_t>(green) << 5);
}

// The mask weight: the top five bits of the mask's green field.
inline uint32_t MaskWeight(Pixel565 m) { return (m >> 6) & 31; }

// ---- Opaque rows ---------------------------------------------------------

inline void FillRowOpaque(Pixel565* d, int32_t n, Pixel565 c)
{
    for (int32_t i = 0; i < n; ++i)
        d[i] = c;
}

// d = s except where s is the key.
inline void CopyRowKeyed(Pixel565* __restrict d, const Pixel565* __restrict s, int32_t n, Pixel565 key)
{
    for (int32_t i = 0; i < n; ++i)
        d[i] = s[i] == key ? d[i] : s[i];
}

// ---- Blended rows (alpha 0..251) -----------------------------------------

inline void FillRowBlend(Pixel565* d, int32_t n, Pixel565 c, uint32_t alpha)
{
    const uint32_t rb = alpha >> 3, g = alpha >> 2;
    const uint32_t sr = c & kRedBlueMask;
    const int32_t sg = (c >> 5) & 63;
    for (int32_t i = 0; i < n; ++i)
        d[i] = BlendSplit(sr, sg, d[i], rb, g);
}

inline void BlendRow(Pixel565* __restrict d, const Pixel565* __restrict s, int32_t n, uint32_t alpha)
{
    const uint32_t rb = alpha >> 3, g = alpha >> 2;
    for (int32_t i = 0; i < n; ++i)
        d[i] = BlendPixel(s[i], d[i], rb, g);
}

inline void BlendRowKeyed(Pixel565* __restrict d, const Pixel565* __restrict s, int32_t n, Pixel565 key, uint32_t alpha)
{
    const uint32_t rb = alpha >> 3, g = alpha >> 2;
    for (int32_t i = 0; i < n; ++i) {
        const Pixel565 blended = BlendPixel(s[i], d[i], rb, g);
        d[i] = s[i] == key ? d[i] : blended;
    }
}

// ---- Masked rows ---------------------------------------------------------
//
// Weight w = m in opaque mode and (m * A) >> 8 in blend mode; w = 0 leaves
// the pixel, which the formula does by itself.

inline void MaskRowOpaque(Pixel565* __restrict d, const Pixel565* __restrict s, const Pixel565* __restrict m, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        d[i] = Fold(MixSpread(Spread(s[i]), Spread(d[i]), MaskWeight(m[i])));
}

inline void MaskRowBlend(Pixel565* __restrict d, const Pixel565* __restrict s, const Pixel565* __restrict m, int32_t n,
                         uint32_t alpha)
{
    for (int32_t i = 0; i < n; ++i)
        d[i] = Fold(MixSpread(Spread(s[i]), Spread(d[i]), MaskWeight(m[i]) * alpha >> 8));
}

// ---- Weighted rows -------------------------------------------------------
//
// A solid colour C through weights w (0..31) with alpha A, every channel:
//   D + floor((C - D) * k / 32), k = w * A >> 8, or w when opaque.
// With the factor 256 for opaque alphas, k = w * factor >> 8 in both modes.

inline uint32_t WeightFactor(uint32_t alpha) { return (alpha | 3) == 255 ? 256 : alpha; }

#if defined(__SSE2__)
// Eight weights of a row as k in 16-bit lanes (w * factor fits them);
// lanes is all ones where a lane lies inside the stamp's width, and the
// lanes past it get k = 0, which writes back the pixels they read.
inline __m128i Weights8(const uint8_t* w, __m128i factor, __m128i lanes)
{
    const __m128i k = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w)), _mm_setzero_si128());
    return _mm_and_si128(_mm_srli_epi16(_mm_mullo_epi16(k, factor), 8), lanes);
}

inline __m128i WidthLanes8(int32_t width)
{
    return _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<int16_t>(width)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
}

// The formula on eight pixels, each channel in its 16-bit lanes: (C - D) * k
// fits (63 * 31), and the arithmetic shift is the floor division.
inline __m128i WeightedPixels8(__m128i d, __m128i k, __m128i cr, __m128i cg, __m128i cb)
{
    const __m128i m63 = _mm_set1_epi16(63), m31 = _mm_set1_epi16(31);
    const __m128i dr = _mm_srli_epi16(d, 11);
    const __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), m63);
    const __m128i db = _mm_and_si128(d, m31);
    const __m128i r = _mm_add_epi16(dr, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(cr, dr), k), 5));
    const __m128i g = _mm_add_epi16(dg, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(cg, dg), k), 5));
    const __m128i b = _mm_add_epi16(db, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(cb, db), k), 5));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}
#endif

} // namespace
