#include "document/pencil_engine.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

struct PenSize {
    int32_t baseAlpha;
    int32_t alphaJitter;
};

constexpr PenSize kPenSizeTable[PencilEngine::kPenSizes] = {
    {25, 35},
    {25, 35},
    {15, 30},
    {15, 25},
};

// The paper texture repeats every 30 pixels on the page, in both directions.
constexpr int32_t kTexturePeriod = 30;

// The last point's x while there is none. A stylus point reported at x = -1
// (dragged off the left edge) therefore starts no segment either.
constexpr int32_t kNoPoint = -1;

// The texture offset of a page coordinate. Points left of or above the page
// (a script, a stylus dragged off the display) take the remainder that the
// period continues with.
inline int32_t TextureOffset(int32_t v)
{
    return v >= 0 ? v % kTexturePeriod : (v % kTexturePeriod + kTexturePeriod) % kTexturePeriod;
}

// The stamp's weights are kept in rows of at least eight, so that a row is
// one vector step.
constexpr int32_t WeightPitch(int32_t width) { return width < 8 ? 8 : width; }

// Calls stampAt for every point of the segment: one per step along the
// longer axis, the end of the range excluded. Slopes are single precision,
// and the multiply and the add are separate statements so that no compiler
// fuses them: the points must be those of the original device, bit for bit.
template <typename StampAt>
void ForEachSegmentPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, StampAt&& stampAt)
{
    if (x0 == x1 && y0 == y1)
        return;
    if (x0 == x1) {
        if (y0 > y1)
            std::swap(y0, y1);
        for (int32_t y = y0; y < y1; ++y)
            stampAt(x0, y);
        return;
    }
    if (y0 == y1) {
        if (x0 > x1)
            std::swap(x0, x1);
        for (int32_t x = x0; x < x1; ++x)
            stampAt(x, y0);
        return;
    }
    const int32_t dx = x1 - x0;
    const int32_t dy = y1 - y0;
    if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
        for (int32_t i = x0; i < x1; ++i) {
            const float rise = static_cast<float>(i - x0) * slope;
            const float y = rise + static_cast<float>(y0);
            stampAt(i, static_cast<int32_t>(y));
        }
        return;
    }
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    const float inv = 1.0f / slope;
    for (int32_t i = y0; i < y1; ++i) {
        const float run = static_cast<float>(i - y0) * inv;
        const float x = run + static_cast<float>(x0);
        stampAt(static_cast<int32_t>(x), i);
    }
}

} // namespace

PencilEngine::PencilEngine() = default;

bool PencilEngine::attach(const Images& images)
{
    detach();
    images_ = images;
    bool made = true;
    for (int32_t s = 0; s < kPenSizes; ++s) {
        const Surface* shape = images.stampShapes[s];
        if (!shape)
            continue;
        const int32_t w = shape->width;
        Pen& pen = pens_[s];
        pen.colour = CreateSurface(w, w);
        pen.texture = CreateSurface(w, w);
        pen.shaped = CreateSurface(w, w);
        pen.weights.reset(new (std::nothrow)
                              uint8_t[static_cast<size_t>(kTexturePeriod * kTexturePeriod * w) * WeightPitch(w)]);
        pen.grain.reset(new (std::nothrow) uint8_t[static_cast<size_t>(kTexturePeriod * kTexturePeriod)]);
        made = made && pen.colour && pen.texture && pen.shaped && pen.weights && pen.grain;
    }
    if (const Surface* shape = images.eraserShape) {
        eraserStamp_ = CreateSurface(shape->width, shape->height);
        made = made && eraserStamp_;
    }
    return made;
}

void PencilEngine::detach()
{
    images_ = Images();
    for (Pen& pen : pens_)
        pen = Pen();
    eraserStamp_.reset();
    eraserFill_ = -1;
}

// ---------------------------------------------------------------------------
// Strokes

void PencilEngine::notePoint(int32_t x, int32_t y)
{
    lastX_ = x;
    lastY_ = y;
}

