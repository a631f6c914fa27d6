// Every kernel set this CPU can run (the baseline loops always, the AVX2 and
// AVX-512 loops where the CPU has them) against the per-channel reference:
// all alphas 0..255, all mask weights 0..31, a large sample of source and
// target pixels (negative differences included, where floor and truncation
// part ways), at every width 1..33 so that vector bodies, scalar tails and
// masked row ends are all covered, with a border that must stay untouched;
// areas at every alignment and of every small height, so that rows grouped
// several to a step and rows longer than one step start everywhere; and runs
// of weighted stamps, stamp by stamp, against the same reference.

#include "raster/raster.h"
#include "raster/raster_kernels.h"
#include "tests/raster/reference.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRows = 6;
constexpr Pixel565 kBorder = 0x5A5A;

// Pixel pairs: the channel extremes against each other, then random ones.
class PixelSource {
public:
    PixelSource()
    {
        const Pixel565 corners[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0821, 0xF7DE, 0x8410, 0x7BEF};
        for (Pixel565 a : corners)
            for (Pixel565 b : corners)
                fixed_.push_back({a, b});
    }
    std::pair<Pixel565, Pixel565> Next()
    {
        if (index_ < fixed_.size())
            return fixed_[index_++];
        return {static_cast<Pixel565>(random_()), static_cast<Pixel565>(random_())};
    }

private:
    std::vector<std::pair<Pixel565, Pixel565>> fixed_;
    size_t index_ = 0;
    std::mt19937 random_{1234};
};

class KernelEqualityTest : public ::testing::TestWithParam<const RasterKernels*> {
protected:
    void SetUp() override { UseRasterKernels(*GetParam()); }
    void TearDown() override { UseRasterKernels(*AvailableRasterKernels().back()); }

    // Runs draw on a (left + width + 1) x rows target whose columns from left
    // on hold sampled pixels and whose other columns are a border (draw puts
    // the source at x = left, 1 unless told), and checks every pixel against
    // expect(source, target, mask).
    void Check(const std::string& what, uint32_t alpha, int32_t width,
               const std::function<void(DrawContext&, const Surface& source, const Surface& mask)>& draw,
               const std::function<Pixel565(Pixel565 s, Pixel565 d, Pixel565 m)>& expect, bool keyed = false,
               int32_t left = 1, int32_t rows = kRows)
    {
        const int32_t stride = left + width + 1;
        SurfacePtr target = CreateSurface(stride, rows);
        SurfacePtr source = CreateSurface(width, rows);
        SurfacePtr mask = CreateSurface(width, rows);
        std::vector<Pixel565> before(static_cast<size_t>(stride) * rows);
        for (int32_t y = 0; y < rows; ++y) {
            for (int32_t x = 0; x < left; ++x)
                target->row(y)[x] = kBorder;
            target->row(y)[left + width] = kBorder;
            for (int32_t x = 0; x < width; ++x) {
                const auto [s, d] = pixels_.Next();
                source->row(y)[x] = s;
                target->row(y)[x + left] = d;
                // Weight cycles through 0..31; the other mask bits are noise that must not count.
                const uint32_t weight = static_cast<uint32_t>(weightCounter_++ % 32);
                mask->row(y)[x] = static_cast<Pixel565>((weight << 6) | (noise_() & 0xF83F));
            }
        }
        if (keyed) {
            // Every third pixel of the source is the key.
            source->colorKey = source->row(0)[0];
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = (y % 3); x < width; x += 3)
                    source->row(y)[x] = static_cast<Pixel565>(source->colorKey);
        }
        for (int32_t i = 0; i < stride * rows; ++i)
            before[i] = target->pixels[i];

        DrawContext dc(*target);
        dc.SetGlobalAlpha(alpha);
        draw(dc, *source, *mask);

        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < stride; ++x) {
                const Pixel565 d = before[y * stride + x];
                Pixel565 want = d;
                if (x >= left && x < left + width) {
                    const Pixel565 s = source->row(y)[x - left];
                    want = keyed && s == source->colorKey ? d : expect(s, d, mask->row(y)[x - left]);
                }
                const Pixel565 got = target->row(y)[x];
                if (got != want) {
                    ADD_FAILURE() << GetParam()->name << ", " << what << ", alpha " << alpha << ", width " << width
                                  << ", left " << left << ", rows " << rows << ", at " << x << "," << y << ": got "
                                  << std::hex << got << " want " << want;
                    ++failures_;
                }
            }
    }

    // Stops one operation after a handful of failures instead of thousands.
    bool TooMany() const { return failures_ > 20; }

    PixelSource pixels_;
    std::mt19937 noise_{99};
    uint64_t weightCounter_ = 0;
    int failures_ = 0;
};

