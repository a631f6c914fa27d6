#pragma once

// What the main screen shows of the drawing beside the page itself, told by
// the dialogs that change the drawing. A dialog changes the Sketchbook, the
// ToolState (with the colours) and the stored sets itself (a page's pixels
// always through the Sketchbook, which reports the rectangle); the screen
// hears here that its toolbar and the canvas's buttons have something new to
// show.

#include <cstdint>

class DrawingView {
public:
    // The pencil has a new stored colour and is the one selected: its
    // toolbar picture and the stamp take the colour.
    virtual void pencilColourChanged(int32_t pencil) = 0;
    // Every pencil of the main set may have a new stored colour.
    virtual void pencilColoursChanged() = 0;
    // The ToolState has a new paper: the paper button shows it.
    virtual void paperChanged() = 0;
    // The current page's history has a new step (a fill, a picture): the
    // canvas's undo and redo buttons follow it.
    virtual void historyChanged() = 0;

protected:
    ~DrawingView() = default;
};
