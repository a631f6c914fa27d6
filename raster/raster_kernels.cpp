// One set of raster loops, compiled once per instruction set: the build
// defines QC_KERNEL_SET to the name of the function that hands out the table
// (PlainRasterKernelSet, Avx2RasterKernelSet, Avx512RasterKernelSet). With
// AVX2 every area runs through the 16-pixel vector forms below, short rows
// and row ends included; with AVX-512 (BW and VL) through the 32-pixel forms,
// row ends by masked loads and stores; otherwise the scalar loops of
// blend_kernels.h do all the work (the compiler vectorises them for the
// baseline instruction set).
//
// Sections: weighted runs; AVX2 rows; AVX-512 rows; areas; small masked images; the table.

#include "raster/raster_kernels.h"

#include "raster/blend_kernels.h"

#include <algorithm>

#if defined(__AVX2__)
// gcc 12's AVX-512 extracts and and-nots start from "undefined" registers
// it then calls (maybe) uninitialised, in its own header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#if defined(__AVX512BW__) && defined(__AVX512VL__)
#define QC_AVX512_ROWS 1
#endif

#ifndef QC_KERNEL_SET
#error "QC_KERNEL_SET names the kernel set this file builds"
#endif

#if defined(QC_AVX512_ROWS)
const RasterKernels& Avx2RasterKernelSet();
#endif

namespace {

// ---- Weighted runs ------------------------------------------------------------
//
// Every set walks a run the same way (WeightedRun); draw(stamp, factor)
// puts one stamp on the target, k = w * factor >> 8 (WeightFactor). Both
// loops have draw inlined, so that what a stamp keeps for the next stays in
// registers.
template <typename Draw>
[[gnu::flatten]] inline int32_t WalkWeightedRun(WeightedRun& run, Draw draw)
{
    if (run.inside) {
        for (const DrawContext::WeightedStamp *s = run.stamps, *const end = s + run.count; s != end; ++s)
            draw(*s, WeightFactor(s->alpha & 0xFF));
        return run.count;
    }
    const Rect corners = run.corners;
    int32_t minX = run.minX, minY = run.minY, maxX = run.maxX, maxY = run.maxY;
    const DrawContext::WeightedStamp* s = run.stamps;
    for (const DrawContext::WeightedStamp* const end = s + run.count; s != end; ++s) {
        const uint32_t factor = WeightFactor(s->alpha & 0xFF);
        // Every k is 0 (31 * factor < 256): the stamp draws nothing, as in FillWeighted.
        if (31 * factor < 256)
            continue;
        if (s->x < corners.left || s->x >= corners.right || s->y < corners.top || s->y >= corners.bottom)
            break;
        minX = std::min(minX, s->x);
        minY = std::min(minY, s->y);
        maxX = std::max(maxX, s->x);
        maxY = std::max(maxY, s->y);
        draw(*s, factor);
    }
    run.minX = minX;
    run.minY = minY;
    run.maxX = maxX;
    run.maxY = maxY;
    return static_cast<int32_t>(s - run.stamps);
}

// ---- Kept rows (AVX2 and AVX-512) ----------------------------------------------

#if defined(__AVX2__)

// LaneShifts that also clear the lanes moved in from past the stamp's
// width (1..8): the weights' lanes masked and moved in one shuffle, the
// same in every 128-bit part.
struct WidthLaneShifts {
    alignas(64) uint8_t up[9][4][64];
    constexpr WidthLaneShifts() : up()
    {
        for (int w = 0; w <= 8; ++w)
            for (int o = 0; o < 4; ++o)
                for (int b = 0; b < 64; ++b) {
                    const int from = b % 16 - 2 * o;
                    up[w][o][b] = from >= 0 && from / 2 < w ? static_cast<uint8_t>(from) : 0x80;
                }
    }
};

inline __m128i Load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

inline void Store128(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

// Four pixels into the lower half.
inline __m128i Load64(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }

// The rows of the stamp whose eight pixels start at d, from the rows of the
// last stamp's at last (null: none), which rows holds as stored; rows of
// pixels pitch apart.
template <int32_t kHeight>
inline void KeepRows(__m128i (&rows)[kHeight], const Pixel565* d, const Pixel565* last, intptr_t pitch)
{
    // A stamp one column of four to the right of the last (or the left)
    // keeps the upper (lower) four pixels of the last one's rows: those
    // rows first move with it, their other four loaded, pixels the last
    // stamp did not store, so that no load waits for a store covering it
    // in part. Then the rows of the same row, one row down or up.
    if (last == nullptr) {
        for (int32_t j = 0; j < kHeight; ++j)
            rows[j] = Load128(d + j * pitch);
        return;
    }
    const intptr_t moved = d - last;
    intptr_t across = 0;
    if (moved != 0 && moved != pitch && moved != -pitch) {
        const intptr_t right = moved - 4, left = moved + 4;
        if (right == 0 || right == pitch || right == -pitch)
            across = 4;
        else if (left == 0 || left == pitch || left == -pitch)
            across = -4;
    }
    if (across > 0) {
        for (int32_t j = 0; j < kHeight; ++j)
            rows[j] = _mm_alignr_epi8(Load64(last + j * pitch + 8), rows[j], 8);
    } else if (across < 0) {
        for (int32_t j = 0; j < kHeight; ++j)
            rows[j] = _mm_unpacklo_epi64(Load64(last + j * pitch - 4), rows[j]);
    }
    const intptr_t step = moved - across;
    if (step == pitch) {
        for (int32_t j = 0; j + 1 < kHeight; ++j)
            rows[j] = rows[j + 1];
        rows[kHeight - 1] = Load128(d + (kHeight - 1) * pitch);
    } else if (step == -pitch) {
        for (int32_t j = kHeight - 1; j > 0; --j)
            rows[j] = rows[j - 1];
        rows[0] = Load128(d);
    } else if (step != 0) {
        for (int32_t j = 0; j < kHeight; ++j)
            rows[j] = Load128(d + j * pitch);
    }
}

#endif

// ---- AVX2 rows ----------------------------------------------------------------
//
// The same formulas as the scalar pixel helpers, 16 pixels per step.
// Spreading: unpacking a pixel with itself gives p | p << 16 in a 32-bit
// lane, and packing the lanes back restores the order, so one and with
// 0x07E0F81F spreads eight pixels. Folding: the low halves (red, blue) and
// the high halves (green) are packed separately and or-ed.

#if defined(__AVX2__)

// The AVX-512 set has rows of its own and takes the AVX2 set's weighted run.
#if !defined(QC_AVX512_ROWS)

inline __m256i Load(const Pixel565* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

inline void Store(Pixel565* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// (((s - d) * w >> 5) + d) & 0x07E0F81F on eight spread pixels.
inline __m256i MixSpread8(__m256i s, __m256i d, __m256i w)
{
    const __m256i t = _mm256_mullo_epi32(_mm256_sub_epi32(s, d), w);
    return _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi32(t, 5), d), _mm256_set1_epi32(kSpreadMask));
}

// Sixteen pixels s over d with the weights w (16-bit lanes, 0..31).
inline __m256i Mix16(__m256i s, __m256i d, __m256i w)
{
    const __m256i spread = _mm256_set1_epi32(kSpreadMask), zero = _mm256_setzero_si256();
    const __m256i lo = MixSpread8(_mm256_and_si256(_mm256_unpacklo_epi16(s, s), spread),
                                  _mm256_and_si256(_mm256_unpacklo_epi16(d, d), spread),
                                  _mm256_unpacklo_epi16(w, zero));
    const __m256i hi = MixSpread8(_mm256_and_si256(_mm256_unpackhi_epi16(s, s), spread),
                                  _mm256_and_si256(_mm256_unpackhi_epi16(d, d), spread),
                                  _mm256_unpackhi_epi16(w, zero));
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    const __m256i redBlue = _mm256_packus_epi32(_mm256_and_si256(lo, low), _mm256_and_si256(hi, low));
    const __m256i green = _mm256_packus_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16));
    return _mm256_or_si256(redBlue, green);
}

