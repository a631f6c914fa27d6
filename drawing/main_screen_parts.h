#pragma once

// What the main screen shows: the canvas, the toolbar's widgets and the
// start-up picture. The widgets are the screen's (it adds and removes them).

#include "drawing/command_id.h"

class ImageWidget;
class WidgetGroup;

struct MainScreenParts {
    ImageWidget* canvasWidget = nullptr;

    // Toolbar.
    WidgetGroup* toolbar = nullptr;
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
