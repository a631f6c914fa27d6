#include "raster/raster.h"

#include "raster/blend_kernels.h"
#include "raster/raster_kernels.h"

#include <algorithm>
#include <cstring>

// Sections: clipping; DrawContext.

namespace {

// ---- Clipping -----------------------------------------------------------

// A clipped piece of work: width x height pixels from the source at
// (sx, sy) onto the target at (dx, dy). Computed in 64 bits so that no
// coordinate the caller passes can overflow.
struct Area {
    int32_t dx, dy, sx, sy, width, height;
};

// Intersects the destination {x, y, x + w, y + h} with the clip and shifts the source origin by the amounts the left
// and top edges moved. The source rectangle is cut to {0, 0, sourceWidth, sourceHeight} as well so that no pixel
// outside the source is read.
bool ClipArea(int64_t x, int64_t y, const Rect& src, int64_t sourceWidth, int64_t sourceHeight, const Rect& clip,
              Area& out)
{
    int64_t sl = src.left, st = src.top, sr = src.right, sb = src.bottom;
    // Keep the source inside its surface, moving the destination along.
    if (sl < 0) {
        x -= sl;
        sl = 0;
    }
    if (st < 0) {
        y -= st;
        st = 0;
    }
    sr = std::min(sr, sourceWidth);
    sb = std::min(sb, sourceHeight);
    if (sl >= sr || st >= sb)
        return false;
    int64_t l = x, t = y, r = x + (sr - sl), b = y + (sb - st);
    const int64_t cl = std::max<int64_t>(l, clip.left), ct = std::max<int64_t>(t, clip.top);
    const int64_t cr = std::min<int64_t>(r, clip.right), cb = std::min<int64_t>(b, clip.bottom);
    if (cl >= cr || ct >= cb)
        return false;
    out.dx = static_cast<int32_t>(cl);
    out.dy = static_cast<int32_t>(ct);
    out.sx = static_cast<int32_t>(sl + (cl - l));
    out.sy = static_cast<int32_t>(st + (ct - t));
    out.width = static_cast<int32_t>(cr - cl);
    out.height = static_cast<int32_t>(cb - ct);
    return true;
}

// Whole rows of every surface involved lie one after the other: one long row.
void AsOneRow(RasterArea& area)
{
    area.width *= area.height;
    area.height = 1;
}

bool IsOpaque(uint32_t alpha) { return (alpha | 3) == 255; }

// Weights that cannot move a pixel: alpha 0..3 gives A >> 3 = A >> 2 = 0,
// and in masked blends (31 * A) >> 8 is 0 up to alpha 8.
bool BlendIsNoOp(uint32_t alpha) { return alpha < 4; }

bool MaskedBlendIsNoOp(uint32_t alpha) { return !IsOpaque(alpha) && 31 * alpha < 256; }

inline void NoteWritten(Surface& target, const Area& a)
{
    target.noteChanged(Rect{a.dx, a.dy, a.dx + a.width, a.dy + a.height});
}

// NoteWritten of a rectangle that is not empty, in fewer steps.
inline void NoteWritten(Surface& target, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Rect& c = target.changed;
    if (c.empty()) {
        c = Rect{left, top, right, bottom};
        return;
    }
    c = Rect{std::min(c.left, left), std::min(c.top, top), std::max(c.right, right), std::max(c.bottom, bottom)};
}

// D + floor((C - D) * k / 32) on every channel, k = w or (w * A) >> 8.
inline Pixel565 WeightedPixel(uint32_t c, Pixel565 d, uint32_t w, bool opaque, uint32_t alpha)
{
    return Fold(MixSpread(c, Spread(d), opaque ? w : w * alpha >> 8));
}

#if defined(__SSE2__)
// Rows of up to eight pixels, each done as eight (Weights8, WeightedPixels8).
void FillWeightedRows8(Pixel565* d, int32_t pitch, Pixel565 c, const uint8_t* w, int32_t wPitch, int32_t width,
                       int32_t height, uint32_t alpha)
{
    const __m128i cr = _mm_set1_epi16(static_cast<int16_t>(c >> 11));
    const __m128i cg = _mm_set1_epi16(static_cast<int16_t>((c >> 5) & 63));
    const __m128i cb = _mm_set1_epi16(static_cast<int16_t>(c & 31));
    const __m128i lanes = WidthLanes8(width);
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(WeightFactor(alpha)));
    for (int32_t j = 0; j < height; ++j, d += pitch, w += wPitch) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), WeightedPixels8(px, Weights8(w, factor, lanes), cr, cg, cb));
    }
}
#endif

} // namespace