// The plain blend of sixteen pixels: red and blue packed in 32-bit lanes with
// weight rb, green in 16-bit lanes with weight g over 64.
inline __m256i Blend16(__m256i s, __m256i d, __m256i rb, __m256i g)
{
    const __m256i rbMask = _mm256_set1_epi16(static_cast<short>(kRedBlueMask)), zero = _mm256_setzero_si256();
    const __m256i sr = _mm256_and_si256(s, rbMask), dr = _mm256_and_si256(d, rbMask);
    const __m256i srLo = _mm256_unpacklo_epi16(sr, zero), drLo = _mm256_unpacklo_epi16(dr, zero);
    const __m256i srHi = _mm256_unpackhi_epi16(sr, zero), drHi = _mm256_unpackhi_epi16(dr, zero);
    const __m256i m32 = _mm256_set1_epi32(kRedBlueMask);
    const __m256i lo = _mm256_and_si256(
        _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(srLo, drLo), rb), 5), drLo), m32);
    const __m256i hi = _mm256_and_si256(
        _mm256_add_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(srHi, drHi), rb), 5), drHi), m32);
    const __m256i six = _mm256_set1_epi16(63);
    const __m256i sg = _mm256_and_si256(_mm256_srli_epi16(s, 5), six),
                  dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), six);
    const __m256i green = _mm256_add_epi16(dg, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sg, dg), g), 6));
    return _mm256_or_si256(_mm256_packus_epi32(lo, hi), _mm256_slli_epi16(green, 5));
}

// The blend of one colour over sixteen pixels. With the colour fixed,
// D + floor((S - D) * k / n) = floor((D * (n - k) + S * k) / n), every term
// non-negative: red and blue packed in 32-bit lanes (S * rb precomputed),
// green in 16-bit lanes.
struct FillBlend16 {
    __m256i keepRb, addRb, keepG, addG;

    FillBlend16(Pixel565 c, uint32_t alpha)
    {
        const uint32_t rb = alpha >> 3, g = alpha >> 2;
        keepRb = _mm256_set1_epi32(static_cast<int>(32 - rb));
        addRb = _mm256_set1_epi32(static_cast<int>((c & kRedBlueMask) * rb));
        keepG = _mm256_set1_epi16(static_cast<short>(64 - g));
        addG = _mm256_set1_epi16(static_cast<short>(((c >> 5) & 63) * g));
    }

    __m256i operator()(__m256i d) const
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i dr = _mm256_and_si256(d, _mm256_set1_epi16(static_cast<short>(kRedBlueMask)));
        // Below 2^16 after the shift: red's remainder sits in bits 6..10 and is masked off after packing.
        const __m256i lo = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_unpacklo_epi16(dr, zero), keepRb), addRb), 5);
        const __m256i hi = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_unpackhi_epi16(dr, zero), keepRb), addRb), 5);
        const __m256i redBlue = _mm256_and_si256(_mm256_packus_epi32(lo, hi),
                                                 _mm256_set1_epi16(static_cast<short>(kRedBlueMask)));
        const __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), _mm256_set1_epi16(63));
        const __m256i green = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(dg, keepG), addG), 6);
        return _mm256_or_si256(redBlue, _mm256_slli_epi16(green, 5));
    }
};

inline __m256i MaskWeight16(__m256i m) { return _mm256_and_si256(_mm256_srli_epi16(m, 6), _mm256_set1_epi16(31)); }

// Opaque fills: aligned 32-byte stores, four a step, scalar ends.
void FillRowOpaqueV(Pixel565* d, int32_t n, Pixel565 c)
{
    int32_t i = 0;
    while (i < n && (reinterpret_cast<uintptr_t>(d + i) & 31) != 0)
        d[i++] = c;
    const __m256i v = _mm256_set1_epi16(static_cast<short>(c));
    for (; i + 64 <= n; i += 64) {
        auto* p = reinterpret_cast<__m256i*>(d + i);
        _mm256_store_si256(p, v);
        _mm256_store_si256(p + 1, v);
        _mm256_store_si256(p + 2, v);
        _mm256_store_si256(p + 3, v);
    }
    for (; i + 16 <= n; i += 16)
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i), v);
    for (; i < n; ++i)
        d[i] = c;
}

// Short rows (1..8 pixels) are loaded as two overlapping pieces into one
// 128-bit half and stored back the same way: the lanes only have to agree
// between source, mask and target. Two such rows share one 16-lane step.
inline __m128i Load8(const Pixel565* p, int32_t n)
{
    if (n == 8)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (n >= 4)
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 4)));
    if (n >= 2) {
        uint32_t first, last;
        __builtin_memcpy(&first, p, 4);
        __builtin_memcpy(&last, p + n - 2, 4);
        return _mm_set_epi32(0, 0, static_cast<int>(last), static_cast<int>(first));
    }
    return _mm_cvtsi32_si128(p[0]);
}

inline void Store8(Pixel565* p, int32_t n, __m128i v)
{
    if (n == 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    } else if (n >= 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 4), _mm_unpackhi_epi64(v, v));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    } else if (n >= 2) {
        const uint32_t first = static_cast<uint32_t>(_mm_cvtsi128_si32(v)),
                       last = static_cast<uint32_t>(_mm_extract_epi32(v, 1));
        __builtin_memcpy(p + n - 2, &last, 4);
        __builtin_memcpy(p, &first, 4);
    } else {
        p[0] = static_cast<Pixel565>(_mm_cvtsi128_si32(v));
    }
}

