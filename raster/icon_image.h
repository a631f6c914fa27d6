#pragma once

#include <cstdint>
#include <vector>

#include "raster/raster.h"

// The program's icon: the pencil box of the title picture on a transparent
// square, for the desktop's icon theme (tools/make_icon.cpp writes it as PNG
// files at build time) and for the window itself.
class IconImage {
public:
    // The title picture and where the pencil box lies in it.
    static constexpr int32_t kPictureId = 168;
    static constexpr Rect kPencilBox{24, 210, 216, 300};

    // The pencil box of the title picture built into the program, size x
    // size pixels; empty() when the program carries no such picture or the
    // size is not 1 to 1024.
    static IconImage fromTitlePicture(int32_t size);

    // box (inside picture) centred on a square whose side is the larger of
    // its two, shrunk to size x size. The background becomes transparent: a
    // pixel of the box is background when it has the colour of the
    // picture's leftmost pixel in its row and is joined to the box's edge
    // through such pixels (the title picture's sky and table run in level
    // bands); the rest of the square is transparent too. Empty when the box
    // does not lie inside the picture or the size is not 1 to 1024.
    static IconImage fromPicture(const Surface& picture, const Rect& box, int32_t size);

    bool empty() const { return size_ == 0; }
    int32_t size() const { return size_; }
    // size x size pixels, rows from the top, 4 bytes each: red, green, blue
    // and alpha (0 transparent, 255 opaque; not premultiplied).
    const std::vector<uint8_t>& rgba() const { return rgba_; }

private:
    int32_t size_ = 0;
    std::vector<uint8_t> rgba_;
};
