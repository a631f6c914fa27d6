// Feeds arbitrary bytes to LoadImageFile through a file. Whatever it accepts
// must survive a save and load unchanged.

#include "platform/image_file.h"
#include "raster/bitmap_codec.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkstemp replaces the six X's in place, so
        // pattern then holds the name of the file it created.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_bitmap_XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0)
            close(fd);
        std::atexit([] { unlink(ScratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    // The stream is buffered, so a write error may show only in fclose. A run whose file could not
    // be written in full is dropped, since the loader would not see the bytes under test.
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;

    SurfacePtr surface = LoadImageFile(path);
    if (!surface)
        return 0;
    if (surface->width < 1 || surface->width > kMaxBitmapSide || surface->height < 1 ||
        surface->height > kMaxBitmapSide)
        __builtin_trap();
    SurfacePtr again = DecodeBitmap(EncodeBitmap(*surface));
    if (!again || again->width != surface->width || again->height != surface->height)
        __builtin_trap();
    // Both sizes were found equal above, so one flat index addresses the same pixel in both
    // surfaces.
    for (int32_t i = 0; i < surface->width * surface->height; ++i)
        if (again->pixels[i] != surface->pixels[i])
            __builtin_trap();
    return 0;
}