// 9..16 pixels: the first eight and the last eight.
inline __m256i Load9To16(const Pixel565* p, int32_t n)
{
    return _mm256_set_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 8)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

inline void Store9To16(Pixel565* p, int32_t n, __m256i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 8), _mm256_extracti128_si256(v, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
}

// One row through op(s, d, m), which gives 16 result pixels. Long rows run 16
// pixels a step and end with the last 16, computed from the row as it was
// before the loop so that pixels both steps cover get the same value once.
template <typename Op>
inline void RunRow(Pixel565* d, const Pixel565* s, const Pixel565* m, int32_t n, const Op& op)
{
    if (n <= 8) {
        const __m256i r = op(_mm256_castsi128_si256(Load8(s, n)), _mm256_castsi128_si256(Load8(d, n)),
                             _mm256_castsi128_si256(Load8(m, n)));
        Store8(d, n, _mm256_castsi256_si128(r));
        return;
    }
    if (n < 16) {
        Store9To16(d, n, op(Load9To16(s, n), Load9To16(d, n), Load9To16(m, n)));
        return;
    }
    const int32_t last = n - 16;
    const __m256i tail = op(Load(s + last), Load(d + last), Load(m + last));
    for (int32_t i = 0; i < last; i += 16)
        Store(d + i, op(Load(s + i), Load(d + i), Load(m + i)));
    Store(d + last, tail);
}

// A whole area. Areas without a source or mask read the target there, and
// the compiler drops loads the op does not use. Narrow areas (the pencil's
// stamps) go two rows a step. The op comes by reference, as in RunRows32:
// should RunArea stay out of line (MaskSmallArea inlines its callers), an op
// in a vector register would cost it its vzeroupper.
template <typename Op>
inline void RunArea(const RasterArea& a, const Op& op)
{
    const Pixel565* s = a.s ? a.s : a.d;
    const Pixel565* m = a.m ? a.m : a.d;
    const intptr_t dp = a.dPitch, sp = a.s ? a.sPitch : a.dPitch, mp = a.m ? a.mPitch : a.dPitch;
    const int32_t n = a.width;
    int32_t y = 0;
    if (n <= 8) {
        for (; y + 2 <= a.height; y += 2) {
            Pixel565* d0 = a.d + y * dp;
            const Pixel565* s0 = s + y * sp;
            const Pixel565* m0 = m + y * mp;
            const __m256i r = op(_mm256_set_m128i(Load8(s0 + sp, n), Load8(s0, n)),
                                 _mm256_set_m128i(Load8(d0 + dp, n), Load8(d0, n)),
                                 _mm256_set_m128i(Load8(m0 + mp, n), Load8(m0, n)));
            Store8(d0, n, _mm256_castsi256_si128(r));
            Store8(d0 + dp, n, _mm256_extracti128_si256(r, 1));
        }
    }
    for (; y < a.height; ++y)
        RunRow(a.d + y * dp, s + y * sp, m + y * mp, n, op);
}

void CopyKeyedAreaV(const RasterArea& a, Pixel565 key)
{
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    RunArea(a, [k](__m256i sv, __m256i dv, __m256i) { return _mm256_blendv_epi8(sv, dv, _mm256_cmpeq_epi16(sv, k)); });
}

void FillBlendAreaV(const RasterArea& a, Pixel565 c, uint32_t alpha)
{
    const FillBlend16 blend(c, alpha);
    RunArea(a, [blend](__m256i, __m256i dv, __m256i) { return blend(dv); });
}

void BlendAreaV(const RasterArea& a, uint32_t alpha)
{
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(alpha >> 3)),
                  g = _mm256_set1_epi16(static_cast<short>(alpha >> 2));
    RunArea(a, [=](__m256i sv, __m256i dv, __m256i) { return Blend16(sv, dv, rb, g); });
}

void BlendKeyedAreaV(const RasterArea& a, Pixel565 key, uint32_t alpha)
{
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(alpha >> 3)),
                  g = _mm256_set1_epi16(static_cast<short>(alpha >> 2));
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    RunArea(a, [=](__m256i sv, __m256i dv, __m256i) {
        return _mm256_blendv_epi8(Blend16(sv, dv, rb, g), dv, _mm256_cmpeq_epi16(sv, k));
    });
}

void MaskOpaqueAreaV(const RasterArea& a)
{
    RunArea(a, [](__m256i sv, __m256i dv, __m256i mv) { return Mix16(sv, dv, MaskWeight16(mv)); });
}

void MaskBlendAreaV(const RasterArea& a, uint32_t alpha)
{
    // m * A is at most 31 * 251 and fits the 16-bit lanes.
    const __m256i k = _mm256_set1_epi16(static_cast<short>(alpha));
    RunArea(a, [k](__m256i sv, __m256i dv, __m256i mv) {
        return Mix16(sv, dv, _mm256_srli_epi16(_mm256_mullo_epi16(MaskWeight16(mv), k), 8));
    });
}

// The weighted run, two rows of a stamp a step, each 128-bit half one row
// of eight pixels and their k; an odd last row is one 128-bit step.
// WeightedPixels16 gives WeightedPixels8's D + floor((C - D) * k / 32) per
// channel on both halves at once, added to D in place: with x = (C - D) * k,
// floor(x / 32) << 11 is (x << 6) & 0xF800 and floor(x / 32) << 5 is
// x & ~31, and as every channel's result stays in its field the sum is the
// packed result.
//
// Consecutive stamps overlap, so each stamp waits for the pixels of the
// last, and the wait is short only where a load reads exactly what one
// store wrote. So a stamp's eight pixels start at x & ~3 wherever the stamp
// still fits in them (every stamp up to five wide), its weights moved up by
// x & 3 lanes: a stamp one pixel on in the same column of four, or one row
// down, loads the rows just where the last one stored them.
// A colour's three channels, each in every 16-bit lane, as WeightedPixels16
// takes them.
struct ChannelLanes16 {
    explicit ChannelLanes16(Pixel565 color)
        : r(_mm256_set1_epi16(static_cast<int16_t>(color >> 11))),
          g(_mm256_set1_epi16(static_cast<int16_t>((color >> 5) & 63))),
          b(_mm256_set1_epi16(static_cast<int16_t>(color & 31)))
    { }
    __m256i r, g, b;
};

inline __m256i WeightedPixels16(__m256i d, __m256i k, const ChannelLanes16& c)
{
    const __m256i dr = _mm256_srli_epi16(d, 11);
    const __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), _mm256_set1_epi16(63));
    const __m256i db = _mm256_and_si256(d, _mm256_set1_epi16(31));
    const __m256i xr = _mm256_mullo_epi16(_mm256_sub_epi16(c.r, dr), k);
    const __m256i xg = _mm256_mullo_epi16(_mm256_sub_epi16(c.g, dg), k);
    const __m256i xb = _mm256_mullo_epi16(_mm256_sub_epi16(c.b, db), k);
    const __m256i red = _mm256_and_si256(_mm256_slli_epi16(xr, 6), _mm256_set1_epi16(static_cast<int16_t>(0xF800)));
    const __m256i green = _mm256_andnot_si256(_mm256_set1_epi16(31), xg);
    return _mm256_add_epi16(_mm256_add_epi16(d, red), _mm256_add_epi16(green, _mm256_srai_epi16(xb, 5)));
}