// ---- DrawContext --------------------------------------------------------

DrawContext::DrawContext(Surface& target)
    : target_(target), clip_(Intersect(target.clip, target.bounds())), kernels_(&ActiveRasterKernels())
{ }

void DrawContext::Blit(int32_t x, int32_t y, const Surface& source, const Rect* source_rect)
{
    if (BlendIsNoOp(alpha_))
        return;
    const Rect whole{0, 0, source.width, source.height};
    Area a;
    if (!ClipArea(x, y, source_rect ? *source_rect : whole, source.width, source.height, clip_, a))
        return;
    NoteWritten(target_, a);
    const bool keyed = source.colorKey != -1;
    const Pixel565 key = static_cast<Pixel565>(source.colorKey);
    if (IsOpaque(alpha_) && !keyed) {
        // A blit of a surface onto itself may overlap; any other never does.
        const bool self = &source == &target_;
        auto copy = [self](Pixel565* d, const Pixel565* s, size_t bytes) {
            self ? std::memmove(d, s, bytes) : std::memcpy(d, s, bytes);
        };
        if (a.width == target_.width && a.width == source.width) {
            copy(target_.row(a.dy), source.row(a.sy) + a.sx,
                 static_cast<size_t>(a.width) * a.height * sizeof(Pixel565));
            return;
        }
        for (int32_t j = 0; j < a.height; ++j)
            copy(target_.row(a.dy + j) + a.dx, source.row(a.sy + j) + a.sx, a.width * sizeof(Pixel565));
        return;
    }
    const RasterKernels& k = *kernels_;
    RasterArea area{
        target_.row(a.dy) + a.dx, target_.width, source.row(a.sy) + a.sx, source.width, nullptr, 0, a.width, a.height};
    if (a.width == target_.width && a.width == source.width)
        AsOneRow(area);
    if (IsOpaque(alpha_))
        k.copyKeyed(area, key);
    else if (keyed)
        k.blendKeyed(area, key, alpha_);
    else
        k.blend(area, alpha_);
}

void DrawContext::BlitMasked(int32_t x, int32_t y, const Surface& image, const Surface& mask, const Rect* source_rect)
{
    if (MaskedBlendIsNoOp(alpha_))
        return;
    // A whole small image inside the clip, the usual stamp, goes straight to
    // the kernel in one call. Neither x + width nor y + height is formed, as
    // they could overflow; the clip's edges less the small sizes cannot.
    const int32_t width = image.width, height = image.height;
    if (!source_rect && mask.width == width && mask.height == height && IsSmallMaskedImage(width, height) &&
        x >= clip_.left && y >= clip_.top && x <= clip_.right - width && y <= clip_.bottom - height) {
        NoteWritten(target_, x, y, x + width, y + height);
        kernels_->maskSmall[height](target_.row(y) + x, target_.width, image, mask, alpha_);
        return;
    }
    BlitMaskedClipped(x, y, image, mask, source_rect);
}

// Any image, any source rectangle, clipped. Out of line, so that the small
// stamp's way through BlitMasked stays short.
[[gnu::noinline]] void DrawContext::BlitMaskedClipped(int32_t x, int32_t y, const Surface& image, const Surface& mask,
                                                      const Rect* source_rect)
{
    const Rect whole{0, 0, image.width, image.height};
    // The mask is read at the image's coordinates; reading stays inside both.
    const int32_t width = std::min(image.width, mask.width), height = std::min(image.height, mask.height);
    Area a{x, y, 0, 0, width, height};
    // A whole image inside the clip needs no clipping.
    const bool inside = !source_rect && width == image.width && height == image.height && x >= clip_.left &&
                        y >= clip_.top && int64_t{x} + width <= clip_.right && int64_t{y} + height <= clip_.bottom &&
                        width > 0 && height > 0;
    if (!inside && !ClipArea(x, y, source_rect ? *source_rect : whole, width, height, clip_, a))
        return;
    NoteWritten(target_, a);
    RasterArea area{target_.row(a.dy) + a.dx,
                    target_.width,
                    image.row(a.sy) + a.sx,
                    image.width,
                    mask.row(a.sy) + a.sx,
                    mask.width,
                    a.width,
                    a.height};
    if (a.width == target_.width && a.width == image.width && a.width == mask.width)
        AsOneRow(area);
    if (IsOpaque(alpha_))
        kernels_->maskOpaque(area);
    else
        kernels_->maskBlend(area, alpha_);
}

