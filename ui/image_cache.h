#pragma once

#include <cstdint>

#include "foundation/lists.h"
#include "raster/font.h"
#include "raster/raster.h"
#include "ui/image_id.h"

// Every image and font of the program by resource id, decoded at the first
// request and kept for the whole run. The cache owns them; callers never
// destroy what they get. A missing or undecodable id ends the program with a
// message naming it.
class ImageCache {
public:
    ~ImageCache();

    Surface* image(ImageId id);
    Font* font(ImageId id);
    void release();

    int32_t imageCount() const { return images_.count(); }
    int32_t fontCount() const { return fonts_.count(); }

    static ImageCache& instance();

private:
    PairList<Surface> images_;
    PairList<Font> fonts_;
};

Surface* GetImage(ImageId id);
Font* GetFont(ImageId id);
void ReleaseImageCache();