// Byte shuffles that move the 16-bit lanes of each half up by o = 0..3
// lanes, zeros coming in (0x80).
struct LaneShifts {
    alignas(32) uint8_t up[4][32];
    constexpr LaneShifts() : up()
    {
        for (int o = 0; o < 4; ++o)
            for (int b = 0; b < 32; ++b)
                up[o][b] = b % 16 >= 2 * o ? static_cast<uint8_t>(b % 16 - 2 * o) : 0x80;
    }
};

// kHeight 0: any height and weight pitch; otherwise that height, at most
// five wide (every stamp fits eight pixels from x & ~3), with rows of eight
// weights, the rows' loop unrolled.
template <int32_t kHeight>
int32_t FillWeightedRunRows(WeightedRun& run)
{
    static constexpr LaneShifts kShifts;
    const ChannelLanes16 colour(run.color);
    const __m256i lanes = _mm256_broadcastsi128_si256(WidthLanes8(run.width));
    const intptr_t pitch = run.pitch, wPitch = kHeight != 0 ? 8 : run.weightPitch;
    const int32_t height = kHeight != 0 ? kHeight : run.height, pairs = height / 2;
    Pixel565* const target = run.target;
    const int32_t width = run.width;
    return WalkWeightedRun(run, [&](const DrawContext::WeightedStamp& s, uint32_t f) {
        const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(f));
        const int32_t o = kHeight != 0 || (s.x & 3) + width <= 8 ? s.x & 3 : 0;
        const __m256i up = _mm256_load_si256(reinterpret_cast<const __m256i*>(kShifts.up[o]));
        Pixel565* d = target + s.y * pitch + (s.x - o);
        const uint8_t* w = s.weights;
        for (int32_t j = 0; j < pairs; ++j, d += 2 * pitch, w += 2 * wPitch) {
            // Rows of eight weights lie one after the other: one load.
            const __m128i w2 = wPitch == 8
                                   ? Load128(w)
                                   : _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w)),
                                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + wPitch)));
            const __m256i k = _mm256_shuffle_epi8(
                _mm256_and_si256(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(w2), factor), 8), lanes),
                up);
            const __m256i r = WeightedPixels16(_mm256_set_m128i(Load128(d + pitch), Load128(d)), k, colour);
            Store128(d, _mm256_castsi256_si128(r));
            Store128(d + pitch, _mm256_extracti128_si256(r, 1));
        }
        if (height % 2 != 0) {
            const __m128i k = _mm_shuffle_epi8(
                Weights8(w, _mm256_castsi256_si128(factor), _mm256_castsi256_si128(lanes)), _mm256_castsi256_si128(up));
            Store128(d, WeightedPixels8(Load128(d), k, _mm256_castsi256_si128(colour.r),
                                        _mm256_castsi256_si128(colour.g), _mm256_castsi256_si128(colour.b)));
        }
    });
}

// The stamps of a pencil's run, kHeight rows each, at most five wide, with
// rows of eight weights: as FillWeightedRunRows, but the rows a stamp shares
// with the last one are taken from registers, not loaded back from where the
// last one just stored them. A stamp in the same column of four as the last,
// or in the next one either way, at the same row or one row down or up, finds
// the pixels of those rows it shares with the last stamp in its results; the
// page holds the same pixels, as every result is stored at once.
template <int32_t kHeight>
int32_t FillWeightedRunKept(WeightedRun& run)
{
    static constexpr WidthLaneShifts kShifts;
    const ChannelLanes16 colour(run.color);
    const auto& shifts = kShifts.up[run.width];
    const intptr_t pitch = run.pitch;
    Pixel565* const target = run.target;
    // The last stamp's rows as stored, from its eight pixels' start.
    __m128i rows[kHeight] = {};
    const Pixel565* last = nullptr;
    return WalkWeightedRun(run, [&](const DrawContext::WeightedStamp& s, uint32_t f) {
        const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(f));
        const int32_t o = s.x & 3;
        const __m256i up = _mm256_load_si256(reinterpret_cast<const __m256i*>(shifts[o]));
        Pixel565* const d = target + s.y * pitch + (s.x - o);
        KeepRows(rows, d, last, pitch);
        last = d;
        for (int32_t j = 0; j + 1 < kHeight; j += 2) {
            const __m256i k = _mm256_shuffle_epi8(
                _mm256_srli_epi16(
                    _mm256_mullo_epi16(_mm256_cvtepu8_epi16(Load128(s.weights + intptr_t{8} * j)), factor), 8),
                up);
            const __m256i r = WeightedPixels16(_mm256_set_m128i(rows[j + 1], rows[j]), k, colour);
            rows[j] = _mm256_castsi256_si128(r);
            rows[j + 1] = _mm256_extracti128_si256(r, 1);
            Store128(d + j * pitch, rows[j]);
            Store128(d + (j + 1) * pitch, rows[j + 1]);
        }
        // The last row alone, by the same formula: the upper half's weights are 0.
        const __m256i k = _mm256_shuffle_epi8(
            _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_cvtepu8_epi16(Load64(s.weights + intptr_t{8} * (kHeight - 1))), factor), 8),
            up);
        rows[kHeight - 1] = _mm256_castsi256_si128(
            WeightedPixels16(_mm256_castsi128_si256(rows[kHeight - 1]), k, colour));
        Store128(d + (kHeight - 1) * pitch, rows[kHeight - 1]);
    });
}

// The pencil's stamps are 3 x 3 and 5 x 5, their weights in rows of eight.
int32_t FillWeightedRunV(WeightedRun& run)
{
    const bool small = run.weightPitch == 8 && run.width <= 5;
    if (small && run.height == 5)
        return FillWeightedRunKept<5>(run);
    if (small && run.height == 3)
        return FillWeightedRunKept<3>(run);
    return FillWeightedRunRows<0>(run);
}

#endif

#endif

// ---- AVX-512 rows -------------------------------------------------------------
//
// The same formulas, 32 pixels a step, every channel in 16-bit lanes of its
// own: the differences times the weights fit them (63 * 62 at most), the
// arithmetic shift is the floor division, and the results are added to D in
// place as in WeightedPixels16 (each channel's result stays in its field,
// so the sum of the shifted parts is the packed pixel). Row ends and short
// rows take masked loads and stores, which touch no pixel outside the mask:
// no overlapping pieces and no scalar ends. Rows of up to eight pixels go
// four to a step, one in each 128-bit quarter; rows of up to sixteen two.

