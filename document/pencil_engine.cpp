#include "document/pencil_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "document/segment_steps.h"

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

// Calls stampAt for every point of the segment (SegmentSteps), in order.
template <typename StampAt>
void ForEachSegmentPoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, StampAt&& stampAt)
{
    const SegmentSteps steps(x0, y0, x1, y1);
    for (int32_t k = 0; k < steps.count(); ++k)
        stampAt(steps.x(k), steps.y(k));
}

// The texture offset of v, the coordinate having moved by delta to it from
// one whose offset was offset: a step of one either way or none is stepped,
// any other move takes the remainder afresh.
inline int32_t StepTextureOffset(int32_t offset, int32_t delta, int32_t v)
{
    if (static_cast<uint32_t>(delta + 1) > 2u) [[unlikely]]
        return TextureOffset(v);
    offset += delta;
    offset = offset == kTexturePeriod ? 0 : offset;
    return offset < 0 ? kTexturePeriod - 1 : offset;
}

// The jitter of each stamp, r % divisor of the stamp's number: from a copy of
// the engine's generator kept in registers for the segment, whose numbers
// are never negative (the remainder is the unsigned one, kDivisor 0 taking
// divisor), or from the tests' source.
template <uint32_t kDivisor>
struct GeneratorJitter {
    JitterRandom numbers;
    uint32_t divisor;
    int32_t operator()()
    {
        const auto r = static_cast<uint32_t>(numbers.next());
        return static_cast<int32_t>(r % (kDivisor != 0 ? kDivisor : divisor));
    }
};

struct SourceJitter {
    int (*source)();
    int32_t divisor;
    int32_t operator()() { return source() % divisor; }
};

// Where a point of a segment lies along it, 0 at its start to 1 at its end,
// measured along the longer axis as ForEachSegmentPoint steps (which may
// walk the segment backwards).
class SegmentFraction {
public:
    SegmentFraction(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const int32_t dx = x1 - x0, dy = y1 - y0;
        alongX_ = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy);
        start_ = alongX_ ? x0 : y0;
        const int32_t length = alongX_ ? dx : dy;
        scale_ = length == 0 ? 0.0f : 1.0f / static_cast<float>(length);
    }
    float operator()(int32_t x, int32_t y) const { return static_cast<float>((alongX_ ? x : y) - start_) * scale_; }

private:
    bool alongX_ = true;
    int32_t start_ = 0;
    float scale_ = 0.0f;
};

// The live pressure p (0 to 1) scales each stamp's alpha between a light
// touch and the toolbar's pressure, the top of the range:
//     strength = chosen x (kPressureFloor + (1 - kPressureFloor) x p^kPressureGamma)
// The floor keeps a child's lightest touch a mark (three tenths of the
// chosen alpha at p = 0), and the exponent below 1 lifts the light end,
// where a small hand presses most (p = 0.1 gives 0.42, p = 0.5 0.72).
constexpr float kPressureFloor = 0.3f;
constexpr float kPressureGamma = 0.75f;

// The side of the lead: a pencil leaning past 45 degrees touches the page
// with a patch of its lead, an ellipse that reaches along the direction it
// leans from one pen width (at 45 degrees) to kSideReach pen widths (lying
// flat) to either side of the point, and up to half a pen width across it.
// The patch is laid as stamps one pixel apart, each at kSideStrength / 256
// of the point's alpha, fading towards the patch's rim, with the paper's
// grain brought out (the weights squared) and without the point's jitter
// (which would stripe the patch): a wider, lighter, more grainy mark, as a
// real pencil shades.
constexpr float kSideLeanFrom = 45.0f;
constexpr float kSideReach = 2.0f;
constexpr int32_t kSideStrength = 96;

class SidePatch {
public:
    struct Stamp {
        int32_t dx, dy;
        int32_t strength; // of the point's alpha, in 1/256
    };

