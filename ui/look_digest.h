#pragma once

// A 64-bit digest (FNV-1a over whole values) of what a widget's picture
// depends on: the screen repaints a widget whose digest changed. Never 0,
// which means "repaint every frame".

#include <cstdint>

#include "foundation/wstring.h"

class LookDigest {
public:
    LookDigest& add(uint64_t v)
    {
        h_ = (h_ ^ v) * 0x100000001B3ull;
        return *this;
    }
    LookDigest& add(const void* p) { return add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    LookDigest& add(const WString& text)
    {
        add(static_cast<uint64_t>(text.length()));
        for (const char16_t* c = text.c_str(); *c; ++c)
            add(static_cast<uint64_t>(*c));
        return *this;
    }
    uint64_t value() const { return h_ | 1; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};