#if defined(QC_AVX512_ROWS)

inline __m512i Splat16(uint32_t v) { return _mm512_set1_epi16(static_cast<short>(v)); }

// The first n lanes (n >= 0), all of them from 32 on.
inline __mmask32 Lanes32(int32_t n)
{
    return n >= 32 ? static_cast<__mmask32>(~0u) : static_cast<__mmask32>((1u << n) - 1);
}

// (A & B) | C, bit by bit.
inline __m512i AndOr(__m512i a, __m512i b, __m512i c) { return _mm512_ternarylogic_epi32(a, b, c, 0xEA); }

struct Channels32 {
    __m512i r, g, b;
    explicit Channels32(__m512i p)
        : r(_mm512_srli_epi16(p, 11)), g(_mm512_and_si512(_mm512_srli_epi16(p, 5), Splat16(63))),
          b(_mm512_and_si512(p, Splat16(31)))
    { }
};

// D + floor((S - D) * w / 32) on every channel, w in 0..31 per lane.
inline __m512i Mix32(__m512i s, __m512i d, __m512i w)
{
    const Channels32 sc(s), dc(d);
    const __m512i xr = _mm512_mullo_epi16(_mm512_sub_epi16(sc.r, dc.r), w);
    const __m512i xg = _mm512_mullo_epi16(_mm512_sub_epi16(sc.g, dc.g), w);
    const __m512i xb = _mm512_mullo_epi16(_mm512_sub_epi16(sc.b, dc.b), w);
    const __m512i red = _mm512_and_si512(_mm512_slli_epi16(xr, 6), Splat16(0xF800));
    const __m512i green = _mm512_andnot_si512(Splat16(31), xg);
    return _mm512_add_epi16(_mm512_add_epi16(d, red), _mm512_add_epi16(green, _mm512_srai_epi16(xb, 5)));
}

// The plain blend: red and blue with weight rb over 32, green with g over
// 64, whose floor(x / 64) << 5 is (x >> 1) & ~31.
inline __m512i Blend32(__m512i s, __m512i d, __m512i rb, __m512i g)
{
    const Channels32 sc(s), dc(d);
    const __m512i xr = _mm512_mullo_epi16(_mm512_sub_epi16(sc.r, dc.r), rb);
    const __m512i xg = _mm512_mullo_epi16(_mm512_sub_epi16(sc.g, dc.g), g);
    const __m512i xb = _mm512_mullo_epi16(_mm512_sub_epi16(sc.b, dc.b), rb);
    const __m512i red = _mm512_and_si512(_mm512_slli_epi16(xr, 6), Splat16(0xF800));
    const __m512i green = _mm512_and_si512(_mm512_srai_epi16(xg, 1), Splat16(0xFFE0));
    return _mm512_add_epi16(_mm512_add_epi16(d, red), _mm512_add_epi16(green, _mm512_srai_epi16(xb, 5)));
}

// The blend of one colour, as FillBlend16: floor((D * (n - k) + S * k) / n)
// per channel, every term non-negative and below 2^12.
struct FillBlend32 {
    __m512i keepRb, addR, addB, keepG, addG;

    FillBlend32(Pixel565 c, uint32_t alpha)
    {
        const uint32_t rb = alpha >> 3, g = alpha >> 2;
        keepRb = Splat16(32 - rb);
        addR = Splat16((c >> 11) * rb);
        addB = Splat16((c & 31) * rb);
        keepG = Splat16(64 - g);
        addG = Splat16(((c >> 5) & 63) * g);
    }

    __m512i operator()(__m512i d) const
    {
        const __m512i r = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 11), keepRb), addR);
        const __m512i g = _mm512_add_epi16(
            _mm512_mullo_epi16(_mm512_and_si512(_mm512_srli_epi16(d, 5), Splat16(63)), keepG), addG);
        const __m512i b = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, Splat16(31)), keepRb), addB);
        // r / 32 << 11, g / 64 << 5, b / 32.
        return AndOr(_mm512_slli_epi16(r, 6), Splat16(0xF800),
                     AndOr(_mm512_srli_epi16(g, 1), Splat16(0x07E0), _mm512_srli_epi16(b, 5)));
    }
};

inline __m512i MaskWeight32(__m512i m) { return _mm512_and_si512(_mm512_srli_epi16(m, 6), Splat16(31)); }

