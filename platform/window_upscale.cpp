#include "platform/window_upscale.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

WindowUpscale::WindowUpscale(uint32_t redShift, uint32_t greenShift, uint32_t blueShift, uint32_t fixedBits)
    : redShift_(redShift), greenShift_(greenShift), blueShift_(blueShift), fixedBits_(fixedBits)
{ }

namespace {

#if defined(__SSE2__)
// The pshufd control that gives lanes 4q..4q+3 of a run of Scale copies of
// each of four pixels: lane l takes pixel ((4q + l) / Scale) mod 4.
template <int32_t Scale, int32_t Q>
constexpr int Spread4()
{
    int control = 0;
    for (int lane = 0; lane < 4; ++lane)
        control |= (((4 * Q + lane) / Scale) % 4) << (2 * lane);
    return control;
}

// Four window pixels, each written Scale times: Scale stores of four.
template <int32_t Scale, int32_t... Q>
inline void StoreRepeated(uint32_t* out, __m128i v, std::integer_sequence<int32_t, Q...>)
{
    (_mm_storeu_si128(reinterpret_cast<__m128i*>(out + ptrdiff_t{4} * Q), _mm_shuffle_epi32(v, (Spread4<Scale, Q>()))),
     ...);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QC_UPSCALE_AVX2 1
#include <immintrin.h>

bool HasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// The 0xAARRGGBB widening sixteen pixels a step where the CPU has AVX2;
// the pixels up to the returned count are done. The unpacks work within
// each 128-bit half, so the four groups of four pixels are stored from
// their halves.
template <int32_t Scale>
__attribute__((target("avx2"))) int32_t WidenXrgbAvx2(const Pixel565* src, uint32_t* out, int32_t n, uint32_t fixed)
{
    const __m256i m63 = _mm256_set1_epi16(63), m31 = _mm256_set1_epi16(31);
    const __m256i m33 = _mm256_set1_epi16(33), m65 = _mm256_set1_epi16(65);
    const __m256i fixedHigh = _mm256_set1_epi16(static_cast<int16_t>(fixed >> 16));
    int32_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i r8 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 11), m33), 2);
        const __m256i g8 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 5), m63), m65),
                                             4);
        const __m256i b8 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, m31), m33), 2);
        const __m256i gb = _mm256_or_si256(_mm256_slli_epi16(g8, 8), b8);
        const __m256i xr = _mm256_or_si256(r8, fixedHigh);
        const __m256i low = _mm256_unpacklo_epi16(gb, xr), high = _mm256_unpackhi_epi16(gb, xr);
        const __m128i groups[4] = {_mm256_castsi256_si128(low), _mm256_castsi256_si128(high),
                                   _mm256_extracti128_si256(low, 1), _mm256_extracti128_si256(high, 1)};
        for (int32_t g = 0; g < 4; ++g)
            StoreRepeated<Scale>(out + static_cast<ptrdiff_t>(x + 4 * g) * Scale, groups[g],
                                 std::make_integer_sequence<int32_t, Scale>());
    }
    return x;
}
#endif

} // namespace

