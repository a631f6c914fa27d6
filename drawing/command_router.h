#pragma once

// What the main screen's commands (drawing/main_screen_commands.h) act
// through besides the drawing's own objects: the dialog slot, what a dialog
// is given, and the screen's operations that show a change or move the
// toolbar. The main screen implements it.

#include <cstdint>
#include <functional>
#include <memory>

#include "raster/raster.h"

class Dialog;
class DialogContext;
class DrawingView;

class CommandRouter {
public:
    // The dialog slot: the open dialog (null when none is), a dialog opened
    // in its place, a message box of the screen.
    virtual Dialog* OpenDialog() const = 0;
    virtual void ShowDialog(std::unique_ptr<Dialog> dialog) = 0;
    virtual bool RunMessageBox(const std::function<bool()>& box) = 0;
    virtual DialogContext& dialogContext() = 0;
    virtual DrawingView& drawingView() = 0;

    // The toolbar's choice, shown: a pencil (-1: none) or the eraser, and
    // the pen size and pressure as the ToolState now has them.
    virtual void SelectPencil(int32_t index) = 0;
    virtual void SelectEraser() = 0;
    virtual void ShowPenSize() = 0;
    virtual void ShowPressure() = 0;

    // The page: another one shown, filled with a colour, a step of its
    // history taken back or forward.
    virtual void TurnPage(int32_t page) = 0;
    virtual void ClearPage(RgbColor colour, bool joinLast) = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;

    // The toolbar slid below the display (its handle shows), and slid in or
    // out.
    virtual bool ToolbarHidden() const = 0;
    virtual void ToggleToolbar() = 0;
    // The close button may act: no dialog open and the start-up picture
    // gone. Closing asks for the code under a lock, otherwise confirms.
    virtual bool CloseAllowed() const = 0;
    virtual void TapCloseButton() = 0;
    virtual void ToggleFullscreen() = 0;

protected:
    ~CommandRouter() = default;
};
