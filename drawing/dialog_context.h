#pragma once

// What every dialog may use of the screen it opens on besides the widgets it
// adds: the display's size, the one-line notice over the page and the
// working box. The main screen implements it; a dialog that changes the
// drawing is given the drawing's own objects as well (the Sketchbook, the
// ToolState, the settings store) and tells the screen of the change through
// a DrawingView.

#include <cstdint>

#include "foundation/wstring.h"

class DialogContext {
public:
    virtual int32_t displayWidth() const = 0;
    virtual int32_t displayHeight() const = 0;
    // A one-line notice over the page that goes away by itself.
    virtual void showNotice(const WString& text) = 0;
    // The box that says what is being done while a command works.
    virtual void showWorkingBox(const WString& caption) = 0;
    virtual void hideWorkingBox() = 0;
    // A picture was written where the child saved it (the screen plays its
    // chime).
    virtual void pictureSaved() { }

protected:
    ~DialogContext() = default;
};