// Opaque fills: aligned 64-byte stores, four a step, masked ends.
void FillRowOpaqueW(Pixel565* d, int32_t n, Pixel565 c)
{
    const __m512i v = Splat16(c);
    const auto head = static_cast<int32_t>(((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63) / sizeof(Pixel565));
    int32_t i = std::min(head, n);
    _mm512_mask_storeu_epi16(d, Lanes32(i), v);
    for (; i + 128 <= n; i += 128) {
        auto* p = reinterpret_cast<__m512i*>(d + i);
        _mm512_store_si512(p, v);
        _mm512_store_si512(p + 1, v);
        _mm512_store_si512(p + 2, v);
        _mm512_store_si512(p + 3, v);
    }
    for (; i + 32 <= n; i += 32)
        _mm512_store_si512(d + i, v);
    _mm512_mask_storeu_epi16(d + i, Lanes32(n - i), v);
}

// Up to four rows of up to eight pixels, one in each 128-bit quarter.
inline __m512i LoadRows8(const Pixel565* p, intptr_t pitch, __mmask8 lanes, int32_t rows)
{
    __m512i v = _mm512_castsi128_si512(_mm_maskz_loadu_epi16(lanes, p));
    if (rows > 1)
        v = _mm512_inserti32x4(v, _mm_maskz_loadu_epi16(lanes, p + pitch), 1);
    if (rows > 2)
        v = _mm512_inserti32x4(v, _mm_maskz_loadu_epi16(lanes, p + 2 * pitch), 2);
    if (rows > 3)
        v = _mm512_inserti32x4(v, _mm_maskz_loadu_epi16(lanes, p + 3 * pitch), 3);
    return v;
}

inline void StoreRows8(Pixel565* p, intptr_t pitch, __mmask8 lanes, int32_t rows, __m512i v)
{
    _mm_mask_storeu_epi16(p, lanes, _mm512_castsi512_si128(v));
    if (rows > 1)
        _mm_mask_storeu_epi16(p + pitch, lanes, _mm512_extracti32x4_epi32(v, 1));
    if (rows > 2)
        _mm_mask_storeu_epi16(p + 2 * pitch, lanes, _mm512_extracti32x4_epi32(v, 2));
    if (rows > 3)
        _mm_mask_storeu_epi16(p + 3 * pitch, lanes, _mm512_extracti32x4_epi32(v, 3));
}

// Up to two rows of up to sixteen pixels, one in each 256-bit half.
inline __m512i LoadRows16(const Pixel565* p, intptr_t pitch, __mmask16 lanes, int32_t rows)
{
    const __m512i v = _mm512_castsi256_si512(_mm256_maskz_loadu_epi16(lanes, p));
    return rows > 1 ? _mm512_inserti64x4(v, _mm256_maskz_loadu_epi16(lanes, p + pitch), 1) : v;
}

inline void StoreRows16(Pixel565* p, intptr_t pitch, __mmask16 lanes, int32_t rows, __m512i v)
{
    _mm256_mask_storeu_epi16(p, lanes, _mm512_castsi512_si256(v));
    if (rows > 1)
        _mm256_mask_storeu_epi16(p + pitch, lanes, _mm512_extracti64x4_epi64(v, 1));
}

// A small area whose source and mask rows lie one after the other (a whole
// stamp image, 5 x 5 for the pencil) in one step, its pixels side by side in
// the lanes as the source's are: the target's rows, up to eight of up to
// eight pixels, are loaded one to a quarter of two registers and gathered by
// one permutation, and scattered back by one for each register.
struct CompactLanes {
    alignas(64) uint16_t gather[9][32];
    alignas(64) uint16_t scatterLow[9][32];
    alignas(64) uint16_t scatterHigh[9][32];
    constexpr CompactLanes() : gather(), scatterLow(), scatterHigh()
    {
        for (int n = 1; n <= 8; ++n)
            for (int lane = 0; lane < 32; ++lane) {
                const int row = lane / n, column = lane % n;
                gather[n][lane] = static_cast<uint16_t>(row < 8 ? (row % 4) * 8 + column + (row >= 4 ? 32 : 0) : 0);
                scatterLow[n][lane] = static_cast<uint16_t>(((lane / 8) * n + lane % 8) % 32);
                scatterHigh[n][lane] = static_cast<uint16_t>(((4 + lane / 8) * n + lane % 8) % 32);
            }
    }
};

// The first n lanes, n = 0..32, without a branch.
inline __mmask32 CompactLanes32(int32_t n) { return static_cast<__mmask32>((uint64_t{1} << n) - 1); }

// The target's rows of a compact area gathered into the image's order,
// op(d, lanes) on them (lanes: the area's pixels), and scattered back.
template <typename Op>
inline void RunCompactRows(Pixel565* d, intptr_t dp, int32_t n, int32_t height, Op op)
{
    static constexpr CompactLanes kLanes;
    const int32_t low = std::min(height, 4);
    const auto lanes = static_cast<__mmask8>(CompactLanes32(n));
    const __m512i dLow = LoadRows8(d, dp, lanes, low);
    const __m512i dHigh = height > 4 ? LoadRows8(d + 4 * dp, dp, lanes, height - 4) : dLow;
    const __m512i r = op(_mm512_permutex2var_epi16(dLow, _mm512_load_si512(kLanes.gather[n]), dHigh),
                         CompactLanes32(n * height));
    StoreRows8(d, dp, lanes, low, _mm512_permutexvar_epi16(_mm512_load_si512(kLanes.scatterLow[n]), r));
    if (height > 4)
        StoreRows8(d + 4 * dp, dp, lanes, height - 4,
                   _mm512_permutexvar_epi16(_mm512_load_si512(kLanes.scatterHigh[n]), r));
}

template <typename Op>
inline void RunCompact(const RasterArea& a, Op op)
{
    RunCompactRows(a.d, a.dPitch, a.width, a.height, [&a, &op](__m512i d, __mmask32 all) {
        return op(a.s ? _mm512_maskz_loadu_epi16(all, a.s) : d, d, a.m ? _mm512_maskz_loadu_epi16(all, a.m) : d);
    });
}

// Every area but the compact ones, row by row, apart from RunArea32 so that
// the stamps' way through it stays short (no frame for these loops' spills).
// The op comes by reference: an op passed in a vector register made gcc
// leave out the vzeroupper at the end, and the C library's and pixman's
// SSE code after it ran up to three times slower.
template <typename Op>
__attribute__((noinline)) void RunRows32(const RasterArea& a, const Op& op)
{
    const Pixel565* s = a.s ? a.s : a.d;
    const Pixel565* m = a.m ? a.m : a.d;
    const intptr_t dp = a.dPitch, sp = a.s ? a.sPitch : a.dPitch, mp = a.m ? a.mPitch : a.dPitch;
    const int32_t n = a.width, height = a.height;
    if (n <= 8) {
        const auto lanes = static_cast<__mmask8>(Lanes32(n));
        for (int32_t y = 0; y < height; y += 4) {
            const int32_t rows = std::min(4, height - y);
            Pixel565* d0 = a.d + y * dp;
            StoreRows8(d0, dp, lanes, rows,
                       op(LoadRows8(s + y * sp, sp, lanes, rows), LoadRows8(d0, dp, lanes, rows),
                          LoadRows8(m + y * mp, mp, lanes, rows)));
        }
        return;
    }
    if (n <= 16) {
        const auto lanes = static_cast<__mmask16>(Lanes32(n));
        for (int32_t y = 0; y < height; y += 2) {
            const int32_t rows = std::min(2, height - y);
            Pixel565* d0 = a.d + y * dp;
            StoreRows16(d0, dp, lanes, rows,
                        op(LoadRows16(s + y * sp, sp, lanes, rows), LoadRows16(d0, dp, lanes, rows),
                           LoadRows16(m + y * mp, mp, lanes, rows)));
        }
        return;
    }
    const __mmask32 end = Lanes32(n % 32);
    const int32_t whole = n - n % 32;
    for (int32_t y = 0; y < height; ++y) {
        Pixel565* d = a.d + y * dp;
        const Pixel565* sy = s + y * sp;
        const Pixel565* my = m + y * mp;
        int32_t i = 0;
        for (; i < whole; i += 32)
            _mm512_storeu_si512(d + i,
                                op(_mm512_loadu_si512(sy + i), _mm512_loadu_si512(d + i), _mm512_loadu_si512(my + i)));
        if (end != 0)
            _mm512_mask_storeu_epi16(d + i, end,
                                     op(_mm512_maskz_loadu_epi16(end, sy + i), _mm512_maskz_loadu_epi16(end, d + i),
                                        _mm512_maskz_loadu_epi16(end, my + i)));
    }
}

// A whole area through op(s, d, m), which gives 32 result pixels. Areas
// without a source or mask read the target there, and the compiler drops
// loads the op does not use.
template <typename Op>
inline void RunArea32(const RasterArea& a, Op op)
{
    const int32_t n = a.width, height = a.height;
    if (n <= 8 && height <= 8 && n * height <= 32 && (!a.s || a.sPitch == n) && (!a.m || a.mPitch == n))
        RunCompact(a, op);
    else
        RunRows32(a, op);
}

// The source where it is not the key; the target is not even read. What
// the compiler makes of the plain loop for AVX-512, instruction for
// instruction; loading the target and storing a blend of both was level
// with it.
void CopyKeyedAreaW(const RasterArea& a, Pixel565 key)
{
    const __m512i k = Splat16(key);
    const __mmask32 end = Lanes32(a.width % 32);
    const int32_t whole = a.width - a.width % 32;
    for (int32_t y = 0; y < a.height; ++y) {
        Pixel565* d = a.d + static_cast<intptr_t>(y) * a.dPitch;
        const Pixel565* s = a.s + static_cast<intptr_t>(y) * a.sPitch;
        int32_t i = 0;
        for (; i < whole; i += 32) {
            const __m512i sv = _mm512_loadu_si512(s + i);
            _mm512_mask_storeu_epi16(d + i, _mm512_cmpneq_epi16_mask(sv, k), sv);
        }
        if (end != 0) {
            const __m512i sv = _mm512_maskz_loadu_epi16(end, s + i);
            _mm512_mask_storeu_epi16(d + i, _mm512_mask_cmpneq_epi16_mask(end, sv, k), sv);
        }
    }
}

void FillBlendAreaW(const RasterArea& a, Pixel565 c, uint32_t alpha)
{
    const FillBlend32 blend(c, alpha);
    RunArea32(a, [blend](__m512i, __m512i dv, __m512i) { return blend(dv); });
}

void BlendAreaW(const RasterArea& a, uint32_t alpha)
{
    const __m512i rb = Splat16(alpha >> 3), g = Splat16(alpha >> 2);
    RunArea32(a, [=](__m512i sv, __m512i dv, __m512i) { return Blend32(sv, dv, rb, g); });
}

void BlendKeyedAreaW(const RasterArea& a, Pixel565 key, uint32_t alpha)
{
    const __m512i rb = Splat16(alpha >> 3), g = Splat16(alpha >> 2), k = Splat16(key);
    RunArea32(a, [=](__m512i sv, __m512i dv, __m512i) {
        return _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(sv, k), Blend32(sv, dv, rb, g), dv);
    });
}