    SidePatch(const PencilContact& contact, int32_t w)
    {
        if (!contact.side())
            return;
        const float width = static_cast<float>(w);
        const int32_t reach = static_cast<int32_t>(std::lround(width * (1.0f + (kSideReach - 1.0f) * contact.lean)));
        const int32_t across = static_cast<int32_t>(std::lround(width * 0.5f * contact.lean));
        for (int32_t k = -reach; k <= reach; ++k)
            for (int32_t j = -across; j <= across; ++j) {
                const float u = static_cast<float>(k) / static_cast<float>(reach);
                const float v = static_cast<float>(j) / static_cast<float>(across + 1);
                const float rim = u * u + v * v;
                if (rim > 1.0f || count_ == kMost)
                    continue;
                const float fx = static_cast<float>(k) * contact.alongX - static_cast<float>(j) * contact.alongY;
                const float fy = static_cast<float>(k) * contact.alongY + static_cast<float>(j) * contact.alongX;
                stamps_[count_++] = Stamp{static_cast<int32_t>(std::lround(fx)), static_cast<int32_t>(std::lround(fy)),
                                          static_cast<int32_t>(std::lround(kSideStrength * (1.0f - 0.6f * rim)))};
            }
    }

    bool empty() const { return count_ == 0; }
    const Stamp* begin() const { return stamps_.data(); }
    const Stamp* end() const { return stamps_.data() + count_; }

private:
    // The largest pen (5 pixels) lying flat: 21 along, 7 across.
    static constexpr int32_t kMost = 21 * 7;
    std::array<Stamp, kMost> stamps_{};
    int32_t count_ = 0;
};

// A weight of the side of the lead at the texture point (u, v): squared (and
// back to 0..31), so the paper's light grains fade more than its dark ones,
// and thinned by a fixed grain of the lead's own, the same at a point of the
// page whichever stamp covers it, so that it shows through the overlapping
// stamps.
uint8_t SideWeight(uint8_t weight, int32_t u, int32_t v)
{
    uint32_t h = static_cast<uint32_t>(u * 31 + v) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const uint32_t grain = 4 + (h & 7); // 4..11 of 11
    return static_cast<uint8_t>((static_cast<uint32_t>(weight) * weight * grain + 31 * 11 / 2) / (31 * 11));
}

// The pressure at the fraction t of a segment from one contact to the next.
// A device that reported none at one end gives the other end's.
float PressureAlong(float from, float to, float t)
{
    if (from < 0.0f)
        return to;
    if (to < 0.0f)
        return from;
    return from + (to - from) * t;
}

} // namespace

PencilEngine::PencilEngine() = default;

PencilEngine::Contact PencilEngine::contactOf(float pressure, float tiltX, float tiltY)
{
    Contact contact;
    contact.pressure = std::isfinite(pressure) && pressure >= 0.0f ? std::min(pressure, 1.0f) : -1.0f;
    if (!std::isfinite(tiltX) || !std::isfinite(tiltY))
        return contact;
    // The pencil's direction from its tilts in the two planes: its shadow on
    // the page is (tan tiltX, tan tiltY), its angle from the vertical the
    // arc tangent of that length.
    constexpr float kRadians = 3.14159265f / 180.0f;
    const float sx = std::tan(std::clamp(tiltX, -89.0f, 89.0f) * kRadians);
    const float sy = std::tan(std::clamp(tiltY, -89.0f, 89.0f) * kRadians);
    const float shadow = std::sqrt(sx * sx + sy * sy);
    const float fromVertical = std::atan(shadow) / kRadians;
    if (fromVertical < kSideLeanFrom || shadow <= 0.0f)
        return contact;
    contact.lean = std::min((fromVertical - kSideLeanFrom) / (89.0f - kSideLeanFrom), 1.0f);
    // Exactly 45 degrees leans a little already.
    contact.lean = std::max(contact.lean, 1.0f / 64.0f);
    contact.alongX = sx / shadow;
    contact.alongY = sy / shadow;
    return contact;
}