Rect PencilEngine::beginStroke(Surface& page, const StrokeTool& tool, int32_t x, int32_t y)
{
    stroking_ = true;
    lastGrain_ = -1;
    touched_ = Rect();
    laid_ = Rect();
    stamp(page, tool, x, y);
    return laid_;
}

Rect PencilEngine::moveTo(Surface& page, const StrokeTool& tool, int32_t x, int32_t y)
{
    laid_ = Rect();
    if (!stroking_)
        return laid_;
    if (lastX_ != kNoPoint)
        drawSegment(page, tool, lastX_, lastY_, x, y);
    lastX_ = x;
    lastY_ = y;
    return laid_;
}

void PencilEngine::endStroke()
{
    stroking_ = false;
    lastX_ = kNoPoint;
}

// ---------------------------------------------------------------------------
// Stamps

void PencilEngine::stamp(Surface& page, const StrokeTool& tool, int32_t x, int32_t y)
{
    if (tool.eraser) {
        if (readyEraser(tool.colour))
            erase(page, x, y);
    } else if (Pen* pen = readyPen(tool)) {
        DrawContext onPage(page);
        stampPencil(onPage, tool, *pen, x, y);
    }
}

// The pen and its images are looked up once for the whole segment, not once
// per stamp.
void PencilEngine::drawSegment(Surface& page, const StrokeTool& tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (tool.eraser) {
        if (readyEraser(tool.colour))
            ForEachSegmentPoint(x0, y0, x1, y1, [&](int32_t x, int32_t y) { erase(page, x, y); });
    } else if (Pen* pen = readyPen(tool)) {
        DrawContext onPage(page);
        if (stepwise_)
            ForEachSegmentPoint(x0, y0, x1, y1, [&](int32_t x, int32_t y) { stampPencil(onPage, tool, *pen, x, y); });
        else
            drawPencilSegment(onPage, tool, *pen, x0, y0, x1, y1);
    }
}

// The one-pass stamps of a segment, gathered into runs for FillWeightedRun.
// The jitter is drawn stamp by stamp in the segment's order, as one stamp at
// a time would draw it.
void PencilEngine::drawPencilSegment(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x0, int32_t y0,
                                     int32_t x1, int32_t y1)
{
    // The table's divisors spelled out, so that no stamp waits for a division.
    const PenSize& size = kPenSizeTable[tool.penSize];
    switch (size.alphaJitter) {
    case 35: drawPencilPoints(onPage, tool, pen, x0, y0, x1, y1, [](int r) { return r % 35; }); break;
    case 30: drawPencilPoints(onPage, tool, pen, x0, y0, x1, y1, [](int r) { return r % 30; }); break;
    case 25: drawPencilPoints(onPage, tool, pen, x0, y0, x1, y1, [](int r) { return r % 25; }); break;
    default:
        drawPencilPoints(onPage, tool, pen, x0, y0, x1, y1, [&size](int r) { return r % size.alphaJitter; });
        break;
    }
}

