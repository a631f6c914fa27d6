#pragma once

// What the main screen shows: the canvas, the toolbar's widgets with the
// icons it draws for them and the start-up picture. The widgets are the screen's (it adds and removes them); the images
// come from the image cache, except the icons, which are kept here.

#include "drawing/command_id.h"
#include "raster/raster.h"

class ImageWidget;
class WidgetGroup;

struct MainScreenParts {
    ImageWidget* canvasWidget = nullptr;

    // Toolbar.
    WidgetGroup* toolbar = nullptr;
    Surface* pencilColourMask = nullptr;
    Surface* pencilBase = nullptr;
    Surface* pencilShape = nullptr;
    SurfacePtr pencilIcons[kPencilCount];
    Surface* paperFrame = nullptr;
    SurfacePtr paperIcon;
    Surface* paperTextures[kPaperCount] = {};
    ImageWidget* pencilWidgets[kPencilCount] = {};
    ImageWidget* toolbarBar = nullptr;
    ImageWidget* eraserButton = nullptr;
    ImageWidget* clearButton = nullptr;
    ImageWidget* closeButton = nullptr;
    ImageWidget* saveButton = nullptr;
    ImageWidget* splash = nullptr;
    ImageWidget* setsButton = nullptr;
    ImageWidget* pageNumber = nullptr;
    ImageWidget* penSizeButton = nullptr;
    ImageWidget* pressureButton = nullptr;
    ImageWidget* paperButton = nullptr;
};
