// The raster operations on small fixtures: modes, keys, clipping, masks,
// fills and outlines.

#include "raster/raster.h"
#include "tests/raster/reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr Pixel565 kWhite = 0xFFFF, kBlack = 0x0000;

SurfacePtr Filled(int32_t w, int32_t h, Pixel565 color)
{
    SurfacePtr s = CreateSurface(w, h);
    for (int32_t i = 0; i < w * h; ++i)
        s->pixels[i] = color;
    return s;
}

// A source whose pixel at (x, y) is distinct: x + 32 * y.
SurfacePtr Numbered(int32_t w, int32_t h)
{
    SurfacePtr s = CreateSurface(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s->row(y)[x] = static_cast<Pixel565>(x + 32 * y + 1);
    return s;
}

TEST(SurfaceTest, CreateGivesClearedPixelsAndNoKey)
{
    SurfacePtr s = CreateSurface(3, 2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 3);
    EXPECT_EQ(s->height, 2);
    EXPECT_EQ(s->colorKey, -1);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(s->pixels[i], 0);
    DestroySurface(std::move(s));
}

TEST(SurfaceTest, CreateRefusesEmptyAndNegativeSizes)
{
    EXPECT_FALSE(CreateSurface(0, 5));
    EXPECT_FALSE(CreateSurface(5, 0));
    EXPECT_FALSE(CreateSurface(-1, 5));
}

TEST(SurfaceTest, PixelsStartOnA64ByteBoundary)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 3}, {7, 13}, {240, 320}}) {
        const SurfacePtr s = CreateSurface(w, h);
        ASSERT_TRUE(s);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(s->pixels.get()) % 64, 0u) << w << " x " << h;
    }
}

// Every operation draws only inside the surface's clip and adds what it
// wrote, clipped, to the surface's changed rectangle.
TEST(DrawContextTest, OperationsKeepToTheClipAndReportWhatTheyWrote)
{
    const SurfacePtr image = Numbered(6, 6);
    const SurfacePtr mask = Filled(6, 6, 31 << 6);
    const std::vector<uint8_t> weights(36, 31);
    struct Case {
        const char* what;
        void (*draw)(DrawContext&, const Surface&, const Surface&, const std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"fill",
         [](DrawContext& c, const Surface&, const Surface&, const std::vector<uint8_t>&) {
             c.FillRect(Rect{1, 1, 7, 7}, kWhite);
         }},
        {"blit",
         [](DrawContext& c, const Surface& i, const Surface&, const std::vector<uint8_t>&) { c.Blit(1, 1, i); }},
        {"masked blit", [](DrawContext& c, const Surface& i, const Surface& m,
                           const std::vector<uint8_t>&) { c.BlitMasked(1, 1, i, m); }},
        {"weighted fill", [](DrawContext& c, const Surface&, const Surface&,
                             const std::vector<uint8_t>& w) { c.FillWeighted(1, 1, kWhite, w.data(), 6, 6, 6); }},
    };
    for (const Case& c : cases) {
        const SurfacePtr target = Filled(10, 10, kBlack);
        target->clip = Rect{3, 2, 10, 5};
        DrawContext context(*target);
        c.draw(context, *image, *mask, weights);
        EXPECT_EQ(target->takeChanged(), (Rect{3, 2, 7, 5})) << c.what;
        EXPECT_TRUE(target->changed.empty()) << c.what;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) {
                if (!Rect{3, 2, 7, 5}.contains(x, y)) {
                    EXPECT_EQ(target->row(y)[x], kBlack) << c.what << " at (" << x << ", " << y << ")";
                }
            }
    }
}