bool Opaque(uint32_t alpha) { return (alpha | 3) == 255; }

TEST_P(KernelEqualityTest, BlitMatchesTheReference)
{
    for (uint32_t alpha = 0; alpha < 256 && !TooMany(); ++alpha)
        for (int32_t width = 1; width <= 33; ++width)
            for (bool keyed : {false, true})
                Check(
                    keyed ? "keyed blit" : "blit", alpha, width,
                    [](DrawContext& dc, const Surface& s, const Surface&) { dc.Blit(1, 0, s); },
                    [alpha](Pixel565 s, Pixel565 d, Pixel565) {
                        return Opaque(alpha) ? s : reference::Blend(s, d, alpha);
                    },
                    keyed);
}

TEST_P(KernelEqualityTest, FillMatchesTheReference)
{
    std::mt19937 colors(7);
    for (uint32_t alpha = 0; alpha < 256 && !TooMany(); ++alpha)
        for (int32_t width = 1; width <= 33; ++width) {
            const Pixel565 color = width == 1 ? 0xFFFF : width == 2 ? 0x0000 : static_cast<Pixel565>(colors());
            Check(
                "fill", alpha, width,
                [width, color](DrawContext& dc, const Surface&, const Surface&) {
                    dc.FillRect({1, 0, width + 1, kRows}, color);
                },
                [alpha, color](Pixel565, Pixel565 d, Pixel565) {
                    return Opaque(alpha) ? color : reference::Blend(color, d, alpha);
                });
        }
}

TEST_P(KernelEqualityTest, MaskedBlitMatchesTheReferenceForEveryWeight)
{
    for (uint32_t alpha = 0; alpha < 256 && !TooMany(); ++alpha)
        for (int32_t width = 1; width <= 33; ++width)
            Check(
                "masked blit", alpha, width,
                [](DrawContext& dc, const Surface& s, const Surface& m) { dc.BlitMasked(1, 0, s, m); },
                [alpha](Pixel565 s, Pixel565 d, Pixel565 m) {
                    return reference::Mix(s, d, reference::MaskWeight(m, alpha));
                });
}

// Long rows as the program draws them: the 240-pixel page, at an odd offset.
TEST_P(KernelEqualityTest, PageWideRowsMatchTheReference)
{
    for (uint32_t alpha : {0u, 3u, 4u, 100u, 128u, 228u, 251u, 252u, 255u}) {
        Check(
            "page-wide blit", alpha, 239, [](DrawContext& dc, const Surface& s, const Surface&) { dc.Blit(1, 0, s); },
            [alpha](Pixel565 s, Pixel565 d, Pixel565) { return Opaque(alpha) ? s : reference::Blend(s, d, alpha); });
        Check(
            "page-wide fill", alpha, 239,
            [](DrawContext& dc, const Surface&, const Surface&) {
                dc.FillRect({1, 0, 240, kRows}, 0x7BEF);
            },
            [alpha](Pixel565, Pixel565 d, Pixel565) {
                return Opaque(alpha) ? 0x7BEF : reference::Blend(0x7BEF, d, alpha);
            });
        Check(
            "page-wide masked blit", alpha, 239,
            [](DrawContext& dc, const Surface& s, const Surface& m) { dc.BlitMasked(1, 0, s, m); },
            [alpha](Pixel565 s, Pixel565 d, Pixel565 m) {
                return reference::Mix(s, d, reference::MaskWeight(m, alpha));
            });
    }
}