void MaskOpaqueAreaW(const RasterArea& a)
{
    RunArea32(a, [](__m512i sv, __m512i dv, __m512i mv) { return Mix32(sv, dv, MaskWeight32(mv)); });
}

void MaskBlendAreaW(const RasterArea& a, uint32_t alpha)
{
    // m * A is at most 31 * 251 and fits the 16-bit lanes.
    const __m512i k = Splat16(alpha);
    RunArea32(a, [k](__m512i sv, __m512i dv, __m512i mv) {
        return Mix32(sv, dv, _mm512_srli_epi16(_mm512_mullo_epi16(MaskWeight32(mv), k), 8));
    });
}

// One step, opaque or not: k = w * factor >> 8 is w itself for the opaque
// factor 256 (31 * 256 fits the 16-bit lanes), MaskBlendAreaW's k otherwise.
// Each height has its own copy and entry, its rows' loads and stores
// without a test.
template <int32_t Height>
void MaskSmallRowsW(Pixel565* d, int32_t dPitch, const Surface& image, const Surface& mask, uint32_t alpha)
{
    const Pixel565* s = image.pixels.get();
    const Pixel565* m = mask.pixels.get();
    const __m512i factor = Splat16(WeightFactor(alpha));
    RunCompactRows(d, dPitch, image.width, Height, [s, m, factor](__m512i dv, __mmask32 all) {
        const __m512i k = _mm512_srli_epi16(_mm512_mullo_epi16(MaskWeight32(_mm512_maskz_loadu_epi16(all, m)), factor),
                                            8);
        return Mix32(_mm512_maskz_loadu_epi16(all, s), dv, k);
    });
}

#endif

#if defined(QC_AVX512_ROWS)

// The pencil's 5 x 5 stamps as the AVX2 set keeps their rows, the first four
// rows in one step (a 128-bit quarter each) and the fifth in another: one
// row down from the last stamp in the same column of four, the usual step
// of a steep stroke, moves the last stamp's rows up by a quarter; any other
// move takes KeepRows on the rows one by one.
int32_t FillWeightedRunKept5W(WeightedRun& run)
{
    static constexpr WidthLaneShifts kShifts;
    const __m512i colour = Splat16(run.color);
    const auto& shifts = kShifts.up[run.width];
    const intptr_t pitch = run.pitch;
    Pixel565* const target = run.target;
    // The last stamp's rows as stored: 0..3 and 4.
    __m512i top = _mm512_setzero_si512();
    __m128i bottom = _mm_setzero_si128();
    const Pixel565* last = nullptr;
    return WalkWeightedRun(run, [&](const DrawContext::WeightedStamp& s, uint32_t f) {
        const __m512i factor = Splat16(f);
        const int32_t o = s.x & 3;
        const __m512i up = _mm512_load_si512(shifts[o]);
        Pixel565* const d = target + s.y * pitch + (s.x - o);
        if (last != nullptr && d - last == pitch) {
            top = _mm512_alignr_epi64(_mm512_castsi128_si512(bottom), top, 2);
            bottom = Load128(d + 4 * pitch);
        } else if (d != last) {
            __m128i rows[5] = {_mm512_castsi512_si128(top), _mm512_extracti32x4_epi32(top, 1),
                               _mm512_extracti32x4_epi32(top, 2), _mm512_extracti32x4_epi32(top, 3), bottom};
            KeepRows(rows, d, last, pitch);
            top = _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_set_m128i(rows[1], rows[0])),
                                     _mm256_set_m128i(rows[3], rows[2]), 1);
            bottom = rows[4];
        }
        last = d;
        // k = w * factor >> 8, moved up by o lanes, on rows 0..3 and on row 4.
        const __m512i k = _mm512_shuffle_epi8(
            _mm512_srli_epi16(
                _mm512_mullo_epi16(
                    _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.weights))), factor),
                8),
            up);
        top = Mix32(colour, top, k);
        Store128(d, _mm512_castsi512_si128(top));
        Store128(d + pitch, _mm512_extracti32x4_epi32(top, 1));
        Store128(d + 2 * pitch, _mm512_extracti32x4_epi32(top, 2));
        Store128(d + 3 * pitch, _mm512_extracti32x4_epi32(top, 3));
        const __m512i k4 = _mm512_shuffle_epi8(
            _mm512_srli_epi16(
                _mm512_mullo_epi16(_mm512_cvtepu8_epi16(_mm256_zextsi128_si256(Load64(s.weights + 32))), factor), 8),
            up);
        bottom = _mm512_castsi512_si128(Mix32(colour, _mm512_castsi128_si512(bottom), k4));
        Store128(d + 4 * pitch, bottom);
    });
}

