// The canvas of the main screen: the stylus handlers, which hand the strokes
// on the current page to the pencil engine with the tool the toolbar shows,
// and the plain fill of a page.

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
    PageChanged(page);
    if (Surface* sheet = pages[page].get())
        pencilEngine.moveTo(*sheet, CurrentTool(), x, y);
    else
        pencilEngine.notePoint(x, y);
}

void MainScreen::stylusUp(int32_t, int32_t)
{
    pencilEngine.endStroke();
    autosave_.settled(page, GetTickCount());
}

// A tap on the canvas with no dialog open.
void MainScreen::BeginStroke(int32_t x, int32_t y)
{
    // The stroke is on before the change is noted, so the quiet time that
    // autosave waits for starts at the stylus up.
    if (Surface* sheet = pages[page].get())
        pencilEngine.beginStroke(*sheet, CurrentTool(), x, y);
    PageChanged(page);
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

void MainScreen::FillPage(int32_t index, RgbColor colour)
{
    Surface* sheet = pages[index].get();
    if (!sheet)
        return;
    DrawContext onPage(*sheet);
    onPage.FillRect(Rect{0, 0, displayWidth, displayHeight}, ToRgb565(colour));
}