// Every operation at every start within a 64-byte line (left 0..32 pixels)
// and every height 1..9, for widths around the steps of each set: rows of up
// to eight pixels go four to an AVX-512 step and whole small images (rows one
// after the other) one image to a step, rows of up to sixteen two to a step,
// longer ones 32 pixels a step with a masked end. Colours whose two bytes
// differ keep the opaque fill off the C library's memset.
TEST_P(KernelEqualityTest, AreasAtEveryAlignmentAndHeightMatchTheReference)
{
    const int32_t widths[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 97, 130};
    for (uint32_t alpha : {255u, 100u, 128u})
        for (int32_t width : widths)
            for (int32_t rows = 1; rows <= 9 && !TooMany(); ++rows)
                for (int32_t left = 0; left <= 32; ++left) {
                    auto blendOrCopy = [alpha](Pixel565 s, Pixel565 d, Pixel565) {
                        return Opaque(alpha) ? s : reference::Blend(s, d, alpha);
                    };
                    for (bool keyed : {false, true})
                        Check(
                            keyed ? "keyed blit" : "blit", alpha, width,
                            [left](DrawContext& dc, const Surface& s, const Surface&) { dc.Blit(left, 0, s); },
                            blendOrCopy, keyed, left, rows);
                    Check(
                        "masked blit", alpha, width,
                        [left](DrawContext& dc, const Surface& s, const Surface& m) { dc.BlitMasked(left, 0, s, m); },
                        [alpha](Pixel565 s, Pixel565 d, Pixel565 m) {
                            return reference::Mix(s, d, reference::MaskWeight(m, alpha));
                        },
                        false, left, rows);
                    Check(
                        "fill", alpha, width,
                        [left, width, rows](DrawContext& dc, const Surface&, const Surface&) {
                            dc.FillRect({left, 0, left + width, rows}, 0x3A6C);
                        },
                        [alpha](Pixel565, Pixel565 d, Pixel565) {
                            return Opaque(alpha) ? Pixel565{0x3A6C} : reference::Blend(0x3A6C, d, alpha);
                        },
                        false, left, rows);
                }
}