// A weighted fill is a masked blit of a surface of its colour through a
// mask of its weights: random pages and weights, widths 1 to 9 (the vector
// rows and the scalar ones), stamps across every edge of the page or of a
// clip inside it, blended and opaque.
TEST(DrawContextTest, WeightedFillEqualsTheMaskedBlitOfItsColour)
{
    std::srand(11);
    for (int32_t width = 1; width <= 9; ++width)
        for (const uint32_t alpha : {255u, 254u, 100u, 9u})
            for (int32_t trial = 0; trial < 40; ++trial) {
                const SurfacePtr page = CreateSurface(24, 16);
                for (int32_t i = 0; i < 24 * 16; ++i)
                    page->pixels[i] = static_cast<Pixel565>(std::rand());
                const SurfacePtr reference = CreateSurface(24, 16);
                std::copy_n(page->pixels.get(), 24 * 16, reference->pixels.get());
                page->clip = reference->clip = trial % 2 != 0 ? Rect{2, 1, 21, 15} : page->bounds();
                const int32_t height = 1 + std::rand() % 6, pitch = std::max(width, 8);
                std::vector<uint8_t> weights(static_cast<size_t>(pitch * height), 0);
                const SurfacePtr mask = CreateSurface(width, height);
                for (int32_t j = 0; j < height; ++j)
                    for (int32_t i = 0; i < width; ++i) {
                        const auto w = static_cast<uint8_t>(std::rand() % 32);
                        weights[static_cast<size_t>(j) * static_cast<size_t>(pitch) + static_cast<size_t>(i)] = w;
                        mask->row(j)[i] = static_cast<Pixel565>(w << 6);
                    }
                const auto colour = static_cast<Pixel565>(std::rand());
                const SurfacePtr solid = Filled(width, height, colour);
                const int32_t x = std::rand() % 30 - 4, y = std::rand() % 22 - 4;
                DrawContext onPage(*page), onReference(*reference);
                onPage.SetGlobalAlpha(alpha);
                onReference.SetGlobalAlpha(alpha);
                onPage.FillWeighted(x, y, colour, weights.data(), pitch, width, height);
                onReference.BlitMasked(x, y, *solid, *mask);
                ASSERT_TRUE(std::equal(page->pixels.get(), page->pixels.get() + 24 * 16, reference->pixels.get()))
                    << width << " x " << height << " at (" << x << ", " << y << "), alpha " << alpha;
            }
}

// A run of weighted stamps is the same stamps one call each: random pages
// with a clip, stamps inside, across every edge and outside, alphas that
// blend, copy and draw nothing. The pixels, the changed rectangle and the
// context's alpha afterwards are those of the single calls.
TEST(DrawContextTest, WeightedRunEqualsItsStampsOneByOne)
{
    std::srand(12);
    for (int32_t width = 1; width <= 9; ++width)
        for (int32_t trial = 0; trial < 30; ++trial) {
            const int32_t height = 1 + std::rand() % 6, pitch = std::max(width, 8);
            const SurfacePtr page = CreateSurface(24, 16);
            for (int32_t i = 0; i < 24 * 16; ++i)
                page->pixels[i] = static_cast<Pixel565>(std::rand());
            page->clip = trial % 2 ? Rect{2, 1, 21, 15} : page->bounds();
            const SurfacePtr reference = CreateSurface(24, 16);
            std::copy_n(page->pixels.get(), 24 * 16, reference->pixels.get());
            reference->clip = page->clip;
            std::vector<uint8_t> weights(static_cast<size_t>(pitch * height * 4), 0);
            for (uint8_t& w : weights)
                w = static_cast<uint8_t>(std::rand() % 32);
            std::vector<DrawContext::WeightedStamp> stamps;
            for (int32_t i = 0; i < 12; ++i) {
                const uint32_t alphas[] = {100u, 254u, 255u, 8u, 0x1F0u, 30u};
                stamps.push_back(DrawContext::WeightedStamp{
                    std::rand() % (28 + width) - width - 2, std::rand() % (20 + height) - height - 2,
                    weights.data() + static_cast<ptrdiff_t>(std::rand() % 4) * pitch * height,
                    alphas[std::rand() % 6]});
            }
            const auto colour = static_cast<Pixel565>(std::rand());
            DrawContext onPage(*page), onReference(*reference);
            onPage.SetGlobalAlpha(77);
            onPage.FillWeightedRun(colour, stamps.data(), static_cast<int32_t>(stamps.size()), pitch, width, height);
            for (const DrawContext::WeightedStamp& s : stamps) {
                onReference.SetGlobalAlpha(s.alpha);
                onReference.FillWeighted(s.x, s.y, colour, s.weights, pitch, width, height);
            }
            ASSERT_TRUE(std::equal(page->pixels.get(), page->pixels.get() + 24 * 16, reference->pixels.get()))
                << width << " x " << height << ", trial " << trial;
            EXPECT_EQ(page->changed, reference->changed) << width << " x " << height << ", trial " << trial;
            EXPECT_EQ(onPage.GlobalAlpha(), 77u);
        }
}

