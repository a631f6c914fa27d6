#pragma once

// The toolbar's pictures that the main screen paints itself: one pencil per
// slot in its colour (the pencil's base with the colour laid through its
// mask, as the pencil sets dialog draws its sets too), and the paper button,
// a piece of the chosen paper in its frame. The source images are the image
// cache's; the icons are kept here until release.

#include <cstdint>

#include "drawing/command_id.h"
#include "raster/raster.h"

class ToolbarIcons {
public:
    // Takes the pencils' images from the image cache.
    void takePencilImages();
    // Takes the papers and the paper button's frame from the image cache and
    // makes its icon; null when that failed.
    Surface* makePaperIcon();
    // Makes pencil index's icon; null when that failed.
    Surface* makePencilIcon(int32_t index);
    // Frees the icons (at unload).
    void release();

    // Pencil index's icon, painted in colour.
    void paintPencil(int32_t index, RgbColor colour);
    // A pencil's picture in colour on target, the size of the pencil's base.
    void drawPencil(Surface& target, RgbColor colour) const;
    // The paper button's icon, showing paper k.
    void paintPaper(int32_t k);

    Surface* pencilIcon(int32_t index) const { return pencilIcons_[index].get(); }
    Surface* paperTexture(int32_t k) const { return paperTextures_[k]; }

private:
    Surface* pencilColourMask_ = nullptr;
    Surface* pencilBase_ = nullptr;
    SurfacePtr pencilIcons_[kPencilCount];
    Surface* paperFrame_ = nullptr;
    SurfacePtr paperIcon_;
    Surface* paperTextures_[kPaperCount] = {};
};