// The 5 x 5 stamps as above, the others as the AVX2 set draws them.
int32_t FillWeightedRunW(WeightedRun& run)
{
    if (run.weightPitch == 8 && run.width <= 5 && run.height == 5)
        return FillWeightedRunKept5W(run);
    return Avx2RasterKernelSet().fillWeightedRun(run);
}

#endif

#if defined(QC_AVX512_ROWS)
#define QC_FILL_ROW FillRowOpaqueW
#define QC_AREA(name) name##W
// The pencil's runs but its 5 x 5 stamps' are the AVX2 set's, the very same
// code: the same loop built for AVX-512 gained nothing over the AVX2 build of
// it.
#define QC_WEIGHTED_RUN FillWeightedRunW
#define QC_WEIGHTED_RUN_FROM_FOUR true
#define QC_MASK_SMALL(height) MaskSmallRowsW<height>
#elif defined(__AVX2__)
#define QC_FILL_ROW FillRowOpaqueV
#define QC_AREA(name) name##V
#define QC_WEIGHTED_RUN FillWeightedRunV
#define QC_WEIGHTED_RUN_FROM_FOUR true
#define QC_MASK_SMALL(height) MaskSmallArea
#else
#define QC_FILL_ROW FillRowOpaque
#define QC_AREA(name) name
#define QC_WEIGHTED_RUN FillWeightedRun
#define QC_WEIGHTED_RUN_FROM_FOUR false
#define QC_MASK_SMALL(height) MaskSmallArea
#endif

// ---- Areas --------------------------------------------------------------------
//
// The scalar areas, row by row; the vector sets use them only for opaque fills.

void FillArea(const RasterArea& a, Pixel565 color)
{
    // White and black, the page colours, have two equal bytes: the C library's fill is best.
    if ((color >> 8) == (color & 0xFF)) {
        for (int32_t y = 0; y < a.height; ++y)
            __builtin_memset(a.d + static_cast<intptr_t>(y) * a.dPitch, color & 0xFF,
                             static_cast<size_t>(a.width) * sizeof(Pixel565));
        return;
    }
    for (int32_t y = 0; y < a.height; ++y)
        QC_FILL_ROW(a.d + static_cast<intptr_t>(y) * a.dPitch, a.width, color);
}

#if !defined(__AVX2__)
void CopyKeyedArea(const RasterArea& a, Pixel565 key)
{
    for (int32_t y = 0; y < a.height; ++y)
        CopyRowKeyed(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch, a.width,
                     key);
}

void FillBlendArea(const RasterArea& a, Pixel565 color, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        FillRowBlend(a.d + static_cast<intptr_t>(y) * a.dPitch, a.width, color, alpha);
}

void BlendArea(const RasterArea& a, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        BlendRow(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch, a.width, alpha);
}

void BlendKeyedArea(const RasterArea& a, Pixel565 key, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        BlendRowKeyed(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch, a.width,
                      key, alpha);
}

void MaskOpaqueArea(const RasterArea& a)
{
    for (int32_t y = 0; y < a.height; ++y)
        MaskRowOpaque(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                      a.m + static_cast<intptr_t>(y) * a.mPitch, a.width);
}

void MaskBlendArea(const RasterArea& a, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        MaskRowBlend(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                     a.m + static_cast<intptr_t>(y) * a.mPitch, a.width, alpha);
}

// Each row of a stamp as eight pixels (Weights8, WeightedPixels8); without
// SSE2 the formula pixel by pixel.
int32_t FillWeightedRun(WeightedRun& run)
{
    Pixel565* const target = run.target;
    const intptr_t pitch = run.pitch, wPitch = run.weightPitch;
    const int32_t width = run.width, height = run.height;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(static_cast<int16_t>(run.color >> 11));
    const __m128i cg = _mm_set1_epi16(static_cast<int16_t>((run.color >> 5) & 63));
    const __m128i cb = _mm_set1_epi16(static_cast<int16_t>(run.color & 31));
    const __m128i lanes = WidthLanes8(width);
    return WalkWeightedRun(run, [&](const DrawContext::WeightedStamp& s, uint32_t f) {
        const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(f));
        Pixel565* d = target + s.y * pitch + s.x;
        const uint8_t* w = s.weights;
        for (int32_t j = 0; j < height; ++j, d += pitch, w += wPitch) {
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                             WeightedPixels8(px, Weights8(w, factor, lanes), cr, cg, cb));
        }
    });
#else
    const uint32_t c = Spread(run.color);
    return WalkWeightedRun(run, [&](const DrawContext::WeightedStamp& s, uint32_t factor) {
        Pixel565* d = target + s.y * pitch + s.x;
        const uint8_t* w = s.weights;
        for (int32_t j = 0; j < height; ++j, d += pitch, w += wPitch)
            for (int32_t i = 0; i < width; ++i)
                d[i] = Fold(MixSpread(c, Spread(d[i]), w[i] * factor >> 8));
    });
#endif
}

#endif

// ---- Small masked images ------------------------------------------------------

#if !defined(QC_AVX512_ROWS)
// The sets without a one-step form take the small image as an area.
void MaskSmallArea(Pixel565* d, int32_t dPitch, const Surface& image, const Surface& mask, uint32_t alpha)
{
    const int32_t width = image.width;
    RasterArea a{nullptr, dPitch, image.pixels.get(), width, mask.pixels.get(), width, width, image.height};
    a.d = d; // apart from the braces, where clang-tidy takes d for a pointer only read
    if ((alpha | 3) == 255)
        QC_AREA(MaskOpaqueArea)(a);
    else
        QC_AREA(MaskBlendArea)(a, alpha);
}
#endif

} // namespace

// ---- The table ----------------------------------------------------------------

#define QC_STRINGIFY2(x) #x
#define QC_STRINGIFY(x) QC_STRINGIFY2(x)

const RasterKernels& QC_KERNEL_SET()
{
    static const RasterKernels kernels{
        QC_STRINGIFY(QC_KERNEL_SET),
        FillArea,
        QC_AREA(CopyKeyedArea),
        QC_AREA(FillBlendArea),
        QC_AREA(BlendArea),
        QC_AREA(BlendKeyedArea),
        QC_AREA(MaskOpaqueArea),
        QC_AREA(MaskBlendArea),
        QC_WEIGHTED_RUN,
        QC_WEIGHTED_RUN_FROM_FOUR,
        {nullptr, QC_MASK_SMALL(1), QC_MASK_SMALL(2), QC_MASK_SMALL(3), QC_MASK_SMALL(4), QC_MASK_SMALL(5),
         QC_MASK_SMALL(6), QC_MASK_SMALL(7), QC_MASK_SMALL(8)},
    };
    return kernels;
}
