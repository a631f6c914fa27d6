// The canvas of the main screen: the stylus handlers, which hand the strokes
// on the current page to the stroke session with the tool the toolbar shows,
// and the clear of the whole page.

#include "drawing/main_screen.h"
#include "platform/system.h"
#include "ui/image_widgets.h"

// The sample the backend read for this down, move or up, with its pressure,
// tilt and kind; a plain mouse sample for a call that did not come from the
// screen's queue (the sample popped last is of another point).
StylusSample MainScreen::SampleAt(int32_t x, int32_t y) const
{
    StylusSample sample = stylusSample();
    if (sample.x != x || sample.y != y) {
        sample = StylusSample();
        sample.x = x;
        sample.y = y;
    }
    if (sample.time == 0)
        sample.time = GetTickCount();
    return sample;
}

// The canvas is no tappable widget: a down that no tappable widget takes
// (Screen::widgetAt, which plays no press feedback) is the canvas's, and
// starts the stroke here, before the hit test of the taps. The dialog has
// seen the down first and may have closed meanwhile.
void MainScreen::stylusDown(int32_t x, int32_t y)
{
    strokes_.down(SampleAt(x, y));
    DialogStylusDown(x, y);
    if (inputBlocked || finished || !canvasWidget || !canvasWidget->visible ||
        !canvasWidget->GetBounds().contains(x, y) || widgetAt(x, y))
        return;
    if (!OpenDialog())
        strokes_.begin(SampleAt(x, y), CurrentTool());
    DestroyClosedDialogs();
    TakeUpPendingClose();
}

void MainScreen::stylusMove(int32_t x, int32_t y) { strokes_.move(SampleAt(x, y), CurrentTool()); }

void MainScreen::stylusUp(int32_t, int32_t)
{
    strokes_.commit();
    autosaver_.settled(book_.current());
}

void MainScreen::stylusCancel()
{
    if (!strokes_.stroking())
        return;
    if (const int32_t drawn = strokes_.rollback(); drawn >= 0)
        autosaver_.settled(drawn);
}

StrokeTool MainScreen::CurrentTool() const { return tools_.strokeTool(book_.current()); }

void MainScreen::ClearPage(RgbColor colour, bool joinLast)
{
    book_.clear(colour, tools_.canvasColours[book_.current()], joinLast);
    sound_.pageCleared();
    ShowUndoState();
}
