// One set of raster loops, compiled once per instruction set: the build
// defines QC_KERNEL_SET to the name of the function that hands out the table
// (PlainRasterKernelSet, Avx2RasterKernelSet). With AVX2 every area runs
// through the 16-pixel vector forms below, short rows and row ends included;
// otherwise the scalar loops of blend_kernels.h do all the work (the
// compiler vectorises them for the baseline instruction set).
//
// Sections: weighted runs; AVX2 rows; areas; the table.

#include "raster/raster_kernels.h"

#include "raster/blend_kernels.h"

#include <algorithm>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#ifndef QC_KERNEL_SET
#error "QC_KERNEL_SET names the kernel set this file builds"
#endif

namespace {

// ---- Weighted runs ------------------------------------------------------------
//
// Every set walks a run the same way (WeightedRun); draw(stamp, factor)
// puts one stamp on the target, k = w * factor >> 8 (WeightFactor).
template <typename Draw>
inline int32_t WalkWeightedRun(WeightedRun& run, Draw draw)
{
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

// ---- AVX2 rows ----------------------------------------------------------------
//
// The same formulas as the scalar pixel helpers, 16 pixels per step.
// Spreading: unpacking a pixel with itself gives p | p << 16 in a 32-bit
// lane, and packing the lanes back restores the order, so one and with
// 0x07E0F81F spreads eight pixels. Folding: the low halves (red, blue) and
// the high halves (green) are packed separately and or-ed.

#if defined(__AVX2__)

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
inline void RunRow(Pixel565* d, const Pixel565* s, const Pixel565* m, int32_t n, Op op)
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
// stamps) go two rows a step.
template <typename Op>
inline void RunArea(const RasterArea& a, Op op)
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
inline __m256i WeightedPixels16(__m256i d, __m256i k, __m256i cr, __m256i cg, __m256i cb)
{
    const __m256i dr = _mm256_srli_epi16(d, 11);
    const __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), _mm256_set1_epi16(63));
    const __m256i db = _mm256_and_si256(d, _mm256_set1_epi16(31));
    const __m256i xr = _mm256_mullo_epi16(_mm256_sub_epi16(cr, dr), k);
    const __m256i xg = _mm256_mullo_epi16(_mm256_sub_epi16(cg, dg), k);
    const __m256i xb = _mm256_mullo_epi16(_mm256_sub_epi16(cb, db), k);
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

inline __m128i Load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

inline void Store128(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

int32_t FillWeightedRunV(WeightedRun& run)
{
    static constexpr LaneShifts kShifts;
    const __m256i cr = _mm256_set1_epi16(static_cast<int16_t>(run.color >> 11));
    const __m256i cg = _mm256_set1_epi16(static_cast<int16_t>((run.color >> 5) & 63));
    const __m256i cb = _mm256_set1_epi16(static_cast<int16_t>(run.color & 31));
    const __m256i lanes = _mm256_broadcastsi128_si256(WidthLanes8(run.width));
    const intptr_t pitch = run.pitch, wPitch = run.weightPitch;
    const int32_t height = run.height, pairs = run.height / 2;
    Pixel565* const target = run.target;
    const int32_t width = run.width;
    return WalkWeightedRun(run, [&](const DrawContext::WeightedStamp& s, uint32_t f) {
        const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(f));
        const int32_t o = (s.x & 3) + width <= 8 ? s.x & 3 : 0;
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
            const __m256i r = WeightedPixels16(_mm256_set_m128i(Load128(d + pitch), Load128(d)), k, cr, cg, cb);
            Store128(d, _mm256_castsi256_si128(r));
            Store128(d + pitch, _mm256_extracti128_si256(r, 1));
        }
        if (height % 2 != 0) {
            const __m128i k = _mm_shuffle_epi8(
                Weights8(w, _mm256_castsi256_si128(factor), _mm256_castsi256_si128(lanes)), _mm256_castsi256_si128(up));
            Store128(d, WeightedPixels8(Load128(d), k, _mm256_castsi256_si128(cr), _mm256_castsi256_si128(cg),
                                        _mm256_castsi256_si128(cb)));
        }
    });
}

#define QC_FILL_ROW FillRowOpaqueV
#define QC_AREA(name) name##V
#else
#define QC_FILL_ROW FillRowOpaque
#define QC_AREA(name) name
#endif

// ---- Areas --------------------------------------------------------------------
//
// The scalar areas, row by row; the AVX2 set uses them only for opaque fills.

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

} // namespace

// ---- The table ----------------------------------------------------------------

#define QC_STRINGIFY2(x) #x
#define QC_STRINGIFY(x) QC_STRINGIFY2(x)

const RasterKernels& QC_KERNEL_SET()
{
    static const RasterKernels kernels{
        QC_STRINGIFY(QC_KERNEL_SET), FillArea,
        QC_AREA(CopyKeyedArea),      QC_AREA(FillBlendArea),
        QC_AREA(BlendArea),          QC_AREA(BlendKeyedArea),
        QC_AREA(MaskOpaqueArea),     QC_AREA(MaskBlendArea),
        QC_AREA(FillWeightedRun),
    };
    return kernels;
}
