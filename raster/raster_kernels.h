#pragma once

// The sets of loops DrawContext runs on. The same loops are compiled once
// for the baseline instruction set every CPU of the platform has and, on
// x86-64, once more for AVX2 and once for AVX-512 (BW and VL). At start the
// best set the CPU can run is chosen; tests and benchmarks may choose another
// to check or measure it. Every set gives exactly the same pixels.
//
// Each area loop covers a whole clipped area of width x height pixels;
// pitches are in pixels. One call per operation keeps small blits (the
// pencil's 5 x 5 stamps) cheap. A DrawContext takes the set in force when it
// is made and keeps it for its life.

#include "raster/raster.h"

#include <cstdint>
#include <vector>

struct RasterArea {
    Pixel565* d;
    int32_t dPitch;
    const Pixel565* s; // image or source; unused by fills
    int32_t sPitch;
    const Pixel565* m; // mask; masked blits only
    int32_t mPitch;
    int32_t width, height;
};

// A weighted run (DrawContext::FillWeightedRun) as the kernels take it.
// From the first stamp on, a kernel passes over the stamps whose alpha
// draws nothing, draws those whose top-left corner lies in corners, each
// one whole before the next (they overlap), widens the range of the corners
// drawn (minX..maxX, minY..maxY) by theirs, and stops at the first stamp
// outside corners, which the caller draws with clipping; it returns how
// many stamps it went through. A stamp in corners lies inside the target
// with the eight pixels from the start of each of its rows in that row (from
// x & ~3 for stamps up to five wide where the set's weightedRunFromFour
// says so); eight weights from every row's start are readable
// (weightPitch >= 8).
// A run marked inside has every stamp in corners: the kernel draws them all
// without a test each (a stamp whose alpha draws nothing has every k 0 and
// writes back what it read) and leaves minX..maxY as they were.
struct WeightedRun {
    Pixel565* target; // the target's pixel (0, 0)
    int32_t pitch;
    Pixel565 color;
    const DrawContext::WeightedStamp* stamps;
    int32_t count;
    int32_t weightPitch;
    int32_t width, height; // width 1..8
    Rect corners;
    int32_t minX, minY, maxX, maxY;
    bool inside;
};

struct RasterKernels {
    const char* name;
    void (*fill)(const RasterArea& a, Pixel565 color);
    void (*copyKeyed)(const RasterArea& a, Pixel565 key);
    void (*fillBlend)(const RasterArea& a, Pixel565 color, uint32_t alpha);
    void (*blend)(const RasterArea& a, uint32_t alpha);
    void (*blendKeyed)(const RasterArea& a, Pixel565 key, uint32_t alpha);
    void (*maskOpaque)(const RasterArea& a);
    void (*maskBlend)(const RasterArea& a, uint32_t alpha);
    int32_t (*fillWeightedRun)(WeightedRun& run);
    // fillWeightedRun draws a stamp up to five wide as the eight pixels of
    // each row from x & ~3, which hold it wherever it lies.
    bool weightedRunFromFour;
    // A whole small image through a mask of its size onto d, as maskOpaque
    // or maskBlend by the alpha: width and height 1..8, at most 32 pixels
    // (IsSmallMaskedImage), by the entry of its height (maskSmall[0] is
    // never called). A stamp's blit, in one call without an area to
    // describe it, and few enough arguments for the caller to jump to it.
    using MaskSmall = void (*)(Pixel565* d, int32_t dPitch, const Surface& image, const Surface& mask, uint32_t alpha);
    MaskSmall maskSmall[9];
};

// What maskSmall takes: width and height 1..8, at most 32 pixels.
constexpr bool IsSmallMaskedImage(int32_t width, int32_t height)
{
    return static_cast<uint32_t>(width) - 1 < 8 && static_cast<uint32_t>(height) - 1 < 8 && width * height <= 32;
}

// The baseline set, always there.
const RasterKernels& PlainRasterKernels();

// Every set this CPU can run, the baseline first.
std::vector<const RasterKernels*> AvailableRasterKernels();

// The set DrawContext uses; at start the last of AvailableRasterKernels.
const RasterKernels& ActiveRasterKernels();
void UseRasterKernels(const RasterKernels& kernels);
