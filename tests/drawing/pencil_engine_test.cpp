// The pencil engine on small hand-made fixtures: which points a segment
// stamps, the alpha range of each pen size and pressure, where a stamp takes
// its paper texture from, what the eraser leaves on the page, when the colour
// stamps take a new colour, how the jitter is drawn, and the stroke's state
// from begin to end. The engine gets its images and pages from the tests.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/pencil_engine.h"
#include "platform/stylus_sample.h"
#include "tests/drawing/allocation_count.h"
#include "tests/support/surfaces.h"

namespace {

using Point = std::pair<int32_t, int32_t>;

// A jitter source the tests control: it hands out scriptedJitter from the
// start (the last value once the list runs out) and counts its calls.
std::vector<int> scriptedJitter = {0};
size_t jitterCalls = 0;

int ScriptedJitter()
{
    const size_t i = std::min(jitterCalls, scriptedJitter.size() - 1);
    ++jitterCalls;
    return scriptedJitter[i];
}

// A grey pixel whose mask weight ((p >> 6) & 31) is m.
Pixel565 Grey(int32_t m) { return static_cast<Pixel565>(m << 11 | (m << 1) << 5 | m); }

SurfacePtr MaskOf(int32_t w, const std::vector<int32_t>& weights)
{
    SurfacePtr s = CreateSurface(w, w);
    for (int32_t i = 0; i < w * w; ++i)
        s->row(i / w)[i % w] = Grey(weights[static_cast<size_t>(i)]);
    return s;
}

SurfacePtr CopyOf(const Surface& s)
{
    SurfacePtr copy = CreateSurface(s.width, s.height);
    std::copy_n(s.pixels.get(), s.width * s.height, copy->pixels.get());
    return copy;
}

// The pixels of the page that are not black.
std::set<Point> Marked(const Surface& page)
{
    std::set<Point> points;
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < page.width; ++x)
            if (page.row(y)[x] != 0)
                points.insert({x, y});
    return points;
}

StrokeTool Pencil(int32_t penSize, int32_t pressure, RgbColor colour = 0xFFFFFF, int32_t paper = 0)
{
    StrokeTool tool;
    tool.penSize = penSize;
    tool.pressure = pressure;
    tool.colour = colour;
    tool.paper = paper;
    return tool;
}

StrokeTool Eraser(RgbColor canvas)
{
    StrokeTool tool;
    tool.eraser = true;
    tool.colour = canvas;
    return tool;
}

// The stamp masks and the eraser mask with their weights, row by row.
const std::vector<int32_t> kMask209 = {0, 7, 0, 6, 23, 6, 0, 6, 0};
const std::vector<int32_t> kMask210 = {6, 16, 6, 14, 31, 14, 5, 15, 5};
const std::vector<int32_t> kMask211 = {0, 0, 9, 0, 0, 0, 9, 25, 9, 0, 9, 25, 31, 25, 9, 0, 9, 25, 9, 0, 0, 0, 9, 0, 0};
const std::vector<int32_t> kMask212 = {0,  5, 7, 5,  0,  5,  15, 31, 15, 5, 7, 31, 31,
                                       31, 7, 5, 15, 31, 15, 5,  0,  5,  7, 5, 0};
// Weight at the centre only: a pencil stamp with it changes exactly one pixel.
const std::vector<int32_t> kDot = {0, 0, 0, 0, 31, 0, 0, 0, 0};

