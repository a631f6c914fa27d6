// The image resources of a build without a GIF decoder: the surfaces that
// the decoder made at build time, expanded from their run-length code.

#include <algorithm>

#include "raster/decoded_images.h"
#include "raster/image_decoder.h"

SurfacePtr LoadImageResource(int32_t id)
{
    for (const DecodedImage& image : DecodedImages()) {
        if (image.id != id)
            continue;
        SurfacePtr surface = CreateSurface(image.width, image.height);
        if (!surface)
            return nullptr;
        Pixel565* out = surface->pixels.get();
        Pixel565* const end = out + static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        const uint16_t* word = image.words;
        const uint16_t* const last = image.words + image.wordCount;
        // A run: 0x8000 | n, then the pixel; literals: n, then n pixels.
        while (word < last && out < end) {
            const size_t n = std::min<size_t>(*word & 0x7FFF, static_cast<size_t>(end - out));
            if (*word++ & 0x8000) {
                if (word == last)
                    return nullptr;
                out = std::fill_n(out, n, *word++);
            } else {
                if (static_cast<size_t>(last - word) < n)
                    return nullptr;
                out = std::copy_n(word, n, out);
                word += n;
            }
        }
        return out == end ? std::move(surface) : nullptr;
    }
    return nullptr;
}