// One display row makes the first of its Scale window rows, each pixel
// written Scale times; the other Scale - 1 rows are copies of that one, read
// back from the cache.
template <int32_t Scale>
void WindowUpscale::drawScaled(const Surface& source, const Rect& r, uint8_t* origin, int32_t pitch) const
{
    const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(r.width()) * Scale;
    // Copied out, so that the stores cannot be taken to change them.
    const uint32_t rs = redShift_, gs = greenShift_, bs = blueShift_, fixed = fixedBits_;
#if defined(__SSE2__)
    // Eight pixels a step: each channel widened in 16-bit lanes (top bits
    // repeated), moved to its place in 32-bit lanes by the format's shifts.
    const __m128i zero = _mm_setzero_si128(), m63 = _mm_set1_epi16(63), m31 = _mm_set1_epi16(31);
    const __m128i m33 = _mm_set1_epi16(33), m65 = _mm_set1_epi16(65);
    const __m128i fixedBits = _mm_set1_epi32(static_cast<int32_t>(fixed));
    const __m128i rShift = _mm_cvtsi32_si128(static_cast<int32_t>(rs));
    const __m128i gShift = _mm_cvtsi32_si128(static_cast<int32_t>(gs));
    const __m128i bShift = _mm_cvtsi32_si128(static_cast<int32_t>(bs));
    // The usual X11 layout, 0x00RRGGBB with alpha or padding above.
    const bool xrgb = rs == 16 && gs == 8 && bs == 0 && (fixed & 0xFFFFFF) == 0;
    const __m128i fixedHigh = _mm_set1_epi16(static_cast<int16_t>(fixed >> 16));
#endif
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const Pixel565* __restrict src = source.row(y) + r.left;
        uint8_t* first = origin + static_cast<ptrdiff_t>(y) * Scale * pitch;
        auto* __restrict out = reinterpret_cast<uint32_t*>(first) + static_cast<ptrdiff_t>(r.left) * Scale;
        const int32_t n = r.width();
        int32_t x = 0;
#if defined(QC_UPSCALE_AVX2)
        if (xrgb && HasAvx2())
            x = WidenXrgbAvx2<Scale>(src, out, n, fixed);
#endif
#if defined(__SSE2__)
        for (; x + 8 <= n; x += 8) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            const __m128i red = _mm_srli_epi16(p, 11);
            const __m128i green = _mm_and_si128(_mm_srli_epi16(p, 5), m63);
            const __m128i blue = _mm_and_si128(p, m31);
            // v * 33 is v << 5 | v for 5 bits, v * 65 is v << 6 | v for 6.
            const __m128i r8 = _mm_srli_epi16(_mm_mullo_epi16(red, m33), 2);
            const __m128i g8 = _mm_srli_epi16(_mm_mullo_epi16(green, m65), 4);
            const __m128i b8 = _mm_srli_epi16(_mm_mullo_epi16(blue, m33), 2);
            __m128i low, high;
            if (xrgb) {
                // Green and blue make the low halves, red and the fixed bits the high.
                const __m128i gb = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
                const __m128i xr = _mm_or_si128(r8, fixedHigh);
                low = _mm_unpacklo_epi16(gb, xr);
                high = _mm_unpackhi_epi16(gb, xr);
            } else {
                const auto place = [&](__m128i (*unpack)(__m128i, __m128i)) {
                    return _mm_or_si128(
                        _mm_or_si128(_mm_sll_epi32(unpack(r8, zero), rShift), _mm_sll_epi32(unpack(g8, zero), gShift)),
                        _mm_or_si128(_mm_sll_epi32(unpack(b8, zero), bShift), fixedBits));
                };
                low = place(_mm_unpacklo_epi16);
                high = place(_mm_unpackhi_epi16);
            }
            StoreRepeated<Scale>(out + static_cast<ptrdiff_t>(x) * Scale, low,
                                 std::make_integer_sequence<int32_t, Scale>());
            StoreRepeated<Scale>(out + static_cast<ptrdiff_t>(x + 4) * Scale, high,
                                 std::make_integer_sequence<int32_t, Scale>());
        }
#endif
        for (; x < n; ++x) {
            const uint32_t p = src[x];
            const uint32_t red = p >> 11, green = p >> 5 & 0x3F, blue = p & 0x1F;
            const uint32_t v = (red << 3 | red >> 2) << rs | (green << 2 | green >> 4) << gs |
                               (blue << 3 | blue >> 2) << bs | fixed;
            for (int32_t k = 0; k < Scale; ++k)
                out[x * Scale + k] = v;
        }
        for (int32_t k = 1; k < Scale; ++k)
            std::memcpy(first + static_cast<ptrdiff_t>(k) * pitch + sizeof(uint32_t) * r.left * Scale,
                        reinterpret_cast<const uint8_t*>(out), rowBytes);
    }
}

