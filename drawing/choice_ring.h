#pragma once

// The ring that marks the chosen one of a picker's choices (a colour
// swatch, a paper thumbnail): two dark rings in the gap around it, which
// stand out from a light grid, and a light one on its edge, which stands out
// from a dark choice. Both lie over the choices; hidden until placed.

#include "raster/raster.h"

class BoxWidget;
class Screen;

class ChoiceRing {
public:
    void add(Screen& screen);
    void remove(Screen& screen);
    // Rings the rectangle r and shows the rings.
    void placeAround(const Rect& r);
    void hide();

    BoxWidget* outer() const { return outer_; }
    BoxWidget* edge() const { return edge_; }

private:
    BoxWidget* outer_ = nullptr;
    BoxWidget* edge_ = nullptr;
};
