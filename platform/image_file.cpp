#include "platform/image_file.h"

#include "platform/atomic_file.h"
#include "raster/bitmap_codec.h"
#ifndef __EMSCRIPTEN__
#include "raster/png_encoder.h"
#endif

bool SaveImageFile(const Surface& surface, const std::string& path, std::string* errorText)
{
    if (surface.width <= 0 || surface.height <= 0 || !surface.pixels) {
        if (errorText)
            *errorText = "no image to save";
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeBitmap(surface);
    return WriteFileAtomically(path, bytes, FileAccess::Shared, errorText);
}

SurfacePtr LoadImageFile(const std::string& path)
{
    // The largest file worth reading: the biggest image, padded rows, the
    // largest header and some slack for a palette that 24-bit files may carry.
    constexpr size_t kMaxFileBytes = kBitmapHeadersSize + 124 + 1024 +
                                     static_cast<size_t>(kMaxBitmapSide) * ((kMaxBitmapSide * 3 + 3) & ~3);
    std::string contents;
    if (!ReadWholeFile(path, contents, kMaxFileBytes))
        return nullptr;
    return DecodeBitmap({reinterpret_cast<const uint8_t*>(contents.data()), contents.size()});
}

#ifndef __EMSCRIPTEN__
bool WritePng(const std::string& path, const Surface& surface, std::string* errorText)
{
    const std::vector<uint8_t> bytes = EncodePng(surface);
    if (bytes.empty()) {
        if (errorText)
            *errorText = "no image to save";
        return false;
    }
    return WriteFileAtomically(path, bytes, FileAccess::Shared, errorText);
}
#endif