template <typename JitterOf>
void PencilEngine::drawPencilPoints(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x0, int32_t y0,
                                    int32_t x1, int32_t y1, JitterOf jitterOf)
{
    constexpr int32_t kRun = 64;
    DrawContext::WeightedStamp run[kRun];
    int32_t n = 0;
    const int32_t w = pen.colour->width;
    const int32_t pitch = WeightPitch(w);
    const ptrdiff_t offsetSize = static_cast<ptrdiff_t>(w) * pitch;
    const uint8_t* weights = pen.weights.get();
    const uint8_t* grain = pen.grain.get();
    const Pixel565 colour = static_cast<Pixel565>(pen.fill);
    const JitterSource jitter = jitter_;
    // stampAlpha, its pen size's part taken once.
    const int32_t base = kPenSizeTable[tool.penSize].baseAlpha;
    const int32_t weight = tool.pressure + 1;
    const Surface& page = onPage.target();
    // The union of the stamps' rectangles clipped to the page, as touch
    // keeps it: the stamps wholly on the page, the usual case, as the range
    // of their corners, the others clipped one by one.
    Rect laid = laid_;
    int32_t minLeft = INT32_MAX, minTop = INT32_MAX, maxLeft = INT32_MIN, maxTop = INT32_MIN;
    ForEachSegmentPoint(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
        const int32_t a = (base + jitterOf(jitter ? jitter() : random_.next())) * weight;
        const int32_t left = x - w / 2;
        const int32_t top = y - w / 2;
        const int32_t offset = TextureOffset(y) * kTexturePeriod + TextureOffset(x);
        tallyGrain(grain[offset]);
        run[n++] = DrawContext::WeightedStamp{left, top, weights + offset * offsetSize,
                                              static_cast<uint32_t>(a >= 254 ? 254 : a)};
        if (n == kRun) {
            onPage.FillWeightedRun(colour, run, n, pitch, w, w);
            n = 0;
        }
        if (left >= 0 && top >= 0 && left + w <= page.width && top + w <= page.height) {
            minLeft = std::min(minLeft, left);
            minTop = std::min(minTop, top);
            maxLeft = std::max(maxLeft, left);
            maxTop = std::max(maxTop, top);
            return;
        }
        const Rect r{std::max(left, 0), std::max(top, 0), std::min(left + w, page.width),
                     std::min(top + w, page.height)};
        if (!r.empty())
            laid = Union(laid, r);
    });
    if (n > 0)
        onPage.FillWeightedRun(colour, run, n, pitch, w, w);
    if (minLeft != INT32_MAX)
        laid = Union(laid, Rect{minLeft, minTop, maxLeft + w, maxTop + w});
    laid_ = laid;
    touched_ = Union(touched_, laid);
}

int32_t PencilEngine::stampAlpha(const StrokeTool& tool, int32_t r)
{
    const PenSize& size = kPenSizeTable[tool.penSize];
    // The table's divisors spelled out, so that no stamp waits for a division.
    int32_t jitter = 0;
    switch (size.alphaJitter) {
    case 35: jitter = r % 35; break;
    case 30: jitter = r % 30; break;
    case 25: jitter = r % 25; break;
    default: jitter = r % size.alphaJitter; break;
    }
    const int32_t a = (size.baseAlpha + jitter) * (tool.pressure + 1);
    return a >= 254 ? 254 : a;
}

PencilEngine::Pen* PencilEngine::readyPen(const StrokeTool& tool)
{
    if (tool.penSize < 0 || tool.penSize >= kPenSizes || tool.paper < 0 || tool.paper >= kPaperCount)
        return nullptr;
    Pen& pen = pens_[tool.penSize];
    if (!pen.colour || !pen.texture || !pen.shaped || !pen.weights || !pen.grain ||
        !images_.stampShapes[tool.penSize] || !images_.paperTextures[tool.paper])
        return nullptr;
    if (pen.weightsPaper != tool.paper)
        makeWeights(tool, pen);
    // The stamp keeps its colour between strokes; it is filled again only
    // when the colour changes.
    const Pixel565 colour = ToRgb565(tool.colour);
    if (pen.fill != colour) {
        DrawContext(*pen.colour).FillRect(Rect{0, 0, pen.colour->width, pen.colour->height}, colour);
        pen.fill = colour;
    }
    return &pen;
}

bool PencilEngine::readyEraser(RgbColor colour)
{
    if (!eraserStamp_ || !images_.eraserShape)
        return false;
    const Pixel565 fill = ToRgb565(colour);
    if (eraserFill_ != fill) {
        DrawContext(*eraserStamp_).FillRect(Rect{0, 0, eraserStamp_->width, eraserStamp_->height}, fill);
        eraserFill_ = fill;
    }
    return true;
}

