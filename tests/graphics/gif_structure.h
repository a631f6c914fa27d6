/*
 * Walks a GIF from its header to the trailer and records version, size, palettes, frame count and
 * interlacing, without unpacking the image data. One position moves through the bytes, and the
 * remaining length is checked before they are read. Data that ends early or holds an unknown block
 * gives back what was gathered so far, so wellFormed must be tested to tell a complete walk from a
 * broken one.
 */
#pragma once

// A walk over the blocks of a GIF file, enough to check the properties the
// program's images must have without decoding the pixels.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct GifStructure {
    bool wellFormed = false;
    std::string version;
    int32_t width = 0, height = 0;
    bool globalPalette = false;
    std::vector<std::array<uint8_t, 3>> palette;
    int32_t frames = 0;
    bool interlaced = false;
    bool localPalette = false;
};

inline GifStructure ReadGifStructure(std::span<const uint8_t> data)
{
    GifStructure gif;
    size_t pos = 0;
    auto need = [&](size_t n) { return pos + n <= data.size(); };
    auto skipSubBlocks = [&]() {
        // A length byte is followed by that many bytes, and length 0 ends the chain: 2, a, b, 0
        // moves pos by 4.
        while (need(1)) {
            const uint8_t size = data[pos++];
            if (size == 0)
                return true;
            if (!need(size))
                return false;
            pos += size;
        }
        return false;
    };
    if (!need(13))
        return gif;
    gif.version.assign(reinterpret_cast<const char*>(data.data()), 6);
    gif.width = data[6] | data[7] << 8;
    gif.height = data[8] | data[9] << 8;
    const uint8_t flags = data[10];
    pos = 13;
    gif.globalPalette = flags & 0x80;
    if (gif.globalPalette) {
        // The low three bits give 2 entries for 0 and 256 for 7.
        const size_t entries = size_t{1} << ((flags & 7) + 1);
        if (!need(entries * 3))
            return gif;
        for (size_t i = 0; i < entries; ++i, pos += 3)
            gif.palette.push_back({data[pos], data[pos + 1], data[pos + 2]});
    }
    while (need(1)) {
        const uint8_t block = data[pos++];
        if (block == 0x3B) {
            gif.wellFormed = true;
            return gif;
        }
        if (block == 0x21) {
            if (!need(1))
                return gif;
            ++pos;
            if (!skipSubBlocks())
                return gif;
        } else if (block == 0x2C) {
            if (!need(10))
                return gif;
            const uint8_t imageFlags = data[pos + 8];
            pos += 9;
            ++gif.frames;
            gif.interlaced = gif.interlaced || (imageFlags & 0x40);
            if (imageFlags & 0x80) {
                gif.localPalette = true;
                // This may move pos past the end. The next need(1) then fails and the walk stops
                // unfinished.
                pos += (size_t{1} << ((imageFlags & 7) + 1)) * 3;
            }
            ++pos; // LZW minimum code size
            if (!skipSubBlocks())
                return gif;
        } else {
            return gif;
        }
    }
    return gif;
}