int32_t PencilEngine::strengthOf(float pressure)
{
    if (!(pressure >= 0.0f))
        return 256;
    const float p = std::min(pressure, 1.0f);
    const float strength = kPressureFloor + (1.0f - kPressureFloor) * std::pow(p, kPressureGamma);
    return std::clamp(static_cast<int32_t>(std::lround(strength * 256.0f)), 0, 256);
}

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
        const size_t weightCount = static_cast<size_t>(kTexturePeriod * kTexturePeriod * w) * WeightPitch(w);
        pen.weights.reset(new (std::nothrow) uint8_t[weightCount]);
        pen.sideWeights.reset(new (std::nothrow) uint8_t[weightCount]);
        pen.grain.reset(new (std::nothrow) uint8_t[static_cast<size_t>(kTexturePeriod * kTexturePeriod)]);
        made = made && pen.colour && pen.texture && pen.shaped && pen.weights && pen.sideWeights && pen.grain;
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

Rect PencilEngine::beginStroke(Surface& page, const StrokeTool& tool, int32_t x, int32_t y, const Contact& contact)
{
    stroking_ = true;
    lastGrain_ = -1;
    touched_ = Rect();
    laid_ = Rect();
    lastContact_ = contact;
    stamp(page, tool, x, y, contact);
    return laid_;
}

Rect PencilEngine::moveTo(Surface& page, const StrokeTool& tool, int32_t x, int32_t y, const Contact& contact)
{
    laid_ = Rect();
    if (!stroking_)
        return laid_;
    if (lastX_ != kNoPoint)
        drawSegment(page, tool, lastX_, lastY_, x, y, lastContact_, contact);
    lastX_ = x;
    lastY_ = y;
    lastContact_ = contact;
    return laid_;
}

void PencilEngine::endStroke()
{
    stroking_ = false;
    lastX_ = kNoPoint;
}

// ---------------------------------------------------------------------------
// Stamps

void PencilEngine::stamp(Surface& page, const StrokeTool& tool, int32_t x, int32_t y, const Contact& contact)
{
    if (tool.eraser) {
        if (readyEraser(tool.colour))
            erase(page, x, y);
    } else if (Pen* pen = readyPen(tool)) {
        DrawContext onPage(page);
        stampPencil(onPage, tool, *pen, x, y, contact.pressure, contact);
    }
}

// The pen and its images are looked up once for the whole segment, not once
// per stamp.
void PencilEngine::drawSegment(Surface& page, const StrokeTool& tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                               const Contact& from, const Contact& to)
{
    if (tool.eraser) {
        if (readyEraser(tool.colour))
            ForEachSegmentPoint(x0, y0, x1, y1, [&](int32_t x, int32_t y) { erase(page, x, y); });
    } else if (Pen* pen = readyPen(tool)) {
        DrawContext onPage(page);
        if (stepwise_) {
            const SegmentFraction fraction(x0, y0, x1, y1);
            ForEachSegmentPoint(x0, y0, x1, y1, [&](int32_t x, int32_t y) {
                stampPencil(onPage, tool, *pen, x, y, PressureAlong(from.pressure, to.pressure, fraction(x, y)), to);
            });
        } else {
            drawPencilSegment(onPage, tool, *pen, x0, y0, x1, y1, from, to);
        }
    }
}

// The one-pass stamps of a segment, gathered into runs for FillWeightedRun.
// The jitter is drawn stamp by stamp in the segment's order, as one stamp at
// a time would draw it.
void PencilEngine::drawPencilSegment(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x0, int32_t y0,
                                     int32_t x1, int32_t y1, const Contact& from, const Contact& to)
{
    const PenSize& size = kPenSizeTable[tool.penSize];
    if (jitter_) {
        SourceJitter source{jitter_, size.alphaJitter};
        drawPencilPoints(onPage, tool, pen, x0, y0, x1, y1, from, to, source);
        return;
    }
    // The table's divisors spelled out, so that no stamp waits for a division.
    const auto draw = [&]<uint32_t kDivisor>() {
        GeneratorJitter<kDivisor> generator{random_, static_cast<uint32_t>(size.alphaJitter)};
        drawPencilPoints(onPage, tool, pen, x0, y0, x1, y1, from, to, generator);
        random_ = generator.numbers;
    };
    switch (size.alphaJitter) {
    case 35: draw.template operator()<35>(); break;
    case 30: draw.template operator()<30>(); break;
    case 25: draw.template operator()<25>(); break;
    default: draw.template operator()<0>(); break;
    }
}