// Stamps are a few pixels wide: one short scalar loop, no kernel call. Per
// pixel, with w the weight times A / 256 in blend mode:
//   D + floor((C - D) * w / 32) on every channel (MixSpread).
void DrawContext::FillWeighted(int32_t x, int32_t y, Pixel565 color, const uint8_t* weights, int32_t pitch,
                               int32_t width, int32_t height)
{
    if (MaskedBlendIsNoOp(alpha_))
        return;
    Area a{x, y, 0, 0, width, height};
    // A stamp wholly inside the clip, the usual case, needs no clipping.
    const bool inside = x >= clip_.left && y >= clip_.top && int64_t{x} + width <= clip_.right &&
                        int64_t{y} + height <= clip_.bottom && width > 0 && height > 0;
    if (!inside && !ClipArea(x, y, Rect{0, 0, width, height}, width, height, clip_, a))
        return;
    NoteWritten(target_, a);
    Pixel565* d = target_.row(a.dy) + a.dx;
    const uint8_t* w = weights + static_cast<ptrdiff_t>(a.sy) * pitch + a.sx;
    const bool opaque = IsOpaque(alpha_);
#if defined(__SSE2__)
    // Eight weights and eight pixels readable from every row's start.
    if (a.width <= 8 && pitch >= 8 && a.sx == 0 && a.dx + 8 <= target_.width) {
        FillWeightedRows8(d, target_.width, color, w, pitch, a.width, a.height, alpha_);
        return;
    }
    // A stamp cut on the left or lying in a row's last eight pixels: its
    // weights copied into rows of eight placed where the eight pixels are
    // read, the row's last eight at most; the zeros around them leave their
    // pixels as they are.
    if (a.width <= 8 && a.height <= 8 && target_.width >= 8) {
        const int32_t start = std::min(a.dx, target_.width - 8), lead = a.dx - start;
        if (lead + a.width <= 8) {
            uint8_t placed[8 * 8] = {};
            for (int32_t j = 0; j < a.height; ++j)
                std::copy_n(w + static_cast<ptrdiff_t>(j) * pitch, a.width,
                            placed + static_cast<ptrdiff_t>(j) * 8 + lead);
            FillWeightedRows8(d - lead, target_.width, color, placed, 8, lead + a.width, a.height, alpha_);
            return;
        }
    }
#endif
    const uint32_t c = Spread(color);
    for (int32_t j = 0; j < a.height; ++j, d += target_.width, w += pitch)
        for (int32_t i = 0; i < a.width; ++i)
            d[i] = WeightedPixel(c, d[i], w[i], opaque, alpha_);
}

