#pragma once

// The points a segment of a stroke stamps: one per step along the longer
// axis (y when the two are equal), walked from that axis's lower end, the
// end of the range excluded, so that a segment of one point stamps nothing.
// Point k lies at first + k along the longer axis and across it at
//     minor0                                    on a horizontal or vertical segment,
//     int(float(k) * step + float(minor0))      otherwise,
// in single precision, the product rounded before the sum: the points of the
// original device, bit for bit. step is the slope dy / dx along x, and
// 1 / (dy / dx) along y, each rounded as the device rounded it.

#include <cstdint>

class SegmentSteps {
public:
    SegmentSteps(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

    int32_t count() const { return count_; }
    bool alongX() const { return alongX_; }
    int32_t first() const { return first_; }

    // Point k's coordinate across the longer axis. The multiply and the add
    // are separate statements so that no compiler fuses them.
    int32_t minor(int32_t k) const
    {
        if (flat_)
            return minor0_;
        const float across = static_cast<float>(k) * step_;
        const float at = across + static_cast<float>(minor0_);
        return static_cast<int32_t>(at);
    }
    int32_t x(int32_t k) const { return alongX_ ? first_ + k : minor(k); }
    int32_t y(int32_t k) const { return alongX_ ? minor(k) : first_ + k; }

private:
    bool alongX_ = true;
    bool flat_ = true;
    int32_t first_ = 0;
    int32_t count_ = 0;
    int32_t minor0_ = 0;
    float step_ = 0.0f;
};
