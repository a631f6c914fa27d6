// The canvas of the main screen: the stylus handlers, which hand the strokes
// on the current page to the pencil engine with the tool the toolbar shows,
// and the plain fill of a page.

#include <algorithm>

#include "drawing/main_screen.h"
#include "drawing/settings_store.h"
#include "platform/system.h"

void MainScreen::stylusDown(int32_t x, int32_t y)
{
    // Every down moves the point the next segment starts from, also one that
    // comes while a stroke is on and lands outside the canvas.
    pencilEngine.notePoint(x, y);
    DialogStylusDown(x, y);
}

void MainScreen::stylusMove(int32_t x, int32_t y)
{
    if (!pencilEngine.stroking())
        return;
    // The page keys act at once, also in the middle of a stroke: the page the
    // stroke goes on with must be written at the end too.
    Rect laid;
    if (Surface* sheet = pages[page].get())
        laid = pencilEngine.moveTo(*sheet, CurrentTool(), x, y);
    else
        pencilEngine.notePoint(x, y);
    PageChanged(page, laid);
}

void MainScreen::stylusUp(int32_t, int32_t)
{
    EndStrokeStep();
    pencilEngine.endStroke();
    autosave_.settled(page, GetTickCount());
}

void MainScreen::stylusCancel()
{
    if (!pencilEngine.stroking())
        return;
    const int32_t drawn = strokePage_;
    if (drawn >= 0 && pages[drawn] && history.trackedPage() == drawn) {
        history.revertChange(*pages[drawn], pencilEngine.touched());
        PageRestored(drawn, strokeVersion_, pencilEngine.touched());
    }
    strokePage_ = -1;
    pencilEngine.endStroke();
    if (drawn >= 0)
        autosave_.settled(drawn, GetTickCount());
}

// A tap on the canvas with no dialog open.
void MainScreen::BeginStroke(int32_t x, int32_t y)
{
    // A down during a stroke begins a new one: the part before is a step.
    EndStrokeStep();
    const uint64_t before = pageVersion[page];
    Rect laid;
    if (Surface* sheet = pages[page].get()) {
        strokePage_ = page;
        strokeVersion_ = before;
        laid = pencilEngine.beginStroke(*sheet, CurrentTool(), x, y);
    }
    // The stroke is on before the change is noted, so the quiet time that
    // autosave waits for starts at the stylus up.
    PageChanged(page, laid);
}

void MainScreen::EndStrokeStep()
{
    if (strokePage_ < 0)
        return;
    const int32_t drawn = strokePage_;
    strokePage_ = -1;
    // A stroke that changed no pixel (the eraser on the canvas colour) leaves
    // the page as it was, so it keeps its version and is not written again.
    if (pages[drawn] &&
        !history.recordChange(drawn, *pages[drawn], pencilEngine.touched(), strokeVersion_, pageVersion[drawn]))
        PageRestored(drawn, strokeVersion_, Rect());
    ShowUndoState();
}

StrokeTool MainScreen::CurrentTool() const
{
    const SettingsStore& store = theSettings();
    StrokeTool tool;
    tool.eraser = activeEraser;
    tool.penSize = penSize;
    tool.pressure = pressure;
    tool.paper = paper;
    if (activeEraser) {
        tool.colour = store.canvasColours[page];
    } else if (activePencil >= 0 && activePencil < kPencilCount) {
        tool.colour = store.pencilColours[activePencil];
    } else {
        // A stored state may choose neither a pencil nor the eraser; the
        // pencil then draws white until one is chosen.
        tool.colour = 0xFFFFFF;
    }
    return tool;
}

void MainScreen::ClearPage(RgbColor colour, bool joinLast)
{
    SettingsStore& store = theSettings();
    const RgbColor oldColour = store.canvasColours[page];
    const uint64_t before = pageVersion[page];
    FillPage(page, colour);
    PageChanged(page, Rect{0, 0, displayWidth, displayHeight});
    store.canvasColours[page] = colour;
    if (pages[page])
        history.recordFill(page, *pages[page], oldColour, colour, before, pageVersion[page], joinLast);
    ShowUndoState();
}

bool MainScreen::PutPictureOnPage(const Surface& picture)
{
    Surface* sheet = pages[page].get();
    if (!sheet || picture.width != sheet->width || picture.height != sheet->height || !picture.pixels)
        return false;
    // A dialog is open, so no stroke is under way; the page is the tracked
    // one, and the step holds the pixels the picture changed.
    EndStrokeStep();
    const uint64_t before = pageVersion[page];
    std::copy_n(picture.pixels.get(), static_cast<size_t>(sheet->width) * static_cast<size_t>(sheet->height),
                sheet->pixels.get());
    PageChanged(page, sheet->bounds());
    // A picture equal to the page changed no pixel.
    if (!history.recordChange(page, *sheet, sheet->bounds(), before, pageVersion[page]))
        PageRestored(page, before, Rect());
    ShowUndoState();
    return true;
}

void MainScreen::FillPage(int32_t index, RgbColor colour)
{
    Surface* sheet = pages[index].get();
    if (!sheet)
        return;
    DrawContext onPage(*sheet);
    onPage.FillRect(Rect{0, 0, displayWidth, displayHeight}, ToRgb565(colour));
}
