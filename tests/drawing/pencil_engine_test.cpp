// The pencil engine on small hand-made fixtures: which points a segment
// stamps, the alpha range of each pen size and pressure, where a stamp takes
// its paper texture from, and what the eraser leaves on the page. The screen
// is not loaded; the tests give it the pages and images it works with.

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/main_screen.h"
#include "drawing/settings_store.h"

// Every allocation of the test program is counted, so a test can show that
// a stroke allocates nothing per stamp.
namespace {
size_t allocations = 0;
} // namespace

void* operator new(size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using Point = std::pair<int32_t, int32_t>;

// A grey pixel whose mask weight ((p >> 6) & 31) is m.
Pixel565 Grey(int32_t m) { return static_cast<Pixel565>(m << 11 | (m << 1) << 5 | m); }

SurfacePtr Filled(int32_t w, int32_t h, Pixel565 colour)
{
    SurfacePtr s = CreateSurface(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s->row(y)[x] = colour;
    return s;
}

SurfacePtr MaskOf(int32_t w, const std::vector<int32_t>& weights)
{
    SurfacePtr s = CreateSurface(w, w);
    for (int32_t i = 0; i < w * w; ++i)
        s->row(i / w)[i % w] = Grey(weights[static_cast<size_t>(i)]);
    return s;
}

// The stamp masks and the eraser mask with their weights, row by row.
const std::vector<int32_t> kMask209 = {0, 7, 0, 6, 23, 6, 0, 6, 0};
const std::vector<int32_t> kMask210 = {6, 16, 6, 14, 31, 14, 5, 15, 5};
const std::vector<int32_t> kMask211 = {0, 0, 9, 0, 0, 0, 9, 25, 9, 0, 9, 25, 31, 25, 9, 0, 9, 25, 9, 0, 0, 0, 9, 0, 0};
const std::vector<int32_t> kMask212 = {0, 5, 7, 5, 0, 5, 15, 31, 15, 5, 7, 31, 31, 31, 7, 5, 15, 31, 15, 5, 0, 5, 7, 5, 0};

class PencilEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        theSettings().resetToDefaults();
        for (int32_t i = 0; i < MainScreen::kPageCount; ++i)
            screen.pages[i] = Filled(240, 320, 0x0000);
        const int32_t sizes[4] = {3, 3, 5, 5};
        const std::vector<int32_t>* masks[4] = {&kMask209, &kMask210, &kMask211, &kMask212};
        for (int32_t s = 0; s < 4; ++s) {
            stamps[s] = Filled(sizes[s], sizes[s], 0xFFFF);
            shapes[s] = MaskOf(sizes[s], *masks[s]);
            screen.pencilStamp[s] = stamps[s].get();
            screen.stampMask[s] = shapes[s].get();
        }
        // Texture 0 is plain white; texture 1 gives every pixel its own weight,
        // so that a stamp shows which piece of it was used.
        textures[0] = Filled(40, 40, Grey(31));
        textures[1] = CreateSurface(40, 40);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 40; ++x)
                textures[1]->row(y)[x] = Grey(8 + (x * 7 + y * 3) % 24);
        screen.paperTextures[0] = textures[0].get();
        screen.paperTextures[1] = textures[1].get();
        eraserStamp = Filled(5, 5, 0xFFFF);
        eraserMask = MaskOf(5, kMask212);
        screen.eraserStamp = eraserStamp.get();
        screen.eraserMask = eraserMask.get();
        ASSERT_TRUE(screen.MakeStampScratch());
        screen.activePencil = 0;
        screen.RefreshPencilStamp();
    }

    // Turns the eraser into a marker that sets exactly its centre pixel, so
    // the page shows which points a segment stamped.
    void UseMarker()
    {
        screen.activeEraser = true;
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 5; ++x)
                eraserStamp->row(y)[x] = kKey;
        eraserStamp->row(1)[1] = kMark;
        eraserStamp->colorKey = kKey;
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 5; ++x)
                eraserMask->row(y)[x] = 0;
    }

    std::set<Point> Marked() const
    {
        std::set<Point> points;
        const Surface& sheet = *screen.pages[screen.page];
        for (int32_t y = 0; y < sheet.height; ++y)
            for (int32_t x = 0; x < sheet.width; ++x)
                if (sheet.row(y)[x] == kMark)
                    points.insert({x, y});
        return points;
    }

    static constexpr Pixel565 kKey = 0x1234;
    static constexpr Pixel565 kMark = 0xF81F;

    MainScreen screen;
    SurfacePtr stamps[4], shapes[4], textures[2], eraserStamp, eraserMask;
};

