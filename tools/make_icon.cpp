// quillcase-make-icon SIZE OUT.png
//
// Writes the program's icon, SIZE x SIZE pixels, as an RGBA PNG at build
// time: the pencil box of the title picture built into the program, on a
// transparent background (raster/icon_image.h). The window gets the same
// picture at run time, so the desktop's icon and the window's agree.
// Exit status 0 on success, 1 otherwise.

#include <cstdio>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "raster/icon_image.h"
#include "raster/png_encoder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argc > 0 ? argv[0] : "quillcase-make-icon");
        return 1;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    const IconImage icon = (end != argv[1] && *end == 0 && size > 0 && size <= 1024)
                               ? IconImage::fromTitlePicture(static_cast<int32_t>(size))
                               : IconImage();
    if (icon.empty()) {
        std::fprintf(stderr, "%s: no icon of size %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!WriteFileAtomically(argv[2], EncodePngRgba(icon.size(), icon.size(), icon.rgba()))) {
        std::fprintf(stderr, "%s: cannot write the icon\n", argv[2]);
        return 1;
    }
    return 0;
}