template <typename JitterOf>
void PencilEngine::drawPencilPoints(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x0, int32_t y0,
                                    int32_t x1, int32_t y1, const Contact& from, const Contact& to, JitterOf& jitter)
{
    // A copy the loop owns, so that the generator's place in its words stays
    // in registers; it goes back at the end.
    JitterOf jitterOf = jitter;
    constexpr int32_t kRun = 64;
    DrawContext::WeightedStamp run[kRun];
    int32_t n = 0;
    const int32_t w = pen.colour->width;
    const int32_t half = w / 2;
    const int32_t pitch = WeightPitch(w);
    const ptrdiff_t offsetSize = static_cast<ptrdiff_t>(w) * pitch;
    const uint8_t* weights = pen.weights.get();
    const uint8_t* grain = pen.grain.get();
    const Pixel565 colour = static_cast<Pixel565>(pen.fill);
    // stampAlpha, its pen size's part taken once.
    const int32_t base = kPenSizeTable[tool.penSize].baseAlpha;
    const int32_t weight = tool.pressure + 1;
    // Without the device's pressure every stamp has the toolbar's strength
    // and the alpha is today's, bit for bit.
    const bool live = from.pressure >= 0.0f || to.pressure >= 0.0f;
    const SegmentFraction fraction(x0, y0, x1, y1);
    const SidePatch patch(to, w);
    // The side's alpha: the pen size's middle jitter, not the stamp's.
    const int32_t sideAlpha = (base + kPenSizeTable[tool.penSize].alphaJitter / 2) * weight;
    const Surface& page = onPage.target();
    // The union of the stamps' rectangles clipped to the page, as touch
    // keeps it: the stamps wholly on the page, the usual case, as the range
    // of their corners, the others clipped one by one.
    Rect laid = laid_;
    int32_t minLeft = INT32_MAX, minTop = INT32_MAX, maxLeft = INT32_MIN, maxTop = INT32_MIN;
    const int32_t lastLeft = page.width - w, lastTop = page.height - w;
    // A segment's stamps lie on its straight line (SegmentSteps); the side's
    // patch goes back and forth.
    const DrawContext::StampPath path = patch.empty() ? DrawContext::StampPath::Straight : DrawContext::StampPath::Any;
    const auto add = [&](int32_t left, int32_t top, const uint8_t* stampWeights, int32_t a) {
        run[n++] = DrawContext::WeightedStamp{left, top, stampWeights, static_cast<uint32_t>(a >= 254 ? 254 : a)};
        if (n == kRun) [[unlikely]] {
            onPage.FillWeightedRun(colour, run, n, pitch, w, w, path);
            n = 0;
        }
    };
    const auto onPageWhole = [&](int32_t left, int32_t top) {
        return left >= 0 && top >= 0 && left <= lastLeft && top <= lastTop;
    };
    const auto clipped = [&](int32_t left, int32_t top) {
        const Rect r{std::max(left, 0), std::max(top, 0), std::min(left + w, page.width),
                     std::min(top + w, page.height)};
        if (!r.empty())
            laid = Union(laid, r);
    };
    // The paper under each point, for the sound: once a point, whatever
    // number of stamps lays it.
    GrainTally tally = grain_;
    int32_t lastGrain = lastGrain_;

    const SegmentSteps steps(x0, y0, x1, y1);
    if (patch.empty()) {
        // Point k of the segment, its texture offsets stepped from the last
        // point's (the longer axis moves by one, the other by at most one),
        // and its stamp: alpha = ((base + r % jitter) x weight x strength + 128) >> 8.
        // The points move monotonically along both axes, so the stamps wholly on
        // the page follow one another: their corners range from the first's to
        // the last's.
        int32_t firstLeft = INT32_MIN, firstTop = 0, endLeft = 0, endTop = 0;
        const int32_t first = steps.first(), count = steps.count();
        // The loop is built for each axis and for stamps with and without the
        // device's pressure, so that neither choice is made at every stamp.
        const auto points = [&]<bool kAlongX, bool kLive>() {
            int32_t lastMinor = steps.minor(0);
            int32_t tMajor = TextureOffset(first), tMinor = TextureOffset(lastMinor);
            // The first point's grain has no last one to change from.
            int32_t last = lastGrain >= 0
                               ? lastGrain
                               : grain[kAlongX ? tMinor * kTexturePeriod + tMajor : tMajor * kTexturePeriod + tMinor];
            int32_t weightSum = 0, changeSum = 0;
            for (int32_t k = 0; k < count; ++k) {
                const int32_t minor = steps.minor(k);
                tMinor = StepTextureOffset(
                    tMinor, static_cast<int32_t>(static_cast<uint32_t>(minor) - static_cast<uint32_t>(lastMinor)),
                    minor);
                lastMinor = minor;
                const int32_t x = kAlongX ? first + k : minor, y = kAlongX ? minor : first + k;
                const int32_t offset = kAlongX ? tMinor * kTexturePeriod + tMajor : tMajor * kTexturePeriod + tMinor;
                tMajor = tMajor == kTexturePeriod - 1 ? 0 : tMajor + 1;
                const int32_t r = jitterOf();
                const int32_t g = grain[offset];
                weightSum += g;
                changeSum += std::max(g, last) - std::min(g, last);
                last = g;
                const int32_t strength = kLive ? strengthOf(PressureAlong(from.pressure, to.pressure, fraction(x, y)))
                                               : 256;
                const int32_t left = x - half, top = y - half;
                add(left, top, weights + offset * offsetSize, ((base + r) * weight * strength + 128) >> 8);
                if (!onPageWhole(left, top)) [[unlikely]] {
                    clipped(left, top);
                } else {
                    if (firstLeft == INT32_MIN) [[unlikely]] {
                        firstLeft = left;
                        firstTop = top;
                    }
                    endLeft = left;
                    endTop = top;
                }
            }
            // tallyGrain's sums, added once.
            tally.stamps += count;
            tally.weight += weightSum;
            tally.change += changeSum;
            lastGrain = count > 0 ? last : lastGrain;
        };
        if (steps.alongX())
            live ? points.template operator()<true, true>() : points.template operator()<true, false>();
        else
            live ? points.template operator()<false, true>() : points.template operator()<false, false>();
        if (firstLeft != INT32_MIN) {
            minLeft = std::min(firstLeft, endLeft);
            minTop = std::min(firstTop, endTop);
            maxLeft = std::max(firstLeft, endLeft);
            maxTop = std::max(firstTop, endTop);
        }
    } else {
        const uint8_t* sideWeights = pen.sideWeights.get();
        for (int32_t k = 0; k < steps.count(); ++k) {
            const int32_t x = steps.x(k), y = steps.y(k);
            // Drawn, though the side takes the pen size's middle jitter.
            jitterOf();
            tallyGrain(tally, lastGrain, grain[TextureOffset(y) * kTexturePeriod + TextureOffset(x)]);
            const int32_t strength = live ? strengthOf(PressureAlong(from.pressure, to.pressure, fraction(x, y))) : 256;
            const int32_t a = (sideAlpha * strength + 128) >> 8;
            for (const SidePatch::Stamp& p : patch) {
                const int32_t sx = x + p.dx, sy = y + p.dy;
                const int32_t left = sx - half, top = sy - half;
                add(left, top, sideWeights + (TextureOffset(sy) * kTexturePeriod + TextureOffset(sx)) * offsetSize,
                    (a * p.strength + 128) >> 8);
                if (!onPageWhole(left, top)) {
                    clipped(left, top);
                    continue;
                }
                minLeft = std::min(minLeft, left);
                minTop = std::min(minTop, top);
                maxLeft = std::max(maxLeft, left);
                maxTop = std::max(maxTop, top);
            }
        }
    }
    if (n > 0)
        onPage.FillWeightedRun(colour, run, n, pitch, w, w, path);
    if (minLeft != INT32_MAX)
        laid = Union(laid, Rect{minLeft, minTop, maxLeft + w, maxTop + w});
    laid_ = laid;
    touched_ = Union(touched_, laid);
    grain_ = tally;
    lastGrain_ = lastGrain;
    jitter = jitterOf;
}

