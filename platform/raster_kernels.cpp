// One set of raster loops, compiled once per instruction set: the build
// defines QC_KERNEL_SET to the name of the function that hands out the table
// (PlainRasterKernelSet, Avx2RasterKernelSet). With AVX2 the rows run 16
// pixels at a time through the vector forms below and finish with the scalar
// loops of blend_kernels.h; otherwise the scalar loops do all the work.
//
// Sections: AVX2 rows; areas; the table.

#include "platform/raster_kernels.h"

#include "platform/blend_kernels.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#ifndef QC_KERNEL_SET
#error "QC_KERNEL_SET names the kernel set this file builds"
#endif

namespace {

// ---- AVX2 rows ----------------------------------------------------------------
//
// The same formulas as the scalar pixel helpers, 16 pixels per step.
// Spreading: unpacking a pixel with itself gives p | p << 16 in a 32-bit
// lane, and packing the lanes back restores the order, so one and with
// 0x07E0F81F spreads eight pixels. Folding: the low halves (red, blue) and
// the high halves (green) are packed separately and or-ed.

#if defined(__AVX2__)

inline __m256i Load(const Pixel565* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void Store(Pixel565* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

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
    const __m256i sg = _mm256_and_si256(_mm256_srli_epi16(s, 5), six), dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), six);
    const __m256i green =
        _mm256_add_epi16(dg, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sg, dg), g), 6));
    return _mm256_or_si256(_mm256_packus_epi32(lo, hi), _mm256_slli_epi16(green, 5));
}

inline __m256i MaskWeight16(__m256i m)
{
    return _mm256_and_si256(_mm256_srli_epi16(m, 6), _mm256_set1_epi16(31));
}

void CopyRowKeyedV(Pixel565* __restrict d, const Pixel565* __restrict s, int32_t n, Pixel565 key)
{
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i sv = Load(s + i);
        Store(d + i, _mm256_blendv_epi8(sv, Load(d + i), _mm256_cmpeq_epi16(sv, k)));
    }
    CopyRowKeyed(d + i, s + i, n - i, key);
}

void FillRowBlendV(Pixel565* d, int32_t n, Pixel565 c, uint32_t alpha)
{
    const __m256i sv = _mm256_set1_epi16(static_cast<short>(c));
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(alpha >> 3)), g = _mm256_set1_epi16(static_cast<short>(alpha >> 2));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16)
        Store(d + i, Blend16(sv, Load(d + i), rb, g));
    FillRowBlend(d + i, n - i, c, alpha);
}

void BlendRowV(Pixel565* __restrict d, const Pixel565* __restrict s, int32_t n, uint32_t alpha)
{
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(alpha >> 3)), g = _mm256_set1_epi16(static_cast<short>(alpha >> 2));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16)
        Store(d + i, Blend16(Load(s + i), Load(d + i), rb, g));
    BlendRow(d + i, s + i, n - i, alpha);
}

void BlendRowKeyedV(Pixel565* __restrict d, const Pixel565* __restrict s, int32_t n, Pixel565 key, uint32_t alpha)
{
    const __m256i rb = _mm256_set1_epi32(static_cast<int>(alpha >> 3)), g = _mm256_set1_epi16(static_cast<short>(alpha >> 2));
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i sv = Load(s + i), dv = Load(d + i);
        Store(d + i, _mm256_blendv_epi8(Blend16(sv, dv, rb, g), dv, _mm256_cmpeq_epi16(sv, k)));
    }
    BlendRowKeyed(d + i, s + i, n - i, key, alpha);
}

void MaskRowOpaqueV(Pixel565* __restrict d, const Pixel565* __restrict s, const Pixel565* __restrict m, int32_t n)
{
    int32_t i = 0;
    for (; i + 16 <= n; i += 16)
        Store(d + i, Mix16(Load(s + i), Load(d + i), MaskWeight16(Load(m + i))));
    MaskRowOpaque(d + i, s + i, m + i, n - i);
}

void MaskRowBlendV(Pixel565* __restrict d, const Pixel565* __restrict s, const Pixel565* __restrict m, int32_t n,
                   uint32_t alpha)
{
    // m * A is at most 31 * 251 and fits the 16-bit lanes.
    const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i w = _mm256_srli_epi16(_mm256_mullo_epi16(MaskWeight16(Load(m + i)), a), 8);
        Store(d + i, Mix16(Load(s + i), Load(d + i), w));
    }
    MaskRowBlend(d + i, s + i, m + i, n - i, alpha);
}

#define QC_ROW(name) name##V
#else
#define QC_ROW(name) name
#endif

// ---- Areas --------------------------------------------------------------------

void FillArea(const RasterArea& a, Pixel565 color)
{
    for (int32_t y = 0; y < a.height; ++y)
        FillRowOpaque(a.d + static_cast<intptr_t>(y) * a.dPitch, a.width, color);
}

void CopyKeyedArea(const RasterArea& a, Pixel565 key)
{
    for (int32_t y = 0; y < a.height; ++y)
        QC_ROW(CopyRowKeyed)(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                             a.width, key);
}

void FillBlendArea(const RasterArea& a, Pixel565 color, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        QC_ROW(FillRowBlend)(a.d + static_cast<intptr_t>(y) * a.dPitch, a.width, color, alpha);
}

void BlendArea(const RasterArea& a, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        QC_ROW(BlendRow)(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                         a.width, alpha);
}

void BlendKeyedArea(const RasterArea& a, Pixel565 key, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        QC_ROW(BlendRowKeyed)(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                              a.width, key, alpha);
}

void MaskOpaqueArea(const RasterArea& a)
{
    for (int32_t y = 0; y < a.height; ++y)
        QC_ROW(MaskRowOpaque)(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                              a.m + static_cast<intptr_t>(y) * a.mPitch, a.width);
}

void MaskBlendArea(const RasterArea& a, uint32_t alpha)
{
    for (int32_t y = 0; y < a.height; ++y)
        QC_ROW(MaskRowBlend)(a.d + static_cast<intptr_t>(y) * a.dPitch, a.s + static_cast<intptr_t>(y) * a.sPitch,
                             a.m + static_cast<intptr_t>(y) * a.mPitch, a.width, alpha);
}

} // namespace

// ---- The table ----------------------------------------------------------------

#define QC_STRINGIFY2(x) #x
#define QC_STRINGIFY(x) QC_STRINGIFY2(x)

const RasterKernels& QC_KERNEL_SET()
{
    static const RasterKernels kernels{
        QC_STRINGIFY(QC_KERNEL_SET), FillArea, CopyKeyedArea, FillBlendArea, BlendArea, BlendKeyedArea,
        MaskOpaqueArea, MaskBlendArea,
    };
    return kernels;
}