void PencilEngine::composeWeights(const StrokeTool& tool, Pen& pen, int32_t tx, int32_t ty)
{
    const int32_t w = pen.colour->width;
    const Rect whole{0, 0, w, w};
    const Rect piece{tx, ty, tx + w, ty + w};
    DrawContext onTexture(*pen.texture);
    onTexture.FillRect(whole, 0);
    onTexture.Blit(0, 0, *images_.paperTextures[tool.paper], &piece);

    // The piece faded towards black by the stamp's mask: the stamp's weights.
    DrawContext onShape(*pen.shaped);
    onShape.FillRect(whole, 0);
    onShape.BlitMasked(0, 0, *pen.texture, *images_.stampShapes[tool.penSize]);
}

// The weights depend only on the paper and the texture offset (the point
// modulo the period): all offsets are composed once when the paper changes,
// so that a stamp is one pass over the page.
void PencilEngine::makeWeights(const StrokeTool& tool, Pen& pen)
{
    const int32_t w = pen.colour->width;
    uint8_t* out = pen.weights.get();
    for (int32_t ty = 0; ty < kTexturePeriod; ++ty)
        for (int32_t tx = 0; tx < kTexturePeriod; ++tx) {
            composeWeights(tool, pen, tx, ty);
            int32_t sum = 0;
            for (int32_t j = 0; j < w; ++j, out += WeightPitch(w))
                for (int32_t i = 0; i < WeightPitch(w); ++i) {
                    out[i] = i < w ? MaskWeightOf(pen.shaped->row(j)[i]) : 0;
                    sum += out[i];
                }
            pen.grain[(ty * kTexturePeriod) + tx] = static_cast<uint8_t>(sum * 255 / (31 * w * w));
        }
    pen.weightsPaper = tool.paper;
}

void PencilEngine::stampPencil(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x, int32_t y)
{
    const int32_t w = pen.colour->width;
    const int32_t a = stampAlpha(tool, jitter_ ? jitter_() : random_.next());

    // The texture piece under the stamp, anchored to the page. Points left of
    // or above the page (a script, a stylus dragged off the display) take the
    // remainder that the period continues with, so the piece always lies in
    // the texture.
    const int32_t tx = TextureOffset(x);
    const int32_t ty = TextureOffset(y);
    tallyGrain(pen.grain[(ty * kTexturePeriod) + tx]);

    // a never reaches 252, so this blends: each page pixel moves towards the
    // pencil colour by ((m * a) >> 8) / 32, m being the weight of the piece
    // under the shape.
    onPage.SetGlobalAlpha(static_cast<uint32_t>(a));
    if (stepwise_) {
        composeWeights(tool, pen, tx, ty);
        onPage.BlitMasked(x - w / 2, y - w / 2, *pen.colour, *pen.shaped);
    } else {
        const uint8_t* weights = pen.weights.get() +
                                 static_cast<ptrdiff_t>(ty * kTexturePeriod + tx) * w * WeightPitch(w);
        onPage.FillWeighted(x - w / 2, y - w / 2, static_cast<Pixel565>(pen.fill), weights, WeightPitch(w), w, w);
    }
    touch(onPage.target(), x - w / 2, y - w / 2, w, w);
}

void PencilEngine::erase(Surface& page, int32_t x, int32_t y)
{
    ++grain_.stamps;
    DrawContext onPage(page);
    // The 2 x 2 block with (x, y) at its bottom-right becomes exactly the
    // canvas colour; the soft dot around it moves towards it.
    const Rect core{0, 0, 2, 2};
    onPage.Blit(x - 1, y - 1, *eraserStamp_, &core);
    onPage.BlitMasked(x - 2, y - 2, *eraserStamp_, *images_.eraserShape);
    touch(page, x - 2, y - 2, std::max(images_.eraserShape->width, 3), std::max(images_.eraserShape->height, 3));
}

void PencilEngine::touch(const Surface& page, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const Rect r{std::max(left, 0), std::max(top, 0), std::min(left + width, page.width),
                 std::min(top + height, page.height)};
    if (r.empty())
        return;
    touched_ = Union(touched_, r);
    laid_ = Union(laid_, r);
}