void WindowUpscale::draw(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                         int32_t height, int32_t left, int32_t top, int32_t scale) const
{
    const Rect r = Intersect(area, source.bounds());
    if (r.empty())
        return;
    const bool inside = left + r.left * scale >= 0 && top + r.top * scale >= 0 && left + r.right * scale <= width &&
                        top + r.bottom * scale <= height;
    if (!inside || scale < 1 || scale > kFastestScale) {
        drawGeneral(source, r, pixels, pitch, width, height, left, top, scale);
        return;
    }
    // The window pixel of display pixel (0, 0); only pixels inside are touched.
    uint8_t* origin = static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(top) * pitch +
                      static_cast<ptrdiff_t>(left) * static_cast<ptrdiff_t>(sizeof(uint32_t));
    switch (scale) {
    case 1: drawScaled<1>(source, r, origin, pitch); break;
    case 2: drawScaled<2>(source, r, origin, pitch); break;
    case 3: drawScaled<3>(source, r, origin, pitch); break;
    case 4: drawScaled<4>(source, r, origin, pitch); break;
    default: drawScaled<5>(source, r, origin, pitch); break;
    }
}

void WindowUpscale::drawGeneral(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                                int32_t height, int32_t left, int32_t top, int32_t scale) const
{
    const Rect r = Intersect(area, source.bounds());
    if (r.empty() || scale < 1)
        return;
    const int32_t x0 = std::max(left + r.left * scale, 0), x1 = std::min(left + r.right * scale, width);
    const int32_t y0 = std::max(top + r.top * scale, 0), y1 = std::min(top + r.bottom * scale, height);
    for (int32_t wy = y0; wy < y1; ++wy) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(wy) * pitch);
        const Pixel565* src = source.row((wy - top) / scale);
        for (int32_t wx = x0; wx < x1; ++wx)
            out[wx] = widen(src[(wx - left) / scale]);
    }
}

namespace {

// out = the average of rows a and b, each channel rounded up (as
// WindowUpscale::average).
#if defined(QC_UPSCALE_AVX2)
__attribute__((target("avx2"))) int32_t AverageRowsAvx2(const uint32_t* a, const uint32_t* b, uint32_t* out, int32_t n)
{
    int32_t x = 0;
    for (; x + 8 <= n; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_avg_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x)),
                                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x))));
    return x;
}
#endif

void AverageRows(const uint32_t* __restrict a, const uint32_t* __restrict b, uint32_t* __restrict out, int32_t n)
{
    int32_t x = 0;
#if defined(QC_UPSCALE_AVX2)
    if (HasAvx2())
        x = AverageRowsAvx2(a, b, out, n);
#endif
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x))));
#endif
    for (; x < n; ++x)
        out[x] = WindowUpscale::average(a[x], b[x]);
}

#if defined(QC_UPSCALE_AVX2)
// A line of window pixels from a widened display row, eight a step (and,
// when blend is not null, the blended row between the previous line and
// this one): the
// eight come from at most eight display pixels from base on (a block is at
// least one pixel wide, and a blended pixel's right neighbour is the next
// block's), picked by two permutations, left and right, and averaged (the
// same pixel twice gives itself).
__attribute__((target("avx2"))) void ExpandLineAvx2(const uint32_t* wide, uint32_t* line, const int32_t* bases,
                                                    const int32_t* picks, int32_t steps, const uint32_t* previous,
                                                    uint32_t* blend)
{
    for (int32_t c = 0; c < steps; ++c) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wide + bases[c]));
        const __m256i left = _mm256_permutevar8x32_epi32(
            v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + ptrdiff_t{16} * c)));
        const __m256i right = _mm256_permutevar8x32_epi32(
            v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picks + ptrdiff_t{16} * c + 8)));
        const __m256i pixels = _mm256_avg_epu8(left, right);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + ptrdiff_t{8} * c), pixels);
        if (blend)
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(blend + ptrdiff_t{8} * c),
                _mm256_avg_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(previous + ptrdiff_t{8} * c)),
                                pixels));
    }
}
#endif

} // namespace