// A black 240 x 320 page, the four stamp masks, the eraser's dot and two
// paper textures: 0 plain white, 1 giving every pixel its own weight, so that
// a stamp shows which piece of it was used. Textures 2..14 are missing.
class PencilEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scriptedJitter = {0};
        jitterCalls = 0;
        page = Filled(240, 320, 0x0000);
        const std::vector<int32_t>* masks[4] = {&kMask209, &kMask210, &kMask211, &kMask212};
        for (int32_t s = 0; s < 4; ++s) {
            shapes[s] = MaskOf(s < 2 ? 3 : 5, *masks[s]);
            images.stampShapes[s] = shapes[s].get();
        }
        textures[0] = Filled(40, 40, Grey(31));
        textures[1] = CreateSurface(40, 40);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                textures[1]->row(y)[x] = Grey(8 + (x * 7 + y * 3) % 24);
        images.paperTextures[0] = textures[0].get();
        images.paperTextures[1] = textures[1].get();
        eraserShape = MaskOf(5, kMask212);
        images.eraserShape = eraserShape.get();
        ASSERT_TRUE(engine.attach(images));
        engine.setJitterSource(ScriptedJitter);
    }

    // Pen size 0 becomes a marker that sets exactly the stamped pixel, so the
    // page shows which points a segment stamped.
    void UseMarker()
    {
        dot = MaskOf(3, kDot);
        images.stampShapes[0] = dot.get();
        ASSERT_TRUE(engine.attach(images));
    }

    static const StrokeTool& Marker()
    {
        static const StrokeTool marker = Pencil(0, 3);
        return marker;
    }

    PencilEngine engine;
    PencilEngine::Images images;
    SurfacePtr page, shapes[4], textures[2], eraserShape, dot;
};

TEST_F(PencilEngineTest, TheMarkerSetsOnePixel)
{
    UseMarker();
    engine.stamp(*page, Marker(), 100, 50);
    EXPECT_EQ(Marked(*page), (std::set<Point>{{100, 50}}));
}

struct SegmentCase {
    std::string name;
    int32_t x0, y0, x1, y1;
    std::set<Point> points;
};

class SegmentPointsTest : public PencilEngineTest, public ::testing::WithParamInterface<SegmentCase> { };

