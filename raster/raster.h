#pragma once

// Pixels, colours, surfaces and the drawing context: the contract every
// picture of the program is drawn through. The implementation is beside it
// (surface.cpp, draw_context.cpp and the row kernels).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Red in bits 11..15, green in 5..10, blue in 0..4.
using Pixel565 = uint16_t;

// A stored colour 0x00BBGGRR: red in the low byte.
using RgbColor = uint32_t;

// Truncation, no rounding: (R >> 3) << 11 | (G >> 2) << 5 | (B >> 3).
constexpr Pixel565 ToRgb565(RgbColor color)
{
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return static_cast<Pixel565>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// The weight (0..31) a mask pixel gives in masked blits: the top five bits
// of its green field.
constexpr uint8_t MaskWeightOf(Pixel565 m) { return static_cast<uint8_t>((m >> 6) & 31); }

// The colour read back from a pixel: the low bits of each channel are zero.
constexpr RgbColor FromRgb565(Pixel565 p)
{
    const uint32_t r = (p >> 8) & 0xF8, g = (p >> 3) & 0xFC, b = (p << 3) & 0xF8;
    return r | g << 8 | b << 16;
}

// Right and bottom are exclusive.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return !(left < right && top < bottom); }
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles (empty when they do not meet), and the
// smallest rectangle holding both (an empty one adds nothing).
inline Rect Intersect(const Rect& a, const Rect& b)
{
    const Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                 a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return r.empty() ? Rect() : r;
}

inline Rect Union(const Rect& a, const Rect& b)
{
    if (a.empty())
        return b.empty() ? Rect() : b;
    if (b.empty())
        return a;
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
                a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Frees what AllocatePixels gave.
struct PixelsFree {
    void operator()(Pixel565* p) const;
};
using PixelBuffer = std::unique_ptr<Pixel565[], PixelsFree>;

// Zeroed pixels starting on a 64-byte boundary (a cache line, and the widest
// vector load); none when the count is 0 or memory is exhausted.
PixelBuffer AllocatePixels(size_t count);

// A 16-bit image, rows of width pixels one after the other from a 64-byte
// boundary. colorKey -1 means no key; 0..0xFFFF is the pixel that keyed
// blits skip.
struct Surface {
    Surface(int32_t w, int32_t h);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Pixel565* row(int32_t y) { return pixels.get() + static_cast<intptr_t>(y) * width; }
    const Pixel565* row(int32_t y) const { return pixels.get() + static_cast<intptr_t>(y) * width; }

    Rect bounds() const { return Rect{0, 0, width, height}; }
    // Takes the rectangle changed since the last call and starts afresh.
    Rect takeChanged()
    {
        const Rect r = changed;
        changed = Rect();
        return r;
    }

    const int32_t width;
    const int32_t height;
    int32_t colorKey = -1;
    PixelBuffer pixels;
    // Drawing contexts made on the surface draw only inside clip: the whole
    // surface, unless a repaint narrows it for its length.
    Rect clip;
    // The union of what drawing contexts wrote since takeChanged (writes
    // through row() add nothing: whoever writes so reports it with
    // noteChanged).
    Rect changed;

    void noteChanged(const Rect& r) { changed = Union(changed, r); }
};

using SurfacePtr = std::unique_ptr<Surface>;

// None when the size is not positive or memory is exhausted. The pixels are cleared to 0.
SurfacePtr CreateSurface(int32_t width, int32_t height);
void DestroySurface(SurfacePtr surface);
// The pixel at (x, y) becomes the surface's colour key.
void SetColorKeyFromPixel(Surface& surface, int32_t x, int32_t y);
// The pixels as 8-bit RGBA rows from the top, each channel as FromRgb565
// reads it, all opaque: what a browser's image takes.
std::vector<uint8_t> OpaqueRgba(const Surface& surface);

struct RasterKernels;

// A short-lived drawing context on one target. Clip is the whole target; the
// global alpha starts at 255. (alpha | 3) == 255 is opaque mode, below that
// blend mode. It draws with the raster kernel set in force when it is made.
class DrawContext {
public:
    explicit DrawContext(Surface& target);

    void SetGlobalAlpha(uint32_t alpha) { alpha_ = alpha & 0xFF; }
    uint32_t GlobalAlpha() const { return alpha_; }

    // source == nullptr: the whole source.
    void Blit(int32_t x, int32_t y, const Surface& source, const Rect* source_rect = nullptr);
    void BlitMasked(int32_t x, int32_t y, const Surface& image, const Surface& mask, const Rect* source_rect = nullptr);
    void FillRect(const Rect& rect, Pixel565 color);
    // A solid colour through weights (0..31, width x height of them, rows
    // pitch apart) with the top-left weight at (x, y): the pixels of a masked
    // blit of a surface of that colour through a mask whose weights these
    // are, in one pass. With a pitch of 8 or more, rows up to 8 wide go eight
    // pixels at a time.
    void FillWeighted(int32_t x, int32_t y, Pixel565 color, const uint8_t* weights, int32_t pitch, int32_t width,
                      int32_t height);
    // One stamp of a run: its top-left corner, its weights and its alpha.
    struct WeightedStamp {
        int32_t x;
        int32_t y;
        const uint8_t* weights;
        uint32_t alpha;
    };
    // How a run's stamps lie. Straight: along a straight line, as a
    // segment's points, each corner's x never turning back and neither its
    // y, so that the first and the last stamp of any part of the run bound
    // the corners of those between them. A run said to be Straight that
    // turns back could be drawn out of bounds.
    enum class StampPath { Any, Straight };
    // FillWeighted of each stamp in turn, each with its own alpha, all of one
    // colour, size and pitch: the same pixels, with the work of a call (the
    // colour's lanes, the changed rectangle) done once for the run. The
    // context's alpha is left as it was.
    void FillWeightedRun(Pixel565 color, const WeightedStamp* stamps, int32_t count, int32_t pitch, int32_t width,
                         int32_t height, StampPath path = StampPath::Any);
    void DrawRect(const Rect& rect, Pixel565 color);
    Pixel565 GetPixel(int32_t x, int32_t y) const { return target_.row(y)[x]; }

    Surface& target() const { return target_; }

private:
    // BlitMasked's way for any image but a whole small one inside the clip.
    void BlitMaskedClipped(int32_t x, int32_t y, const Surface& image, const Surface& mask, const Rect* source_rect);

    Surface& target_;
    Rect clip_;
    uint32_t alpha_ = 255;
    const RasterKernels* kernels_;
};
