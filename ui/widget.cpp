#include "ui/widget.h"

Widget::Widget(int32_t x_, int32_t y_, int32_t layer_, bool visible_, bool tappable_)
    : x(x_), y(y_), layer(layer_), visible(visible_), tappable(tappable_)
{ }

void Widget::SetAnchorOffset(int32_t dx, int32_t dy)
{
    anchorX = dx;
    anchorY = dy;
}

void Widget::SetAlignment(int32_t h, int32_t v)
{
    const Rect bounds = GetBounds();
    const int32_t width = bounds.right - bounds.left;
    const int32_t height = bounds.bottom - bounds.top;
    switch (h) {
    case 0: anchorX = 0; break;
    case 1: anchorX = width / 2; break;
    case 2: anchorX = width; break;
    default: break;
    }
    switch (v) {
    case 0: anchorY = 0; break;
    case 1: anchorY = height / 2; break;
    case 2: anchorY = height; break;
    default: break;
    }
    SetPosition(x, y);
}

void Widget::SetPosition(int32_t newX, int32_t newY)
{
    x = newX;
    y = newY;
}

void Widget::SetAlpha(uint32_t) { }

void Widget::Show() { visible = true; }

void Widget::Hide() { visible = false; }
