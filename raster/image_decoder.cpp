#include "raster/image_decoder.h"

#include "raster/image_resources.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct MemoryReader {
    std::span<const uint8_t> data;
    size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (count <= 0)
        return 0;
    const size_t left = reader->data.size() - reader->position;
    const size_t n = std::min(left, static_cast<size_t>(count));
    std::memcpy(buffer, reader->data.data() + reader->position, n);
    reader->position += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Skips an extension block and its sub-blocks.
bool SkipExtension(GifFileType* gif)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return false;
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return false;
    }
    return true;
}

// Reads the pixel indices of the frame just described, in display order.
bool ReadFrame(GifFileType* gif, int32_t width, int32_t height, std::vector<GifPixelType>& indices)
{
    indices.assign(static_cast<size_t>(width) * height, 0);
    if (!gif->Image.Interlace) {
        for (int32_t y = 0; y < height; ++y)
            if (DGifGetLine(gif, indices.data() + static_cast<size_t>(y) * width, width) != GIF_OK)
                return false;
        return true;
    }
    // Four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    static constexpr int32_t start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t y = start[pass]; y < height; y += step[pass])
            if (DGifGetLine(gif, indices.data() + static_cast<size_t>(y) * width, width) != GIF_OK)
                return false;
    return true;
}

} // namespace

SurfacePtr DecodeGif(std::span<const uint8_t> data)
{
    if (data.empty())
        return nullptr;
    MemoryReader reader{data};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif)
        return nullptr;
    const int32_t screenWidth = gif->SWidth, screenHeight = gif->SHeight;
    if (screenWidth <= 0 || screenHeight <= 0 || screenWidth > kMaxImageSide || screenHeight > kMaxImageSide)
        return nullptr;

    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) != GIF_OK)
            return nullptr;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!SkipExtension(gif.get()))
                return nullptr;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return nullptr; // the file ends without a frame
        if (DGifGetImageDesc(gif.get()) != GIF_OK)
            return nullptr;
        break;
    }

    const GifImageDesc& frame = gif->Image;
    const int32_t left = frame.Left, top = frame.Top, width = frame.Width, height = frame.Height;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors)
        return nullptr;

    std::vector<GifPixelType> indices;
    if (!ReadFrame(gif.get(), width, height, indices))
        return nullptr;

    Pixel565 palette[256] = {};
    for (int i = 0; i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        palette[i] = ToRgb565(c.Red | c.Green << 8 | c.Blue << 16);
    }

    SurfacePtr surface = CreateSurface(screenWidth, screenHeight);
    if (!surface)
        return nullptr;
    // Outside the frame the image shows the background colour of the global palette.
    if (gif->SColorMap && gif->SBackGroundColor >= 0 && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        const GifColorType& c = gif->SColorMap->Colors[gif->SBackGroundColor];
        const Pixel565 background = ToRgb565(c.Red | c.Green << 8 | c.Blue << 16);
        std::fill_n(surface->pixels.get(), static_cast<size_t>(screenWidth) * screenHeight, background);
    }
    for (int32_t y = 0; y < height; ++y) {
        const int32_t ty = top + y;
        if (ty < 0 || ty >= screenHeight)
            continue;
        const GifPixelType* in = indices.data() + static_cast<size_t>(y) * width;
        Pixel565* out = surface->row(ty);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t tx = left + x;
            if (tx >= 0 && tx < screenWidth)
                out[tx] = palette[in[x]];
        }
    }
    return surface;
}

SurfacePtr LoadImageResource(int32_t id)
{
    // The program carries its images as GIF only; there are no plain bitmap
    // resources to fall back on.
    return DecodeGif(FindImageResource(id));
}
