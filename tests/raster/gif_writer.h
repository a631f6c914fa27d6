#pragma once

// Builds small GIF images in memory with giflib's encoder, for the decoder tests.

#include <gif_lib.h>

#include <cstdint>
#include <vector>

namespace testgif {

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    std::vector<uint8_t> indices; // width x height, rows in display order
    std::vector<GifColorType> localPalette;
};

inline int Append(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// A palette's size must be a power of two; unused entries are black.
inline ColorMapObject* MakeMap(std::vector<GifColorType> colors)
{
    int size = 2;
    while (size < static_cast<int>(colors.size()))
        size *= 2;
    colors.resize(size, GifColorType{0, 0, 0});
    return GifMakeMapObject(size, colors.data());
}

inline std::vector<uint8_t> Encode(int screenWidth, int screenHeight, const std::vector<GifColorType>& palette,
                                   const std::vector<Frame>& frames, int background = 0)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    ColorMapObject* global = palette.empty() ? nullptr : MakeMap(palette);
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, global);
    for (const Frame& f : frames) {
        ColorMapObject* local = f.localPalette.empty() ? nullptr : MakeMap(f.localPalette);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local);
        std::vector<uint8_t> rows = f.indices;
        if (f.interlace) {
            // Lines go out in the four passes' order.
            rows.clear();
            static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.height; y += step[pass])
                    rows.insert(rows.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
        }
        for (int y = 0; y < f.height; ++y)
            EGifPutLine(gif, rows.data() + y * f.width, f.width);
        if (local)
            GifFreeMapObject(local);
    }
    EGifCloseFile(gif, &error);
    if (global)
        GifFreeMapObject(global);
    return out;
}

} // namespace testgif