TEST(ColourTest, ConversionTruncates)
{
    EXPECT_EQ(ToRgb565(0xFFFFFF), 0xFFFF);
    EXPECT_EQ(ToRgb565(0x0000FF), 0xF800);
    EXPECT_EQ(ToRgb565(0xFF0000), 0x001F);
    EXPECT_EQ(ToRgb565(0xEBDBD9), 0xDEDD);
    EXPECT_EQ(ToRgb565(0xB0948F), 0x8CB6);
    EXPECT_EQ(FromRgb565(0xFFFF), 0xF8FCF8u);
}

// 252..255 copy, 251 and below blend.
TEST(DrawContextTest, OpaqueModeIsAlphaOrThreeEqual255)
{
    const Pixel565 source = reference::Make(31, 63, 31);
    for (uint32_t alpha : {251u, 252u, 253u, 254u, 255u, 0x1FCu}) {
        SurfacePtr target = Filled(4, 1, kBlack);
        SurfacePtr src = Filled(4, 1, source);
        DrawContext dc(*target);
        dc.SetGlobalAlpha(alpha);
        dc.Blit(0, 0, *src);
        dc.FillRect({2, 0, 4, 1}, source);
        const Pixel565 expected = (alpha & 0xFF) >= 252 ? source : reference::Blend(source, kBlack, alpha);
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(target->row(0)[x], expected) << "blit, alpha " << alpha;
        const Pixel565 filled = (alpha & 0xFF) >= 252 ? source : reference::Blend(source, expected, alpha);
        EXPECT_EQ(target->row(0)[3], filled) << "fill, alpha " << alpha;
    }
}

TEST(DrawContextTest, AlphaZeroToThreeLeavesTarget)
{
    for (uint32_t alpha = 0; alpha < 4; ++alpha) {
        SurfacePtr target = Numbered(5, 3);
        SurfacePtr src = Filled(5, 3, kWhite);
        DrawContext dc(*target);
        dc.SetGlobalAlpha(alpha);
        dc.Blit(0, 0, *src);
        dc.FillRect({0, 0, 5, 3}, kWhite);
        SurfacePtr expected = Numbered(5, 3);
        EXPECT_EQ(0, memcmp(target->pixels.get(), expected->pixels.get(), 30));
    }
}

TEST(DrawContextTest, KeyedPixelsStayInBothModes)
{
    for (uint32_t alpha : {255u, 128u}) {
        SurfacePtr target = Numbered(6, 2);
        SurfacePtr src = Filled(6, 2, 0x1234);
        src->colorKey = 0xF81F;
        src->row(0)[1] = 0xF81F;
        src->row(1)[4] = 0xF81F;
        DrawContext dc(*target);
        dc.SetGlobalAlpha(alpha);
        dc.Blit(0, 0, *src);
        SurfacePtr before = Numbered(6, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                const bool key = (y == 0 && x == 1) || (y == 1 && x == 4);
                const Pixel565 old = before->row(y)[x];
                const Pixel565 want = key ? old : alpha == 255 ? 0x1234 : reference::Blend(0x1234, old, alpha);
                EXPECT_EQ(target->row(y)[x], want) << "alpha " << alpha << " at " << x << "," << y;
            }
    }
}

// A key of -1 means none: a pixel equal to 0xFFFF (the low 16 bits of -1) is drawn.
TEST(DrawContextTest, NoKeyDrawsEveryPixel)
{
    SurfacePtr target = Filled(2, 1, kBlack);
    SurfacePtr src = Filled(2, 1, kWhite);
    DrawContext(*target).Blit(0, 0, *src);
    EXPECT_EQ(target->row(0)[0], kWhite);
}

struct ClipCase {
    const char* name;
    int32_t x, y;
    Rect sourceRect; // empty: the whole source
};