TEST_P(SegmentPointsTest, OnePointPerStepOfTheLongerAxis)
{
    const SegmentCase& c = GetParam();
    UseMarker();
    engine.drawSegment(*page, Marker(), c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(Marked(*page), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    PencilEngine, SegmentPointsTest,
    ::testing::Values(
        // Flat, and the same segment reversed.
        SegmentCase{
            "Flat", 0, 0, 10, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        SegmentCase{"FlatReversed",
                    10,
                    3,
                    0,
                    0,
                    {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        SegmentCase{
            "Steep", 0, 0, 3, 10, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}}},
        // |dx| = |dy| takes the steep branch, from the upper end.
        SegmentCase{"DiagonalFromTheUpperEnd",
                    0,
                    10,
                    10,
                    0,
                    {{10, 0}, {9, 1}, {8, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {2, 8}, {1, 9}}},
        // Vertical and horizontal, both ways: the lower end is stamped.
        SegmentCase{"Down", 5, 5, 5, 9, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        SegmentCase{"Up", 5, 9, 5, 5, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        SegmentCase{"Left", 7, 20, 3, 20, {{3, 20}, {4, 20}, {5, 20}, {6, 20}}},
        // The same point stamps nothing.
        SegmentCase{"SamePoint", 8, 8, 8, 8, {}}),
    [](const ::testing::TestParamInfo<SegmentCase>& info) { return info.param.name; });

// Slopes whose single-precision steps fall just short of a whole number
// where exact arithmetic reaches it: the points follow single precision.
struct PrecisionCase {
    std::string name;
    int32_t x0, y0, x1, y1;
    Point single, exact;
};

class SinglePrecisionTest : public PencilEngineTest, public ::testing::WithParamInterface<PrecisionCase> { };

TEST_P(SinglePrecisionTest, SegmentsFollowSinglePrecisionSteps)
{
    const PrecisionCase& c = GetParam();
    UseMarker();
    engine.drawSegment(*page, Marker(), c.x0, c.y0, c.x1, c.y1);
    const std::set<Point> points = Marked(*page);
    EXPECT_EQ(points.size(), static_cast<size_t>(std::max(c.x1 - c.x0, c.y1 - c.y0)));
    EXPECT_EQ(points.count(c.single), 1u);
    EXPECT_EQ(points.count(c.exact), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PencilEngine, SinglePrecisionTest,
    ::testing::Values(PrecisionCase{"Flat", 0, 0, 82, 2, {41, 0}, {41, 1}},   // 41 * (2 / 82) < 1 in floats
                      PrecisionCase{"Steep", 0, 0, 6, 26, {2, 13}, {3, 13}}), // 13 * (1 / (26 / 6)) < 3
    [](const ::testing::TestParamInfo<PrecisionCase>& info) { return info.param.name; });

TEST(PencilEngineAlpha, StampAlphaFollowsPenSizeAndPressure)
{
    struct Case {
        int32_t penSize, pressure, lowest, highest, step;
    };
    const Case cases[] = {
        {0, 3, 100, 236, 4}, {1, 0, 25, 59, 1}, {2, 1, 30, 88, 2}, {3, 0, 15, 39, 1}, {3, 3, 60, 156, 4},
    };
    for (const Case& c : cases) {
        const StrokeTool tool = Pencil(c.penSize, c.pressure);
        std::set<int32_t> seen;
        for (int32_t r = 0; r < 5000; ++r)
            seen.insert(PencilEngine::stampAlpha(tool, r));
        std::set<int32_t> expected;
        for (int32_t a = c.lowest; a <= c.highest; a += c.step)
            expected.insert(a);
        EXPECT_EQ(seen, expected) << "pen size " << c.penSize << ", pressure " << c.pressure;
    }
}

// The texture is anchored to the page with a period of 30: a stamp at
// (31, 62) uses the piece from texture pixel (1, 2), as one at (1, 2) does.
TEST_F(PencilEngineTest, StampTakesItsTexturePieceFromThePagePosition)
{
    const StrokeTool grain = Pencil(3, 3, 0xFFFFFF, 1);
    scriptedJitter = {24}; // the highest alpha of the pen size, 156
    auto stampAt = [&](int32_t x, int32_t y) {
        page = Filled(240, 320, 0x0000);
        engine.stamp(*page, grain, x, y);
        std::vector<Pixel565> around;
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const int32_t px = x + dx, py = y + dy;
                around.push_back(px >= 0 && py >= 0 ? page->row(py)[px] : Pixel565(0xABCD));
            }
        return around;
    };
    const auto at31x62 = stampAt(31, 62);
    EXPECT_EQ(at31x62, stampAt(1 + 60, 2 + 90));
    EXPECT_EQ(at31x62, stampAt(121, 32));
    EXPECT_NE(at31x62, stampAt(32, 62));
    EXPECT_NE(at31x62, stampAt(31, 63));

    // (30, 60) takes the piece from (0, 0), like a stamp at (0, 0), which
    // loses the columns and rows left of and above the page.
    const auto at30x60 = stampAt(30, 60);
    const auto at0x0 = stampAt(0, 0);
    for (size_t i = 0; i < at0x0.size(); ++i) {
        if (at0x0[i] != 0xABCD) {
            EXPECT_EQ(at30x60[i], at0x0[i]) << "pixel " << i;
        }
    }
}

// A white pencil on black, plain paper, pen size 1 (mask 210): the centre
// weight 31 becomes 30 through the plain texture, so the centre pixel's red
// field is floor(31 * ((30 * a) >> 8) / 32) for the stamp's alpha a.
TEST_F(PencilEngineTest, StampBlendsThePencilColourThroughMaskTextureAndAlpha)
{
    const StrokeTool white = Pencil(1, 3);
    scriptedJitter = {1234};
    engine.stamp(*page, white, 100, 100);
    const int32_t a = PencilEngine::stampAlpha(white, 1234);
    const int32_t w = (30 * a) >> 8;
    const Pixel565 centre = page->row(100)[100];
    EXPECT_EQ(centre >> 11, 31 * w / 32);
    EXPECT_EQ(centre & 31, 31 * w / 32);
    // Nothing outside the 3 x 3 stamp changes.
    EXPECT_EQ(page->row(98)[100], 0);
    EXPECT_EQ(page->row(100)[102], 0);
}

// The one-pass stamps against the stamps composed step by step in the
// scratch surfaces, on a page of random pixels: random strokes of every pen
// size, with blended and opaque alphas (pressure 5 reaches 254), on the
// fixture's papers and on a small keyed paper that a piece runs off, in the
// middle and across every edge of the page, with a scripted jitter and with
// the engines' own generators.
TEST_F(PencilEngineTest, OnePassStampsMatchTheStepwiseComposition)
{
    std::srand(7);
    SurfacePtr keyed = CreateSurface(20, 20);
    for (int32_t i = 0; i < 400; ++i)
        keyed->pixels[i] = static_cast<Pixel565>(std::rand() % 4 == 0 ? 0x1234 : std::rand());
    keyed->colorKey = 0x1234;
    images.paperTextures[2] = keyed.get();
    ASSERT_TRUE(engine.attach(images));
    PencilEngine stepwise;
    ASSERT_TRUE(stepwise.attach(images));
    stepwise.setJitterSource(ScriptedJitter);
    stepwise.setStepwiseStamps(true);

    for (int32_t i = 0; i < 240 * 320; ++i)
        page->pixels[i] = static_cast<Pixel565>(std::rand());
    SurfacePtr reference = CopyOf(*page);
    scriptedJitter.clear();
    for (int32_t i = 0; i < 64; ++i)
        scriptedJitter.push_back(std::rand());
    for (int32_t stroke = 0; stroke < 48; ++stroke) {
        const StrokeTool tool = Pencil(stroke % 4, stroke % 6, static_cast<RgbColor>(std::rand() & 0xFFFFFF),
                                       stroke % 3);
        const int32_t x0 = std::rand() % 250 - 5, y0 = std::rand() % 330 - 5;
        const int32_t x1 = std::rand() % 250 - 5, y1 = std::rand() % 330 - 5;
        // No pressure, a pressure that changes along the segment, the side
        // of the lead, and both.
        const PencilEngine::Contact contacts[4][2] = {
            {{}, {}},
            {PencilEngine::contactOf(0.1f, 0, 0), PencilEngine::contactOf(0.9f, 20, 0)},
            {{}, PencilEngine::contactOf(-1, 70, -20)},
            {PencilEngine::contactOf(0.0f, 0, 0), PencilEngine::contactOf(0.5f, -30, 60)},
        };
        const PencilEngine::Contact* contact = contacts[(stroke / 4) % 4];
        // Strokes 16 to 31 draw from the engines' own generators, seeded alike.
        const bool own = stroke >= 16 && stroke < 32;
        for (PencilEngine* e : {&engine, &stepwise}) {
            e->setJitterSource(own ? nullptr : ScriptedJitter);
            e->random().seed(static_cast<uint32_t>(stroke));
        }
        jitterCalls = static_cast<size_t>(stroke);
        engine.drawSegment(*page, tool, x0, y0, x1, y1, contact[0], contact[1]);
        jitterCalls = static_cast<size_t>(stroke);
        stepwise.drawSegment(*reference, tool, x0, y0, x1, y1, contact[0], contact[1]);
        ASSERT_TRUE(SamePixels(*page, *reference))
            << "stroke " << stroke << " from (" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        ASSERT_EQ(engine.touched(), stepwise.touched()) << "stroke " << stroke;
        // The paper under the points, and the generators left at the same number.
        const PencilEngine::GrainTally grain = engine.takeGrain(), expected = stepwise.takeGrain();
        ASSERT_EQ(grain.stamps, expected.stamps) << "stroke " << stroke;
        ASSERT_EQ(grain.weight, expected.weight) << "stroke " << stroke;
        ASSERT_EQ(grain.change, expected.change) << "stroke " << stroke;
        ASSERT_EQ(engine.random().next(), stepwise.random().next()) << "stroke " << stroke;
    }
}

TEST_F(PencilEngineTest, EraserSetsItsInnerBlockExactlyToTheCanvasColour)
{
    const RgbColor canvas = 0x3C64C8;
    StrokeTool eraser = Eraser(canvas);
    eraser.penSize = 0; // the eraser has one size whatever the pen size says
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            page->row(y)[x] = static_cast<Pixel565>(x * 131 + y * 977);
    const SurfacePtr before = CopyOf(*page);

    engine.stamp(*page, eraser, 50, 60);
    const Pixel565 colour = ToRgb565(canvas);
    for (int32_t y = 55; y < 66; ++y) {
        for (int32_t x = 45; x < 56; ++x) {
            const Pixel565 now = page->row(y)[x];
            const bool inner = (x == 49 || x == 50) && (y == 59 || y == 60);
            const bool inStamp = x >= 48 && x <= 52 && y >= 58 && y <= 62;
            if (inner) {
                EXPECT_EQ(now, colour) << x << ", " << y;
            } else if (!inStamp) {
                EXPECT_EQ(now, before->row(y)[x]) << x << ", " << y;
            }
        }
    }
    // A corner of the 5 x 5 dot has weight 0; the middle of an edge moves.
    EXPECT_EQ(page->row(58)[48], before->row(58)[48]);
    EXPECT_NE(page->row(60)[48], before->row(60)[48]);
}

// Points off the page clip the stamp and read the texture only inside it
// (the sanitizer pass shows any read outside).
TEST_F(PencilEngineTest, StampsOffThePageStayInsideTheTexture)
{
    const StrokeTool grain = Pencil(3, 3, 0xFFFFFF, 1);
    scriptedJitter = {24}; // the highest alpha of the pen size, 156
    for (const Point& p : {Point{-3, -40}, Point{-1, 5}, Point{250, 400}, Point{-31, -61}})
        engine.stamp(*page, grain, p.first, p.second);
    // Left of and above the page: the same texture piece as 30 pixels on.
    for (const Point& p : {Point{-1, 1}, Point{1, -1}}) {
        page = Filled(240, 320, 0x0000);
        engine.stamp(*page, grain, p.first, p.second);
        const Pixel565 seen = page->row(0)[0];
        page = Filled(240, 320, 0x0000);
        engine.stamp(*page, grain, p.first + 30, p.second + 30);
        EXPECT_EQ(seen, page->row(30)[30]) << p.first << ", " << p.second;
    }
}

// The colour stamps keep their colour between calls and are filled again
// when the tool's colour differs from what the pen size's stamp holds, each
// pen size for itself; so is the eraser's.
TEST_F(PencilEngineTest, EveryStampTakesTheColourOfTheToolItIsDrawnWith)
{
    const RgbColor red = 0x0000FF, blue = 0xFF0000;
    struct Step {
        int32_t penSize;
        RgbColor colour;
    };
    const Step steps[] = {{1, red}, {2, blue}, {1, blue}, {1, red}, {2, red}, {2, red}, {3, blue}};
    int32_t x = 10;
    for (const Step& step : steps) {
        engine.stamp(*page, Pencil(step.penSize, 3, step.colour), x, 10);
        const Pixel565 centre = page->row(10)[x];
        EXPECT_EQ((centre >> 11) != 0, step.colour == red) << "stamp at " << x;
        EXPECT_EQ((centre & 31) != 0, step.colour == blue) << "stamp at " << x;
        x += 10;
    }

    const RgbColor canvases[] = {0x3C64C8, 0x00FF00, 0x00FF00, 0x3C64C8};
    x = 10;
    for (const RgbColor canvas : canvases) {
        engine.stamp(*page, Eraser(canvas), x, 50);
        EXPECT_EQ(page->row(50)[x], ToRgb565(canvas)) << "eraser at " << x;
        x += 10;
    }
}

// The default jitter is the engine's JitterRandom, one value per pencil stamp
// in the order of the stamps and none per eraser stamp: the eraser button's
// wiggle draws from the same sequence.
TEST_F(PencilEngineTest, TheDefaultJitterTakesOneNumberPerPencilStamp)
{
    PencilEngine library;
    ASSERT_TRUE(library.attach(images));
    JitterRandom reference(5);
    std::vector<int> sequence(12);
    for (int& r : sequence)
        r = reference.next();

    library.random().seed(5);
    const StrokeTool grain = Pencil(2, 2, 0x0000FF, 1);
    library.drawSegment(*page, grain, 20, 20, 30, 24); // 10 stamps
    library.drawSegment(*page, Eraser(0xFFFFFF), 40, 20, 45, 20);
    library.stamp(*page, grain, 60, 60);
    EXPECT_EQ(library.random().next(), sequence[11]);

    // The same values from a scripted source give the same page.
    SurfacePtr replayed = Filled(240, 320, 0x0000);
    scriptedJitter.assign(sequence.begin(), sequence.begin() + 11);
    engine.drawSegment(*replayed, grain, 20, 20, 30, 24);
    engine.drawSegment(*replayed, Eraser(0xFFFFFF), 40, 20, 45, 20);
    engine.stamp(*replayed, grain, 60, 60);
    EXPECT_EQ(jitterCalls, 11u);
    EXPECT_TRUE(SamePixels(*page, *replayed));
}

// A pen that lacks an image, or a tool outside the tables, draws nothing and
// takes no jitter; so does an engine without its images.
TEST_F(PencilEngineTest, APenThatCannotDrawLeavesThePageAndTheJitterAlone)
{
    struct Case {
        const char* what;
        StrokeTool tool;
    };
    const Case cases[] = {
        {"missing texture", Pencil(1, 1, 0xFFFFFF, 2)},
        {"paper 15", Pencil(1, 1, 0xFFFFFF, 15)},
        {"paper -1", Pencil(1, 1, 0xFFFFFF, -1)},
        {"pen size 4", Pencil(4, 1)},
        {"pen size -1", Pencil(-1, 1)},
    };
    for (const Case& c : cases) {
        engine.stamp(*page, c.tool, 50, 50);
        engine.drawSegment(*page, c.tool, 0, 0, 30, 10);
        EXPECT_EQ(jitterCalls, 0u) << c.what;
        EXPECT_TRUE(Marked(*page).empty()) << c.what;
    }

    engine.detach();
    engine.drawSegment(*page, Pencil(1, 1), 0, 0, 30, 10);
    engine.drawSegment(*page, Eraser(0xFFFFFF), 0, 0, 30, 10);
    EXPECT_EQ(jitterCalls, 0u);
    EXPECT_TRUE(Marked(*page).empty());
}

TEST_F(PencilEngineTest, StrokesAllocateNothing)
{
    // The program's first drawing operation chooses the raster kernels, which
    // allocates once; a fill that has nothing to do with the engine makes it.
    DrawContext(*page).FillRect(Rect{0, 0, 1, 1}, 0);
    for (int32_t size = 0; size < 5; ++size) {
        const StrokeTool tool = size == 4 ? Eraser(0x3C64C8) : Pencil(size, 1, 0x0000FF, 1);
        const size_t before = AllocationCount();
        engine.drawSegment(*page, tool, 0, 0, 239, 319);
        engine.drawSegment(*page, tool, 239, 0, 0, 100);
        EXPECT_EQ(AllocationCount(), before) << "pen size " << size;
    }
}

TEST_F(PencilEngineTest, AStrokeIsOnFromBeginToEndAndSegmentsStartAtTheLastPoint)
{
    UseMarker();
    // A move without a stroke draws nothing and keeps no point: the stroke
    // begun afterwards goes on from the noted (10, 10).
    engine.notePoint(10, 10);
    engine.moveTo(*page, Marker(), 20, 10);
    EXPECT_TRUE(Marked(*page).empty());
    EXPECT_FALSE(engine.stroking());
    engine.beginStroke(*page, Marker(), 10, 10);
    EXPECT_TRUE(engine.stroking());
    engine.moveTo(*page, Marker(), 13, 10);
    EXPECT_EQ(Marked(*page), (std::set<Point>{{10, 10}, {11, 10}, {12, 10}}));
    engine.endStroke();
    EXPECT_FALSE(engine.stroking());

    // A down during the stroke moves the point the next segment starts from.
    page = Filled(240, 320, 0x0000);
    engine.notePoint(30, 30);
    engine.beginStroke(*page, Marker(), 30, 30);
    engine.moveTo(*page, Marker(), 33, 30);
    engine.notePoint(50, 30);
    engine.moveTo(*page, Marker(), 52, 30);
    engine.endStroke();
    EXPECT_EQ(Marked(*page), (std::set<Point>{{30, 30}, {31, 30}, {32, 30}, {50, 30}, {51, 30}}));

    // After the end a move draws nothing; a stroke begun without a new point
    // has none, so its first move only sets one.
    page = Filled(240, 320, 0x0000);
    engine.moveTo(*page, Marker(), 40, 30);
    EXPECT_TRUE(Marked(*page).empty());
    engine.beginStroke(*page, Marker(), 60, 60);
    engine.moveTo(*page, Marker(), 63, 60);
    EXPECT_EQ(Marked(*page), (std::set<Point>{{60, 60}}));
    engine.moveTo(*page, Marker(), 65, 60);
    EXPECT_EQ(Marked(*page), (std::set<Point>{{60, 60}, {63, 60}, {64, 60}}));
}

// The page and the tool come with every move: a stroke goes on on the page it
// is handed next, and a changed tool draws the next segment.
TEST_F(PencilEngineTest, AStrokeGoesOnOnThePageAndWithTheToolOfEachMove)
{
    UseMarker();
    SurfacePtr other = Filled(240, 320, 0x0000);
    engine.notePoint(10, 10);
    engine.beginStroke(*page, Marker(), 10, 10);
    engine.moveTo(*other, Marker(), 14, 10);
    EXPECT_EQ(Marked(*page), (std::set<Point>{{10, 10}}));
    EXPECT_EQ(Marked(*other), (std::set<Point>{{10, 10}, {11, 10}, {12, 10}, {13, 10}}));

    // The eraser from (14, 10): its 2 x 2 cores at 14 and 15.
    engine.moveTo(*other, Eraser(0x3C64C8), 16, 10);
    for (int32_t x = 13; x <= 15; ++x)
        EXPECT_EQ(other->row(9)[x], ToRgb565(0x3C64C8)) << x;
    EXPECT_EQ(Marked(*page), (std::set<Point>{{10, 10}}));
}

// The pressure curve: the toolbar's strength at full pressure and without a
// pressure, three tenths of it at the lightest touch, rising all the way.
TEST(PencilEngineContact, StrengthRisesFromAFloorToTheToolbarsPressure)
{
    EXPECT_EQ(PencilEngine::strengthOf(StylusSample::kNoPressure), 256);
    EXPECT_EQ(PencilEngine::strengthOf(std::nanf("")), 256);
    EXPECT_EQ(PencilEngine::strengthOf(1.0f), 256);
    EXPECT_EQ(PencilEngine::strengthOf(7.0f), 256);
    EXPECT_EQ(PencilEngine::strengthOf(0.0f), 77);
    for (int32_t i = 1; i <= 100; ++i)
        EXPECT_GE(PencilEngine::strengthOf(static_cast<float>(i) / 100.0f),
                  PencilEngine::strengthOf(static_cast<float>(i - 1) / 100.0f));
    // The lightest alpha of all still lays a mark: the widest pen's lowest.
    EXPECT_GE(PencilEngine::stampAlpha(Pencil(3, 0), 0, PencilEngine::strengthOf(0.0f)), 4);
}

TEST(PencilEngineContact, APencilLeaningPast45DegreesShadesAlongItsLean)
{
    struct Case {
        float tiltX, tiltY;
        bool side;
        float alongX, alongY;
    };
    const Case cases[] = {
        {0, 0, false, 0, 0},
        {44, 0, false, 0, 0},
        {30, 30, false, 0, 0}, // 39 degrees
        {46, 0, true, 1, 0},
        {0, -60, true, 0, -1},
        {40, 40, true, 0.7071f, 0.7071f},
        {-90, 0, true, -1, 0},
        {std::nanf(""), 60, false, 0, 0},
    };
    for (const Case& c : cases) {
        const PencilEngine::Contact contact = PencilEngine::contactOf(0.5f, c.tiltX, c.tiltY);
        EXPECT_EQ(contact.side(), c.side) << c.tiltX << " " << c.tiltY;
        EXPECT_NEAR(contact.alongX, c.alongX, 1e-3f) << c.tiltX << " " << c.tiltY;
        EXPECT_NEAR(contact.alongY, c.alongY, 1e-3f) << c.tiltX << " " << c.tiltY;
    }
    EXPECT_LT(PencilEngine::contactOf(0.5f, 50, 0).lean, PencilEngine::contactOf(0.5f, 80, 0).lean);
}

} // namespace
