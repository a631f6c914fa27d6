// The screen's convenience operations that create a widget, add it to the
// screen and return it. They live with the widget kinds they make.

#include "app/screen.h"
#include "graphics/image_cache.h"
#include "widgets/image_widgets.h"
#include "widgets/text_widgets.h"

ImageWidget* Screen::addImageWidget(Surface* image, int32_t x, int32_t y, int32_t layer, int32_t srcLeft,
                                    int32_t srcTop, int32_t width, int32_t height)
{
    auto* widget = new ImageWidget(x, y, layer, image, srcLeft, srcTop, width, height, true, false);
    addWidget(widget);
    return widget;
}

ImageWidget* Screen::addImageWidgetById(int32_t imageId, int32_t x, int32_t y, int32_t layer, int32_t srcLeft,
                                        int32_t srcTop, int32_t width, int32_t height)
{
    return addImageWidget(GetImage(imageId), x, y, layer, srcLeft, srcTop, width, height);
}

void Screen::keyWidgetImage(ImageWidget* widget, int32_t x, int32_t y)
{
    if (widget && widget->image)
        SetColorKeyFromPixel(*widget->image, x, y);
}

TextWidget* Screen::addTextWidget(const WString& text, Font* font, int32_t x, int32_t y, int32_t layer)
{
    auto* widget = new TextWidget(text, font, x, y, layer, true, false);
    addWidget(widget);
    return widget;
}
