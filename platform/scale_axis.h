#pragma once

#include <cstdint>

// One direction of the picture on the screen: each of the source's pixels a
// block of `scale` whole screen pixels, and `extra` more screen pixels, each
// the half-and-half blend of the two pixels it parts, spread evenly over the
// source - 1 gaps between blocks (at most one a gap, so extra < source).
// With extra 0 this is the plain whole-number scale.
//
// Block i begins at i * scale + B(i), B(i) = i * extra / (source - 1) (whole
// division): B(0) = 0, B(source - 1) = extra, and B grows by 0 or 1 from one
// block to the next, which is whether a blended pixel lies between them.
struct ScaleAxis {
    int32_t source = 0;
    int32_t scale = 1;
    int32_t extra = 0;

    int32_t size() const { return source * scale + extra; }
    // The first screen pixel of block i (0 <= i < source).
    int32_t start(int32_t i) const { return i * scale + (source > 1 ? i * extra / (source - 1) : 0); }
    // Whether a blended pixel follows block i, between it and block i + 1.
    bool blendAfter(int32_t i) const { return i + 1 < source && start(i + 1) - start(i) > scale; }
    // The screen pixels that show source pixels [from, to): their blocks and
    // the blended pixels beside them.
    int32_t begin(int32_t from) const { return start(from) - (from > 0 && blendAfter(from - 1) ? 1 : 0); }
    int32_t end(int32_t to) const { return to < source ? start(to) : size(); }
    // The source pixel that screen pixel x (0 <= x < size()) belongs to; a
    // blended pixel belongs to the block before it (blended is then true).
    int32_t at(int32_t x, bool& blended) const;
};