TEST_F(PencilEngine, SegmentsStampOnePointPerStepOfTheLongerAxis)
{
    struct Case {
        int32_t x0, y0, x1, y1;
        std::set<Point> points;
    };
    const Case cases[] = {
        // Flat, and the same segment reversed.
        {0, 0, 10, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        {10, 3, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        // Steep.
        {0, 0, 3, 10, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}}},
        // |dx| = |dy| takes the steep branch, from the upper end.
        {0, 10, 10, 0, {{10, 0}, {9, 1}, {8, 2}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {2, 8}, {1, 9}}},
        // Vertical and horizontal, both ways: the lower end is stamped.
        {5, 5, 5, 9, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {5, 9, 5, 5, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
        {7, 20, 3, 20, {{3, 20}, {4, 20}, {5, 20}, {6, 20}}},
        // The same point stamps nothing.
        {8, 8, 8, 8, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        UseMarker();
        screen.DrawSegment(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(Marked(), c.points) << "segment (" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1
                                      << ")";
    }
}

// Slopes whose single-precision steps fall just short of a whole number
// where exact arithmetic reaches it: the points follow single precision.
TEST_F(PencilEngine, SegmentsFollowSinglePrecisionSteps)
{
    struct Case {
        int32_t x0, y0, x1, y1;
        Point single, exact;
    };
    const Case cases[] = {
        {0, 0, 82, 2, {41, 0}, {41, 1}},   // flat: 41 * (2 / 82) < 1 in floats
        {0, 0, 6, 26, {2, 13}, {3, 13}},   // steep: 13 * (1 / (26 / 6)) < 3
    };
    for (const Case& c : cases) {
        SetUp();
        UseMarker();
        screen.DrawSegment(c.x0, c.y0, c.x1, c.y1);
        const std::set<Point> points = Marked();
        EXPECT_EQ(points.size(), static_cast<size_t>(std::max(c.x1 - c.x0, c.y1 - c.y0)));
        EXPECT_EQ(points.count(c.single), 1u) << c.x1 << " x " << c.y1;
        EXPECT_EQ(points.count(c.exact), 0u) << c.x1 << " x " << c.y1;
    }
}

TEST_F(PencilEngine, StampAlphaFollowsPenSizeAndPressure)
{
    struct Case {
        int32_t penSize, pressure, lowest, highest, step;
    };
    const Case cases[] = {
        {0, 3, 100, 236, 4},
        {1, 0, 25, 59, 1},
        {2, 1, 30, 88, 2},
        {3, 0, 15, 39, 1},
        {3, 3, 60, 156, 4},
    };
    for (const Case& c : cases) {
        screen.penSize = c.penSize;
        screen.pressure = c.pressure;
        std::set<int32_t> seen;
        for (int32_t r = 0; r < 5000; ++r)
            seen.insert(screen.StampAlpha(r));
        std::set<int32_t> expected;
        for (int32_t a = c.lowest; a <= c.highest; a += c.step)
            expected.insert(a);
        EXPECT_EQ(seen, expected) << "pen size " << c.penSize << ", pressure " << c.pressure;
    }
}

// The texture is anchored to the page with a period of 30: a stamp at
// (31, 62) uses the piece from texture pixel (1, 2), as one at (1, 2) does.
TEST_F(PencilEngine, StampTakesItsTexturePieceFromThePagePosition)
{
    screen.paper = 1;
    screen.penSize = 3;
    screen.RefreshPencilStamp();
    auto stampAt = [&](int32_t x, int32_t y) {
        for (int32_t i = 0; i < 2; ++i)
            screen.pages[i] = Filled(240, 320, 0x0000);
        std::srand(7);
        screen.Stamp(x, y);
        std::vector<Pixel565> around;
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx) {
                const int32_t px = x + dx, py = y + dy;
                around.push_back(px >= 0 && py >= 0 ? screen.pages[0]->row(py)[px] : Pixel565(0xABCD));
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
TEST_F(PencilEngine, StampBlendsThePencilColourThroughMaskTextureAndAlpha)
{
    theSettings().pencilColours[0] = 0xFFFFFF;
    screen.penSize = 1;
    screen.pressure = 3;
    screen.RefreshPencilStamp();
    std::srand(11);
    const int32_t r = std::rand();
    std::srand(11);
    screen.Stamp(100, 100);
    const int32_t a = screen.StampAlpha(r);
    const int32_t w = (30 * a) >> 8;
    const Pixel565 centre = screen.pages[0]->row(100)[100];
    EXPECT_EQ(centre >> 11, 31 * w / 32);
    EXPECT_EQ(centre & 31, 31 * w / 32);
    // Nothing outside the 3 x 3 stamp changes.
    EXPECT_EQ(screen.pages[0]->row(98)[100], 0);
    EXPECT_EQ(screen.pages[0]->row(100)[102], 0);
    EXPECT_TRUE(screen.pageModified[0] == false);
}

TEST_F(PencilEngine, EraserSetsItsInnerBlockExactlyToTheCanvasColour)
{
    const RgbColor canvas = 0x3C64C8;
    theSettings().canvasColours[2] = canvas;
    screen.page = 2;
    screen.RefreshEraserColour();
    screen.activeEraser = true;
    screen.penSize = 0;   // the eraser has one size whatever the pen size says
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            screen.pages[2]->row(y)[x] = static_cast<Pixel565>(x * 131 + y * 977);
    SurfacePtr before = CreateSurface(240, 320);
    std::copy_n(screen.pages[2]->pixels.get(), 240 * 320, before->pixels.get());

    screen.Stamp(50, 60);
    const Pixel565 colour = ToRgb565(canvas);
    for (int32_t y = 55; y < 66; ++y) {
        for (int32_t x = 45; x < 56; ++x) {
            const Pixel565 now = screen.pages[2]->row(y)[x];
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
    EXPECT_EQ(screen.pages[2]->row(58)[48], before->row(58)[48]);
    EXPECT_NE(screen.pages[2]->row(60)[48], before->row(60)[48]);
}

// Points off the page clip the stamp and read the texture only inside it
// (the sanitizer pass shows any read outside).
TEST_F(PencilEngine, StampsOffThePageStayInsideTheTexture)
{
    screen.paper = 1;
    screen.penSize = 3;
    screen.RefreshPencilStamp();
    for (const Point& p : {Point{-3, -40}, Point{-1, 5}, Point{250, 400}, Point{-31, -61}})
        screen.Stamp(p.first, p.second);
    std::srand(3);
    screen.Stamp(-1, 1);
    const Pixel565 seen = screen.pages[0]->row(0)[0];
    screen.pages[0] = Filled(240, 320, 0x0000);
    std::srand(3);
    screen.Stamp(-1 + 30, 1 + 30);   // the same texture piece, 30 pixels on
    EXPECT_EQ(seen, screen.pages[0]->row(30)[30]);
}

TEST_F(PencilEngine, AStrokeGoingOnOnAnotherPageMarksItChanged)
{
    screen.BeginStroke(10, 10);
    screen.stylusDown(10, 10);
    screen.page = 1;   // the Up key in the middle of the stroke
    screen.stylusMove(20, 10);
    EXPECT_TRUE(screen.pageModified[0]);
    EXPECT_TRUE(screen.pageModified[1]);
}

TEST_F(PencilEngine, StrokesAllocateNothing)
{
    screen.paper = 1;
    for (int32_t size = 0; size < 5; ++size) {
        screen.activeEraser = size == 4;
        screen.penSize = size % 4;
        const size_t before = allocations;
        screen.DrawSegment(0, 0, 239, 319);
        screen.DrawSegment(239, 0, 0, 100);
        EXPECT_EQ(allocations, before) << "pen size " << size;
    }
}

TEST_F(PencilEngine, StrokeStartsOnlyThroughBeginStrokeAndEndsAtStylusUp)
{
    UseMarker();
    screen.page = 4;
    // A move without a stroke draws nothing and keeps no point.
    screen.stylusDown(10, 10);
    screen.stylusMove(20, 10);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(screen.lastX, 10);

    screen.stylusDown(30, 30);
    screen.BeginStroke(30, 30);
    EXPECT_TRUE(screen.pageModified[4]);
    screen.stylusMove(33, 30);
    screen.stylusUp(33, 30);
    EXPECT_EQ(Marked(), (std::set<Point>{{30, 30}, {31, 30}, {32, 30}}));
    EXPECT_EQ(screen.lastX, -1);

    // After the stylus up a reported move draws nothing.
    screen.stylusMove(40, 30);
    EXPECT_EQ(Marked().size(), 3u);
    EXPECT_FALSE(screen.pageModified[0]);
}

} // namespace