// Each display row that the rectangle's window rows need (the rectangle's,
// and the one beside it where a blended row mixes the two) is widened once
// and spread into a line of window pixels: window pixel x is the average of
// display pixels left(x) and right(x), the same pixel for a block's, the two
// neighbours for a blended one. A block's rows are copies of its line, and
// a blended row between two blocks the average of their lines.
void WindowUpscale::drawFitted(const Surface& source, const Rect& area, void* pixels, int32_t pitch, int32_t width,
                               int32_t height, const WindowPlacement& p) const
{
    if (!p.blended()) {
        draw(source, area, pixels, pitch, width, height, p.left, p.top, p.scale);
        return;
    }
    const Rect r = Intersect(area, source.bounds());
    if (r.empty())
        return;
    const bool inside = source.width == p.displayWidth && source.height == p.displayHeight && p.left >= 0 &&
                        p.top >= 0 && p.left + p.width() <= width && p.top + p.height() <= height && source.width >= 8;
    if (!inside) {
        drawFittedGeneral(source, r, pixels, pitch, width, height, p);
        return;
    }
    const ScaleAxis columns = p.columns(), rows = p.rows();
    const int32_t x0 = columns.begin(r.left), x1 = columns.end(r.right);
    const int32_t y0 = rows.begin(r.top), y1 = rows.end(r.bottom);
    // For each step of eight window pixels: the first display pixel it
    // reads and the left and right picks from there.
    const int32_t lanes = 8;
    const int32_t steps = (p.width() + lanes - 1) / lanes, scale = p.scale;
#if defined(QC_UPSCALE_AVX2)
    const bool avx2 = HasAvx2();
#endif
    std::vector<int32_t> bases(static_cast<size_t>(steps)), picks(static_cast<size_t>(steps * lanes) * 2, 0);
    // Window pixel x belongs to display pixel `at`; the next block begins
    // at nextStart.
    int32_t at = 0, blockEnd = scale, nextStart = columns.end(1);
    for (int32_t c = 0; c < steps; ++c) {
        int32_t base = 0;
        for (int32_t k = 0; k < lanes && lanes * c + k < p.width(); ++k) {
            const int32_t x = lanes * c + k;
            while (x >= nextStart) {
                ++at;
                blockEnd = nextStart + scale;
                nextStart = columns.end(at + 1);
            }
            if (k == 0)
                base = std::min(at, source.width - lanes);
            const bool blended = x >= blockEnd;
            const size_t pick = static_cast<size_t>(c) * 2 * static_cast<size_t>(lanes) + static_cast<size_t>(k);
            picks[pick] = at - base;
            picks[pick + static_cast<size_t>(lanes)] = at + (blended ? 1 : 0) - base;
        }
        bases[static_cast<size_t>(c)] = base;
    }
    const int32_t ra = std::max(0, r.top - 1), rb = std::min(source.height, r.bottom + 1);
    // Each row widened by the loop of scale 1 into a row of its own, two
    // rows ahead of its spreading: spread right after its own widening, a
    // row would wait for those stores to reach the cache.
    constexpr int32_t kAhead = 2;
    std::vector<uint32_t> widened(static_cast<size_t>(source.width) * (kAhead + 1));
    const auto widenedRow = [&](int32_t y) {
        return widened.data() + static_cast<ptrdiff_t>(y % (kAhead + 1)) * source.width;
    };
    const auto widenRow = [&](int32_t y) {
        if (y < rb)
            drawScaled<1>(source, Rect{0, y, source.width, y + 1}, reinterpret_cast<uint8_t*>(widenedRow(y)), 0);
    };
    for (int32_t y = ra; y < ra + kAhead; ++y)
        widenRow(y);
    std::vector<uint32_t> lines(static_cast<size_t>(p.width()) * 2);
    // Exactly p.width() window pixels of display row y into out, and into
    // blend (when not null) the average of previous and out.
    const auto spread = [&](int32_t y, uint32_t* out, const uint32_t* previous, uint32_t* blend) {
        const uint32_t* wide = widenedRow(y);
        int32_t c = 0;
#if defined(QC_UPSCALE_AVX2)
        if (avx2) {
            c = p.width() / 8;
            ExpandLineAvx2(wide, out, bases.data(), picks.data(), c, previous, blend);
        }
#endif
        for (; c < steps; ++c) {
            const uint32_t* from = wide + bases[static_cast<size_t>(c)];
            const int32_t* pick = picks.data() + static_cast<ptrdiff_t>(2) * lanes * c;
            for (int32_t k = 0; k < lanes && lanes * c + k < p.width(); ++k) {
                const int32_t x = lanes * c + k;
                out[x] = average(from[pick[k]], from[pick[lanes + k]]);
                if (blend)
                    blend[x] = average(previous[x], out[x]);
            }
        }
    };
    // The window row y from column x0 on.
    const auto windowRow = [&](int32_t y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(p.top + y) * pitch) +
               p.left + x0;
    };
    const size_t rowBytes = sizeof(uint32_t) * static_cast<size_t>(x1 - x0);
    const bool wholeRows = x0 == 0 && x1 == p.width();
    // Where the lines of this display row and the one before are: in the
    // window itself when a row of the block is drawn whole, else aside.
    const uint32_t* previous = nullptr;
    for (int32_t y = ra; y < rb; ++y) {
        const int32_t first = rows.start(y);
        const bool inWindow = wholeRows && first >= y0 && first < y1;
        uint32_t* line = inWindow ? windowRow(first) : lines.data() + (y % 2) * static_cast<ptrdiff_t>(p.width());
        const bool blendBefore = previous && first - rows.start(y - 1) > scale && first - 1 >= y0 && first - 1 < y1;
        // Whole rows take the blended row in the same pass; a line in the
        // window begins at x0, which is 0 then.
        spread(y, line, previous, wholeRows && blendBefore ? windowRow(first - 1) : nullptr);
        widenRow(y + kAhead);
        if (!wholeRows && blendBefore)
            AverageRows(previous + x0, line + x0, windowRow(first - 1), x1 - x0);
        for (int32_t k = inWindow ? 1 : 0; k < scale; ++k)
            if (first + k >= y0 && first + k < y1)
                std::memcpy(windowRow(first + k), line + x0, rowBytes);
        previous = line;
    }
}

