#include "drawing/toolbar_icons.h"

#include "ui/image_cache.h"

void ToolbarIcons::takePencilImages()
{
    pencilColourMask_ = GetImage(ImageId::PencilColourMask);
    pencilBase_ = GetImage(ImageId::PencilBase);
}

Surface* ToolbarIcons::makePencilIcon(int32_t index)
{
    pencilIcons_[index] = CreateSurface(pencilBase_->width, pencilBase_->height);
    return pencilIcons_[index].get();
}

Surface* ToolbarIcons::makePaperIcon()
{
    for (int32_t k = 0; k < kPaperCount; ++k)
        paperTextures_[k] = GetImage(kPaperTextureIds[k]);
    paperFrame_ = GetImage(ImageId::PaperFrame);
    paperIcon_ = CreateSurface(paperFrame_->width, paperFrame_->height);
    return paperIcon_.get();
}

void ToolbarIcons::release()
{
    for (SurfacePtr& icon : pencilIcons_)
        icon.reset();
    paperIcon_.reset();
}

void ToolbarIcons::paintPencil(int32_t index, RgbColor colour)
{
    if (pencilIcons_[index])
        drawPencil(*pencilIcons_[index], colour);
}

void ToolbarIcons::drawPencil(Surface& target, RgbColor colour) const
{
    if (!pencilColourMask_ || !pencilBase_)
        return;
    SurfacePtr paint = CreateSurface(pencilColourMask_->width, pencilColourMask_->height);
    if (!paint)
        return;
    DrawContext onPaint(*paint);
    onPaint.FillRect(Rect{0, 0, paint->width, paint->height}, ToRgb565(colour));
    DrawContext onIcon(target);
    onIcon.Blit(0, 0, *pencilBase_);
    onIcon.BlitMasked(0, 0, *paint, *pencilColourMask_);
}

void ToolbarIcons::paintPaper(int32_t k)
{
    if (!paperIcon_ || !paperFrame_ || !paperTextures_[k])
        return;
    DrawContext onIcon(*paperIcon_);
    onIcon.Blit(0, 0, *paperFrame_);
    const Rect piece{0, 0, 12, 18};
    onIcon.Blit(1, 1, *paperTextures_[k], &piece);
}
