#pragma once

// The buttons that stand on the canvas: undo and redo side by side just above
// the toolbar's right end, sliding with the toolbar (the redo button's arrow
// turns the other way), and, while the toolbar is hidden, a small handle at
// the middle of the display's bottom edge that brings it back; the handle
// slides in as the toolbar slides out, and out again as it comes back. The
// icons are drawn here and kept until release; the widgets are the screen's.

#include <cstdint>

#include "raster/raster.h"

class ImageWidget;
class Screen;

class CanvasButtons {
public:
    // Adds the undo and redo buttons, then the handle, to screen, for a
    // display of width x height with the toolbar below it.
    void build(Screen& screen, int32_t width, int32_t height);
    // Frees the icons (at unload).
    void release();

    // The undo button is dimmed while the page has nothing to undo, the redo
    // button shows only while there is something to redo, and all three hide
    // while something covers the canvas (a dialog, a message box).
    void show(bool covered, bool canUndo, bool canRedo);
    // The undo and redo buttons slide in with the toolbar, from below the
    // display to above a toolbar at shownToolbarY.
    void slideIn(int32_t shownToolbarY);
    // All three follow a toolbar that slides from one place to another.
    void slide(int32_t fromToolbarY, int32_t toToolbarY);

    ImageWidget* undoButton() const { return undo_; }
    ImageWidget* redoButton() const { return redo_; }
    ImageWidget* handle() const { return handle_; }

private:
    void buildUndoRedo();
    void buildHandle();
    // Where the undo and redo buttons and the handle stand for a toolbar at
    // toolbarY.
    int32_t undoY(int32_t toolbarY) const;
    int32_t handleY(int32_t toolbarY) const;

    Screen* screen_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    SurfacePtr undoIcon_;
    SurfacePtr redoIcon_;
    // The disc is the same for undo and redo: one mask serves both.
    SurfacePtr undoMask_;
    SurfacePtr handleIcon_;
    SurfacePtr handleMask_;
    ImageWidget* undo_ = nullptr;
    ImageWidget* redo_ = nullptr;
    ImageWidget* handle_ = nullptr;
};