void WindowUpscale::drawFittedGeneral(const Surface& source, const Rect& area, void* pixels, int32_t pitch,
                                      int32_t width, int32_t height, const WindowPlacement& p) const
{
    if (!p.blended()) {
        drawGeneral(source, area, pixels, pitch, width, height, p.left, p.top, p.scale);
        return;
    }
    const Rect r = Intersect(area, source.bounds());
    if (r.empty() || source.width != p.displayWidth || source.height != p.displayHeight)
        return;
    const ScaleAxis columns = p.columns(), rows = p.rows();
    const int32_t x0 = std::max(p.left + columns.begin(r.left), 0);
    const int32_t x1 = std::min(p.left + columns.end(r.right), width);
    const int32_t y0 = std::max(p.top + rows.begin(r.top), 0), y1 = std::min(p.top + rows.end(r.bottom), height);
    for (int32_t wy = y0; wy < y1; ++wy) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(wy) * pitch);
        bool betweenRows = false;
        const int32_t sy = rows.at(wy - p.top, betweenRows);
        for (int32_t wx = x0; wx < x1; ++wx) {
            bool betweenColumns = false;
            const int32_t sx = columns.at(wx - p.left, betweenColumns);
            // A blended column's pixel of one display row, then the rows blended.
            const auto ofRow = [&](int32_t y) {
                const Pixel565* src = source.row(y);
                return betweenColumns ? average(widen(src[sx]), widen(src[sx + 1])) : widen(src[sx]);
            };
            out[wx] = betweenRows ? average(ofRow(sy), ofRow(sy + 1)) : ofRow(sy);
        }
    }
}
