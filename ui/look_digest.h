#pragma once

// A 64-bit digest of what a widget's picture depends on: the screen repaints
// a widget whose digest changed. Each value is multiplied by an odd constant
// of its position and the products are summed, so the multiplies do not wait
// for each other and a change of any one value always changes the digest
// (an odd factor is invertible modulo 2^64). Texts are folded into one value
// first. Never 0, which means "repaint every frame".

#include <cstdint>

#include "foundation/wstring.h"

class LookDigest {
public:
    LookDigest& add(uint64_t v)
    {
        // 0x9E3779B97F4A7C15 (odd) times the odd numbers 1, 3, 5, ...: odd.
        h_ += v * (0x9E3779B97F4A7C15ull * (2 * n_ + 1));
        ++n_;
        return *this;
    }
    LookDigest& add(const void* p) { return add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    LookDigest& add(const WString& text)
    {
        uint64_t folded = 0xCBF29CE484222325ull;
        for (const char16_t* c = text.c_str(); *c; ++c)
            folded = (folded ^ *c) * 0x100000001B3ull;
        return add(folded).add(static_cast<uint64_t>(text.length()));
    }
    uint64_t value() const { return h_ | 1; }

private:
    uint64_t h_ = 0;
    uint64_t n_ = 0;
};
