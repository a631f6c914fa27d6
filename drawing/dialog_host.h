#pragma once

// What the dialogs may change of the main screen, and all they may read of
// it. MainScreen implements it; a dialog is given it at construction.

#include <cstdint>

#include "foundation/wstring.h"
#include "raster/raster.h"

class CodeAttempts;

class DialogHost {
public:
    virtual int32_t DisplayWidth() const = 0;
    virtual int32_t DisplayHeight() const = 0;

    // Colour pickers. The active pencil is -1 while the eraser is selected.
    virtual int32_t ActivePencil() const = 0;
    // The pencil's stored colour, its toolbar picture and its stamp.
    virtual void SetPencilColour(int32_t pencil, RgbColor colour) = 0;
    // Fills the current page with the colour, which the eraser lays from then on.
    virtual void SetPageColour(RgbColor colour) = 0;

    // Paper picker.
    virtual int32_t Paper() const = 0;
    virtual Surface* PaperTexture(int32_t paper) const = 0;
    virtual void SetPaper(int32_t paper) = 0;

    // Pencil sets. DrawPencilIcon paints a pencil picture as the toolbar
    // shows one; MainPencilsChanged takes the main set's stored colours into
    // the toolbar and the stamp.
    virtual void DrawPencilIcon(Surface& target, RgbColor colour) const = 0;
    virtual void MainPencilsChanged() = 0;

    // Save picture.
    virtual const Surface* CurrentPage() const = 0;
    virtual void ShowWorkingBox(const WString& caption) = 0;
    virtual void HideWorkingBox() = 0;
    // A one-line notice over the page that goes away by itself.
    virtual void ShowNotice(const WString& text) = 0;

    // Open picture: the picture, as large as the page, goes onto the current
    // page as one undo step. False when there is no page of that size.
    virtual bool PutPictureOnPage(const Surface& picture) = 0;

    // Parent lock: the digest of the code in force, empty when unlocked; the
    // wrong codes typed in a row and the wait they earned; whether a lock set
    // now can be kept after this run (the settings can be saved).
    virtual const WString& LockInForce() const = 0;
    virtual void SetLockInForce(const WString& digest) = 0;
    virtual CodeAttempts& Attempts() = 0;
    // Puts the attempts into the settings, which the autosave writes at the
    // next frame, so that a wait outlasts any end of the run.
    virtual void AttemptsChanged() = 0;
    virtual bool LockCanBeKept() const = 0;

protected:
    ~DialogHost() = default;
};