// Runs of weighted stamps as the pencil draws them, every size 1..8 x 1..8:
// stamps that walk a pixel at a time, so that each overlaps the last, with
// jumps across the clip's edges and the page's (the stamps there take the
// clipped path in the middle of a run), alphas that draw nothing, blend and
// copy, and weights each in its own block so that a read past a block is
// caught by the sanitizer build. The page is odd-sized, so rows start at
// every alignment. Every pixel must be the reference's after the stamps in
// turn, nothing outside the clip may move, and the changed rectangle is the
// union of the clipped stamps that drew. Each case is drawn twice: stamps
// anywhere, and stamps along a straight line (each x and y moving one way by
// 0 or 1), whose runs wholly inside the clip take the kernel without a test
// per stamp and the others the clipped way.
TEST_P(KernelEqualityTest, WeightedRunMatchesTheReferenceStampByStamp)
{
    constexpr int32_t kWidth = 37, kHeight = 19, kStamps = 24;
    const Rect clips[] = {{0, 0, kWidth, kHeight}, {3, 2, 30, 16}, {1, 4, 35, 19}};
    const uint32_t alphas[] = {0u, 3u, 8u, 9u, 100u, 128u, 251u, 252u, 254u, 255u, 0x1FFu};
    std::mt19937 random(2024);
    int32_t straightInside = 0, straightCut = 0;
    for (int32_t width = 1; width <= 8 && !TooMany(); ++width)
        for (int32_t height = 1; height <= 8; ++height)
            for (int32_t pitch : {width, 8, 13})
                for (const Rect& clip : clips)
                    for (const DrawContext::StampPath path :
                         {DrawContext::StampPath::Any, DrawContext::StampPath::Straight}) {
                        const bool straight = path == DrawContext::StampPath::Straight;
                        SurfacePtr page = CreateSurface(kWidth, kHeight);
                        for (int32_t i = 0; i < kWidth * kHeight; ++i)
                            page->pixels[i] = static_cast<Pixel565>(random());
                        page->clip = clip;
                        std::vector<Pixel565> want(page->pixels.get(), page->pixels.get() + kWidth * kHeight);
                        std::vector<std::vector<uint8_t>> blocks(
                            4, std::vector<uint8_t>(static_cast<size_t>(pitch * height)));
                        for (std::vector<uint8_t>& block : blocks)
                            for (uint8_t& w : block)
                                w = static_cast<uint8_t>(random() % 32);
                        std::vector<DrawContext::WeightedStamp> stamps;
                        int32_t x = 10, y = 6;
                        const int32_t dx = random() % 2 ? 1 : -1, dy = random() % 2 ? 1 : -1;
                        if (straight) {
                            x = static_cast<int32_t>(random() % (kWidth + width + 4)) - width - 2;
                            y = static_cast<int32_t>(random() % (kHeight + height + 4)) - height - 2;
                        }
                        for (int32_t i = 0; i < kStamps; ++i) {
                            if (straight) {
                                x += random() % 3 == 0 ? dx : 0;
                                y += random() % 3 == 0 ? dy : 0;
                            } else if (random() % 5 == 0) {
                                x = static_cast<int32_t>(random() % (kWidth + width + 4)) - width - 2;
                                y = static_cast<int32_t>(random() % (kHeight + height + 4)) - height - 2;
                            } else {
                                x += static_cast<int32_t>(random() % 3) - 1;
                                y += static_cast<int32_t>(random() % 3) - 1;
                            }
                            const uint32_t alpha = random() % 3 ? alphas[random() % std::size(alphas)] : random() % 256;
                            stamps.push_back({x, y, blocks[random() % blocks.size()].data(), alpha});
                        }
                        const auto colour = static_cast<Pixel565>(random());

                        Rect changed;
                        bool cut = false;
                        for (const DrawContext::WeightedStamp& s : stamps) {
                            const uint32_t alpha = s.alpha & 0xFF;
                            const Rect whole{s.x, s.y, s.x + width, s.y + height};
                            const Rect drawn = Intersect(whole, clip);
                            if (drawn.empty() || (!Opaque(alpha) && 31 * alpha < 256))
                                continue;
                            cut = cut || drawn != whole || s.x + 8 > kWidth;
                            changed = Union(changed, drawn);
                            for (int32_t py = drawn.top; py < drawn.bottom; ++py)
                                for (int32_t px = drawn.left; px < drawn.right; ++px) {
                                    const uint8_t w = s.weights[(py - s.y) * pitch + (px - s.x)];
                                    Pixel565& d = want[py * kWidth + px];
                                    d = reference::Mix(colour, d,
                                                       reference::MaskWeight(static_cast<Pixel565>(w << 6), alpha));
                                }
                        }
                        DrawContext dc(*page);
                        dc.SetGlobalAlpha(77);
                        dc.FillWeightedRun(colour, stamps.data(), kStamps, pitch, width, height, path);
                        if (straight)
                            ++(cut ? straightCut : straightInside);

                        const std::string what = std::string(GetParam()->name) + ", " + std::to_string(width) + " x " +
                                                 std::to_string(height) + ", pitch " + std::to_string(pitch) +
                                                 ", clip left " + std::to_string(clip.left) +
                                                 (straight ? ", straight" : "");
                        for (int32_t i = 0; i < kWidth * kHeight && !TooMany(); ++i)
                            if (page->pixels[i] != want[i]) {
                                ADD_FAILURE() << what << ", at " << i % kWidth << "," << i / kWidth << ": got "
                                              << std::hex << page->pixels[i] << " want " << want[i];
                                ++failures_;
                            }
                        EXPECT_EQ(page->changed, changed) << what;
                        EXPECT_EQ(dc.GlobalAlpha(), 77u) << what;
                    }
    // Both ways of a straight run were taken, many times.
    EXPECT_GT(straightInside, 50);
    EXPECT_GT(straightCut, 50);
}

std::string SetName(const ::testing::TestParamInfo<const RasterKernels*>& info) { return info.param->name; }

INSTANTIATE_TEST_SUITE_P(EveryKernelSet, KernelEqualityTest, ::testing::ValuesIn(AvailableRasterKernels()), SetName);

// The reference itself, on the cases where floor and truncation differ.
TEST(ReferenceTest, FloorsNegativeDifferences)
{
    EXPECT_EQ(reference::FloorDiv(-1, 32), -1);
    EXPECT_EQ(reference::FloorDiv(-32, 32), -1);
    EXPECT_EQ(reference::FloorDiv(-33, 32), -2);
    EXPECT_EQ(reference::FloorDiv(31, 32), 0);
    // Black over a red of 1 at weight 1: 1 + floor(-1 / 32) = 0, truncation would keep 1.
    EXPECT_EQ(reference::Mix(0x0000, 0x0800, 1), 0x0000);
    // White over black at alpha 251: 31/32 and 62/64 of the way.
    EXPECT_EQ(reference::Blend(0xFFFF, 0x0000, 251), reference::Make(30, 61, 30));
}

TEST(KernelSetsTest, PlainSetIsAlwaysThereAndFirst)
{
    const std::vector<const RasterKernels*> sets = AvailableRasterKernels();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), &PlainRasterKernels());
    EXPECT_EQ(&ActiveRasterKernels(), sets.back());
}

} // namespace