void DrawContext::FillWeightedRun(Pixel565 color, const WeightedStamp* stamps, int32_t count, int32_t pitch,
                                  int32_t width, int32_t height, StampPath path)
{
    const uint32_t alpha = alpha_;
    const WeightedStamp* const end = stamps + count;
    if (width > 0 && width <= 8 && height > 0 && pitch >= 8) {
        // The kernel takes the stamps wholly inside the clip whose eight
        // lanes stay in their rows, the usual case, and stops at any other,
        // which takes FillWeighted; then it goes on after it.
        const int32_t lastEight = target_.width - 8;
        const int32_t lastX = std::min(clip_.right - width,
                                       width <= 5 && kernels_->weightedRunFromFour ? (lastEight & ~3) + 3 : lastEight),
                      lastY = clip_.bottom - height;
        WeightedRun run{.target = target_.row(0),
                        .pitch = target_.width,
                        .color = color,
                        .stamps = stamps,
                        .count = count,
                        .weightPitch = pitch,
                        .width = width,
                        .height = height,
                        .corners = Rect{clip_.left, clip_.top, lastX + 1, lastY + 1},
                        .minX = INT32_MAX,
                        .minY = INT32_MAX,
                        .maxX = INT32_MIN,
                        .maxY = INT32_MIN,
                        .inside = false};
        const RasterKernels& kernels = *kernels_;
        // The stamps from..to the kernel's way, each outside the corners clipped.
        const auto walk = [&](const WeightedStamp* from, const WeightedStamp* to) {
            run.stamps = from;
            run.count = static_cast<int32_t>(to - from);
            for (int32_t done; (done = kernels.fillWeightedRun(run)) < run.count;) {
                const WeightedStamp& s = run.stamps[done];
                alpha_ = s.alpha & 0xFF;
                FillWeighted(s.x, s.y, color, s.weights, pitch, width, height);
                run.stamps += done + 1;
                run.count -= done + 1;
            }
        };
        if (path == StampPath::Straight) {
            // Along a line the stamps in the corners follow one another, and
            // any two of them bound those between: the kernel draws them
            // without a test each, from the first that draws to the last,
            // which span the rectangle they changed. The stamps before and
            // after them take the usual way.
            const Rect& c = run.corners;
            const auto in = [&c](const WeightedStamp& s) {
                return s.x >= c.left && s.y >= c.top && s.x < c.right && s.y < c.bottom;
            };
            const WeightedStamp* last = end;
            while (last != stamps && !in(last[-1]))
                --last;
            const WeightedStamp* first = stamps;
            while (first != last && !in(*first))
                ++first;
            walk(stamps, first);
            const WeightedStamp* from = first;
            const WeightedStamp* to = last;
            while (from != to && MaskedBlendIsNoOp(from->alpha & 0xFF))
                ++from;
            while (to != from && MaskedBlendIsNoOp(to[-1].alpha & 0xFF))
                --to;
            if (from != to) {
                run.stamps = from;
                run.count = static_cast<int32_t>(to - from);
                run.inside = true;
                kernels.fillWeightedRun(run);
                run.inside = false;
                target_.noteChanged(Rect{std::min(from->x, to[-1].x), std::min(from->y, to[-1].y),
                                         std::max(from->x, to[-1].x) + width, std::max(from->y, to[-1].y) + height});
            }
            walk(last, end);
        } else {
            walk(stamps, end);
        }
        if (run.minX <= run.maxX)
            target_.noteChanged(Rect{run.minX, run.minY, run.maxX + width, run.maxY + height});
        alpha_ = alpha;
        return;
    }
    for (const WeightedStamp* s = stamps; s != end; ++s) {
        alpha_ = s->alpha & 0xFF;
        FillWeighted(s->x, s->y, color, s->weights, pitch, width, height);
    }
    alpha_ = alpha;
}

void DrawContext::FillRect(const Rect& rect, Pixel565 color)
{
    if (BlendIsNoOp(alpha_))
        return;
    const int64_t l = std::max<int64_t>(rect.left, clip_.left), t = std::max<int64_t>(rect.top, clip_.top);
    const int64_t r = std::min<int64_t>(rect.right, clip_.right), b = std::min<int64_t>(rect.bottom, clip_.bottom);
    if (l >= r || t >= b)
        return;
    const int32_t x = static_cast<int32_t>(l), w = static_cast<int32_t>(r - l);
    target_.noteChanged(Rect{x, static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b)});
    const RasterKernels& k = *kernels_;
    RasterArea area{target_.row(static_cast<int32_t>(t)) + x,
                    target_.width,
                    nullptr,
                    0,
                    nullptr,
                    0,
                    w,
                    static_cast<int32_t>(b - t)};
    if (w == target_.width)
        AsOneRow(area);
    if (IsOpaque(alpha_))
        k.fill(area, color);
    else
        k.fillBlend(area, color, alpha_);
}

void DrawContext::DrawRect(const Rect& rect, Pixel565 color)
{
    // Corners belong to the rows; the columns run between them. Computed in
    // 64 bits and narrowed after clipping against the target.
    const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    auto line = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        const auto narrow = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        FillRect(Rect{narrow(x0), narrow(y0), narrow(x1), narrow(y1)}, color);
    };
    line(l, t, r, t + 1);
    if (b - t - 2 > 0) {
        line(l, t + 1, l + 1, b - 1);
        line(r - 1, t + 1, r, b - 1);
    }
    line(l, b - 1, r, b);
}
