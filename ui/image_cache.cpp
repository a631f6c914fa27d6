#include "ui/image_cache.h"

#include <cstdio>
#include <memory>

#include "i18n/translate.h"
#include "platform/system.h"
#include "raster/image_decoder.h"
#include "raster/strip_font.h"

ImageCache::~ImageCache() { release(); }

Surface* ImageCache::image(ImageId imageId)
{
    const auto id = static_cast<int32_t>(imageId);
    if (Surface* found = images_.find(id))
        return found;
    SurfacePtr loaded = LoadImageResource(id);
    if (!loaded) {
        // Every id the program asks for is built in; going on without it
        // would only move the failure to a null pointer somewhere later.
        FatalError(FormatText(Tr("Image resource %d is missing or cannot be decoded."), {id}).c_str());
    }
    Surface* surface = loaded.release();
    images_.append({id, surface});
    return surface;
}

Font* ImageCache::font(ImageId fontId)
{
    const auto id = static_cast<int32_t>(fontId);
    if (Font* found = fonts_.find(id))
        return found;
    auto built = std::make_unique<StripFont>(*image(fontId));
    Font* font = built.release();
    fonts_.append({id, font});
    return font;
}

void ImageCache::release()
{
    // A font refers to its strip without owning it, so the order is free.
    for (auto& entry : images_)
        DestroySurface(SurfacePtr(entry.pointer));
    images_.clear();
    for (auto& entry : fonts_) {
        std::unique_ptr<Font> font(entry.pointer);
    }
    fonts_.clear();
}

ImageCache& ImageCache::instance()
{
    static ImageCache cache;
    return cache;
}

Surface* GetImage(ImageId id) { return ImageCache::instance().image(id); }

Font* GetFont(ImageId id) { return ImageCache::instance().font(id); }

void ReleaseImageCache() { ImageCache::instance().release(); }