// Each case blits a numbered 10 x 4 source onto a 12 x 6 target and checks
// every target pixel against the source pixel that should land there.
TEST(DrawContextTest, ClippingKeepsTheVisiblePartInPlace)
{
    const ClipCase cases[] = {
        {"left edge at -3", -3, 0, {}},
        {"top edge at -2", 1, -2, {}},
        {"right and bottom cut", 7, 4, {}},
        {"wholly left", -10, 0, {}},
        {"wholly below", 0, 6, {}},
        {"far away", 2000000000, -2000000000, {}},
        {"source rectangle", 2, 1, {3, 1, 8, 3}},
        {"source rectangle cut on the left", -2, 1, {3, 1, 8, 3}},
        {"source rectangle outside the source", 0, 0, {8, 2, 14, 7}},
        {"empty source rectangle", 0, 0, {5, 1, 5, 3}},
    };
    for (const ClipCase& c : cases) {
        for (uint32_t alpha : {255u, 100u}) {
            SurfacePtr target = Filled(12, 6, kBlack);
            SurfacePtr src = Numbered(10, 4);
            DrawContext dc(*target);
            dc.SetGlobalAlpha(alpha);
            const Rect sr = c.sourceRect == Rect{} ? Rect{0, 0, 10, 4} : c.sourceRect;
            dc.Blit(c.x, c.y, *src, c.sourceRect == Rect{} ? nullptr : &c.sourceRect);
            for (int32_t ty = 0; ty < 6; ++ty)
                for (int32_t tx = 0; tx < 12; ++tx) {
                    const int64_t sx = int64_t(tx) - c.x + sr.left, sy = int64_t(ty) - c.y + sr.top;
                    const bool inside = sx >= sr.left && sx < sr.right && sy >= sr.top && sy < sr.bottom && sx < 10 &&
                                        sy < 4;
                    Pixel565 want = kBlack;
                    if (inside) {
                        const Pixel565 s = src->row(int32_t(sy))[sx];
                        want = alpha == 255 ? s : reference::Blend(s, kBlack, alpha);
                    }
                    ASSERT_EQ(target->row(ty)[tx], want) << c.name << ", alpha " << alpha << " at " << tx << "," << ty;
                }
        }
    }
}

TEST(DrawContextTest, BlitAtMinusThreeDrawsColumnsThreeToNine)
{
    SurfacePtr target = Filled(10, 1, kBlack);
    SurfacePtr src = Numbered(10, 1);
    DrawContext(*target).Blit(-3, 0, *src);
    for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(target->row(0)[x], src->row(0)[x + 3]);
    for (int32_t x = 7; x < 10; ++x)
        EXPECT_EQ(target->row(0)[x], kBlack);
}

struct MaskCase {
    const char* name;
    Pixel565 image, mask, target;
    uint32_t alpha;
    Pixel565 expected;
};

TEST(DrawContextTest, MaskedBlendUsesWeightFromBitsSixToTen)
{
    const MaskCase cases[] = {
        {"black mask leaves the target", kWhite, kBlack, 0x1234, 255, 0x1234},
        {"white mask moves 31/32", kWhite, kWhite, kBlack, 255, reference::Make(30, 61, 30)},
        {"alpha 8, weight 31 gives w = 0", kWhite, kWhite, kBlack, 8, kBlack},
        {"alpha 251 stays below 31", kWhite, kWhite, kBlack, 251, reference::Mix(kWhite, kBlack, 30)},
        {"only green bits 6..10 count", kWhite, 0x07C0, kBlack, 255, reference::Make(30, 61, 30)},
        {"red, blue and green bit 5 do not count", kWhite, 0xF83F, kBlack, 255, kBlack},
        {"white over white never drifts", kWhite, kWhite, kWhite, 255, kWhite},
        {"negative difference floors", kBlack, 0x0040, reference::Make(1, 1, 1), 255, kBlack},
    };
    for (const MaskCase& c : cases) {
        SurfacePtr target = Filled(3, 2, c.target);
        SurfacePtr image = Filled(3, 2, c.image);
        SurfacePtr mask = Filled(3, 2, c.mask);
        image->colorKey = c.image; // ignored by masked blits
        DrawContext dc(*target);
        dc.SetGlobalAlpha(c.alpha);
        dc.BlitMasked(0, 0, *image, *mask);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(target->pixels[i], c.expected) << c.name;
    }
}