int32_t PencilEngine::stampAlpha(const StrokeTool& tool, int32_t r, int32_t strength)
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
    const int32_t a = ((size.baseAlpha + jitter) * (tool.pressure + 1) * strength + 128) >> 8;
    return a >= 254 ? 254 : a;
}

PencilEngine::Pen* PencilEngine::readyPen(const StrokeTool& tool)
{
    if (tool.penSize < 0 || tool.penSize >= kPenSizes || tool.paper < 0 || tool.paper >= kPaperCount)
        return nullptr;
    Pen& pen = pens_[tool.penSize];
    if (!pen.colour || !pen.texture || !pen.shaped || !pen.weights || !pen.sideWeights || !pen.grain ||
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
    uint8_t* side = pen.sideWeights.get();
    for (int32_t ty = 0; ty < kTexturePeriod; ++ty)
        for (int32_t tx = 0; tx < kTexturePeriod; ++tx) {
            composeWeights(tool, pen, tx, ty);
            int32_t sum = 0;
            for (int32_t j = 0; j < w; ++j, out += WeightPitch(w), side += WeightPitch(w))
                for (int32_t i = 0; i < WeightPitch(w); ++i) {
                    out[i] = i < w ? MaskWeightOf(pen.shaped->row(j)[i]) : 0;
                    side[i] = i < w ? SideWeight(out[i], (tx + i) % kTexturePeriod, (ty + j) % kTexturePeriod) : 0;
                    sum += out[i];
                }
            pen.grain[(ty * kTexturePeriod) + tx] = static_cast<uint8_t>(sum * 255 / (31 * w * w));
        }
    pen.weightsPaper = tool.paper;
}

void PencilEngine::stampPencil(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x, int32_t y,
                               float pressure, const Contact& contact)
{
    const int32_t w = pen.colour->width;
    const int32_t r = jitter_ ? jitter_() : random_.next();
    const int32_t a = pressure >= 0.0f ? stampAlpha(tool, r, strengthOf(pressure)) : stampAlpha(tool, r);
    // The texture piece under the point. Points left of or above the page (a
    // script, a stylus dragged off the display) take the remainder that the
    // period continues with, so the piece always lies in the texture.
    const int32_t tx = TextureOffset(x);
    const int32_t ty = TextureOffset(y);
    tallyGrain(grain_, lastGrain_, pen.grain[(ty * kTexturePeriod) + tx]);

    if (const SidePatch patch(contact, w); !patch.empty()) {
        // The side of the lead: its patch of lighter, grainier stamps, each
        // with the texture piece under it.
        const PenSize& size = kPenSizeTable[tool.penSize];
        const int32_t middle = (size.baseAlpha + size.alphaJitter / 2) * (tool.pressure + 1);
        const int32_t side = pressure >= 0.0f ? (middle * strengthOf(pressure) + 128) >> 8 : middle;
        for (const SidePatch::Stamp& p : patch) {
            const int32_t sx = x + p.dx, sy = y + p.dy;
            const int32_t alpha = (side * p.strength + 128) >> 8;
            const uint8_t* weights = pen.sideWeights.get() +
                                     static_cast<ptrdiff_t>(TextureOffset(sy) * kTexturePeriod + TextureOffset(sx)) *
                                         w * WeightPitch(w);
            onPage.SetGlobalAlpha(static_cast<uint32_t>(alpha >= 254 ? 254 : alpha));
            onPage.FillWeighted(sx - w / 2, sy - w / 2, static_cast<Pixel565>(pen.fill), weights, WeightPitch(w), w, w);
            touch(onPage.target(), sx - w / 2, sy - w / 2, w, w);
        }
        return;
    }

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
