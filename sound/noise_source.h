#pragma once

// The voices' own white noise: a 32-bit xorshift started from a seed, so the
// same sequence of calls gives the same samples on every machine and run.

#include <cstdint>

class NoiseSource {
public:
    explicit NoiseSource(uint32_t value = 0x9E3779B9u) { seed(value); }

    // A zero seed would stay zero for ever; it starts from another value.
    void seed(uint32_t value) { state_ = value != 0 ? value : 0x9E3779B9u; }

    // Uniform in [-1, 1).
    float next()
    {
        step();
        return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
    }
    // Uniform in [0, 1).
    float unit()
    {
        step();
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

private:
    void step()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
    }

    uint32_t state_ = 0;
};