TEST(DrawContextTest, MaskedBlitReadsMaskAtImageCoordinates)
{
    SurfacePtr target = Filled(4, 4, kBlack);
    SurfacePtr image = Filled(4, 4, kWhite);
    SurfacePtr mask = Filled(4, 4, kBlack);
    mask->row(2)[3] = kWhite;
    const Rect part{2, 1, 4, 3};
    DrawContext(*target).BlitMasked(-1, 0, *image, *mask, &part);
    // Source (3, 2) lands at (0, 1); nothing else is drawn.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(target->row(y)[x], x == 0 && y == 1 ? reference::Make(30, 61, 30) : kBlack) << x << "," << y;
}

TEST(DrawContextTest, MaskSmallerThanImageIsNotReadPastItsEnd)
{
    SurfacePtr target = Filled(4, 4, kBlack);
    SurfacePtr image = Filled(4, 4, kWhite);
    SurfacePtr mask = Filled(2, 2, kWhite);
    DrawContext(*target).BlitMasked(0, 0, *image, *mask);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(target->row(y)[x], x < 2 && y < 2 ? reference::Make(30, 61, 30) : kBlack);
}

TEST(DrawContextTest, FillAlpha128WhiteOverBlack)
{
    SurfacePtr target = Filled(3, 3, kBlack);
    DrawContext dc(*target);
    dc.SetGlobalAlpha(128);
    dc.FillRect({0, 0, 3, 3}, kWhite);
    EXPECT_EQ(target->row(1)[1], reference::Make(15, 31, 15));
}

TEST(DrawContextTest, FillClipsAndLeavesTheRest)
{
    SurfacePtr target = Filled(5, 4, kBlack);
    DrawContext dc(*target);
    dc.FillRect({-2, 2, 3, 10}, kWhite);
    dc.FillRect({4, 0, 2, 4}, kWhite); // empty
    dc.FillRect({INT32_MIN, INT32_MIN, INT32_MIN + 1, INT32_MAX}, kWhite);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(target->row(y)[x], y >= 2 && x < 3 ? kWhite : kBlack) << x << "," << y;
}

// '#' marks a pixel drawn once, '2' one blended twice (alpha 128 of white over black).
TEST(DrawContextTest, DrawRectCornersBelongToTheRows)
{
    struct Case {
        Rect rect;
        std::vector<const char*> picture;
    } cases[] = {
        {{0, 0, 5, 2}, {"#####.", "#####.", "......", "......"}},
        {{1, 0, 5, 4}, {".####.", ".#..#.", ".#..#.", ".####."}},
        {{0, 1, 1, 4}, {"......", "#.....", "2.....", "#....."}},
        {{2, 2, 5, 3}, {"......", "......", "..222.", "......"}},
        {{-1, -1, 3, 5}, {"..#...", "..#...", "..#...", "..#..."}},
        {{3, 3, 3, 6}, {"......", "......", "......", "......"}},
    };
    const Pixel565 once = reference::Blend(kWhite, kBlack, 128), twice = reference::Blend(kWhite, once, 128);
    for (const Case& c : cases) {
        SurfacePtr target = Filled(6, 4, kBlack);
        DrawContext dc(*target);
        dc.SetGlobalAlpha(128);
        dc.DrawRect(c.rect, kWhite);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                const char m = c.picture[y][x];
                EXPECT_EQ(target->row(y)[x], m == '#'   ? once
                                             : m == '2' ? twice
                                                        : kBlack)
                    << "rect {" << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom
                    << "} at " << x << "," << y;
            }
    }
}

TEST(DrawContextTest, ContextsOnOneSurfaceAreIndependent)
{
    SurfacePtr target = Filled(2, 1, kBlack);
    DrawContext blending(*target);
    blending.SetGlobalAlpha(128);
    DrawContext opaque(*target);
    opaque.FillRect({0, 0, 1, 1}, kWhite);
    blending.FillRect({1, 0, 2, 1}, kWhite);
    EXPECT_EQ(opaque.GlobalAlpha(), 255u);
    EXPECT_EQ(target->row(0)[0], kWhite);
    EXPECT_EQ(target->row(0)[1], reference::Make(15, 31, 15));
    EXPECT_EQ(opaque.GetPixel(1, 0), reference::Make(15, 31, 15));
}

} // namespace
