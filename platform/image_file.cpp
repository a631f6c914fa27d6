#include "platform/image_file.h"

#include <cerrno>
#include <vector>

#include "platform/atomic_file.h"
#include "raster/bitmap_codec.h"
#include "raster/box_filter.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The browser encodes the PNG (a canvas's toBlob) and offers it for download
// (web/pre.js).
EM_JS(int32_t, qcJsDownloadPng, (const char* name, const uint8_t* rgba, int32_t width, int32_t height), {
    return Module.qcDownloadPng(UTF8ToString(name), HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
#else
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

std::string SharedPictureName(const std::string& picturePath)
{
    const size_t slash = picturePath.find_last_of('/');
    const size_t dot = picturePath.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? picturePath.substr(0, dot) : picturePath) + ".PNG";
}

ShareOutcome SharePicture(const Surface& picture, int32_t factor, const std::string& path, std::string* errorText)
{
    const SurfacePtr large = EnlargeSurface(picture, factor);
    if (!large) {
        if (errorText)
            *errorText = "the picture cannot be enlarged";
        return ShareOutcome::Failed;
    }
#ifdef __EMSCRIPTEN__
    const std::vector<uint8_t> rgba = OpaqueRgba(*large);
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (qcJsDownloadPng(name.c_str(), rgba.data(), large->width, large->height) != 0)
        return ShareOutcome::Downloaded;
    if (errorText)
        *errorText = "the browser cannot make the download";
    return ShareOutcome::Failed;
#else
    if (WritePng(path, *large, errorText))
        return ShareOutcome::Written;
    switch (errno) {
    case ENOSPC:
    case EDQUOT: return ShareOutcome::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return ShareOutcome::NotWritable;
    default: return ShareOutcome::Failed;
    }
#endif
}
