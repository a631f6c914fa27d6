// The dialog frame shared by the main screen's dialogs (a translucent panel
// with a title tab and "Ok"), and the colour and paper pickers built on it,
// with what a tap on the colour grid or on a thumbnail does.
//
// Sections: dialog frame; colour pickers; paper picker.

#include "drawing/main_screen.h"

#include "drawing/settings_store.h"
#include "ui/image_widgets.h"

namespace {

struct FrameSize {
    int32_t width;
    int32_t height;
};

// The frame of each dialog mode; the mode is always set before the frame
// opens, so ModeNone only gets a size for safety.
FrameSize FrameSizeOf(int32_t mode)
{
    switch (mode) {
    case ModePencilColour:
    case ModeCanvasColour:
        return {210, 288};
    case ModePaper:
        return {210, 180};
    case ModeSavePicture:
        return {236, 200};
    case ModeConfirmExit:
        return {220, 180};
    case ModeSetPassword:
    case ModeEnterPassword:
        return {200, 150};
    case ModePencilSets:
        return {236, 270};
    default:
        return {210, 180};
    }
}

constexpr RgbColor kCurrentPaperBorder = 0xFFAAFFFF; // light yellow
constexpr RgbColor kOtherPaperBorder = 0xAAAAAAAA;   // grey

} // namespace

// ---------------------------------------------------------------------------
// Dialog frame

int32_t MainScreen::OpenDialogFrame(const WString& title)
{
    const FrameSize size = FrameSizeOf(mode);
    const int32_t cx = displayWidth / 2;
    const int32_t top = (displayHeight - size.height) / 2 - 14;

    // The panel is centred on cx with its top edge 16 pixels below the
    // frame's top; the 17-pixel title tab overlaps it by one pixel.
    dialogPanel->SetPosition(cx, top + 16);
    dialogPanel->SetSize(size.width, size.height - 16);
    dialogPanel->SetAlignment(1, 0);

    dialogTitle->SetPosition(cx, top);
    dialogTitle->SetCaption(title);
    dialogTitle->SetMinWidth(size.width);
    dialogTitle->SetAlignCodes(1, 0);
    dialogTitle->Show();

    const Rect panel = dialogPanel->GetBounds();
    const Rect ok = okButton->GetBounds();
    const int32_t faceHeight = okButton->normalFace ? okButton->normalFace->height : ok.height();
    okButton->SetPosition(panel.right - 8 - ok.width(), panel.bottom - 6 - faceHeight);

    dialogPanel->Show();
    okButton->Show();
    return top;
}

void MainScreen::CloseDialogFrame()
{
    dialogPanel->Hide();
    dialogTitle->Hide();
    okButton->Hide();
}

// ---------------------------------------------------------------------------
// Colour pickers

namespace {

// Both colour pickers are the one colour grid under their own title.
void OpenColourGrid(MainScreen& screen, int32_t mode, const char* title)
{
    screen.mode = mode;
    const int32_t top = screen.OpenDialogFrame(WString(title));
    screen.colourPicker->SetPosition(screen.displayWidth / 2, top + 22);
    screen.colourPicker->Show();
}

} // namespace

void MainScreen::OpenPencilColourPicker() { OpenColourGrid(*this, ModePencilColour, "Select a color:"); }

void MainScreen::OpenCanvasColourPicker() { OpenColourGrid(*this, ModeCanvasColour, "Select a color for canvas:"); }

void MainScreen::CloseColourPicker()
{
    CloseDialogFrame();
    colourPicker->Hide();
    colourMarker->Hide();
    mode = ModeNone;
}

// A tap on the colour grid: the colour under it becomes the active pencil's
// or the current page's, and the marker shows where it was taken.
void MainScreen::PickColour(Widget* widget, int32_t x, int32_t y)
{
    auto* grid = static_cast<ImageWidget*>(widget);
    Surface* image = grid->image;
    if (!image)
        return;
    const Rect bounds = grid->GetBounds();
    const int32_t px = x - bounds.left;
    const int32_t py = y - bounds.top;
    if (px < 0 || py < 0 || px >= image->width || py >= image->height)
        return;
    const RgbColor rgb = FromRgb565(DrawContext(*image).GetPixel(px, py));

    if (mode == ModePencilColour && activePencil >= 0) {
        theSettings().pencilColours[activePencil] = rgb;
        BuildPencilIcon(activePencil, rgb, -1);
        SelectPencil(activePencil);
    } else if (mode == ModeCanvasColour) {
        FillPage(page, rgb);
        pageModified[page] = true;
        theSettings().canvasColours[page] = rgb;
    }
    if (colourMarker) {
        colourMarker->borderColor = rgb ^ 0x2288FF;
        colourMarker->borderRings = 1;
        colourMarker->SetPosition(x, y);
        colourMarker->Show();
    }
}

// ---------------------------------------------------------------------------
// Paper picker: 5 columns by 3 rows of 32 x 32 thumbnails, 40 pixels apart,
// each inside a 36 x 36 frame that marks the current paper.

void MainScreen::OpenPaperPicker()
{
    mode = ModePaper;
    const int32_t top = OpenDialogFrame(WString("Select a paper texture:"));
    const int32_t left = displayWidth / 2 - 96;
    const int32_t gridTop = top + 30;

    for (int32_t k = 0; k < kPaperCount; ++k) {
        const int32_t x = left + 40 * (k % 5);
        const int32_t y = gridTop + 40 * (k / 5);

        ImageWidget* thumb = addImageWidget(paperTextures[k], x, y, 6, 0, 0, 32, 32);
        thumb->tappable = true;
        thumb->id = IdFirstThumbnail + k;
        thumb->pressShift = true;
        paperThumbs[k] = thumb;

        auto* frame = new BoxWidget(x - 2, y - 2, 5, 36, 36, 0x000000, true, false);
        frame->SetAlpha(0);
        frame->borderRings = 1;
        frame->borderColor = k == paper ? kCurrentPaperBorder : kOtherPaperBorder;
        addWidget(frame);
        paperFrames[k] = frame;
    }
}

// A tap on thumbnail k: its paper is the current one, and the frames say so.
void MainScreen::SelectPaper(int32_t k)
{
    paper = k;
    for (int32_t j = 0; j < kPaperCount; ++j) {
        if (!paperFrames[j])
            continue;
        paperFrames[j]->borderRings = 1;
        paperFrames[j]->borderColor = j == k ? kCurrentPaperBorder : kOtherPaperBorder;
    }
    ShowPaperIcon();
}

void MainScreen::ClosePaperPicker()
{
    CloseDialogFrame();
    for (int32_t k = 0; k < kPaperCount; ++k) {
        if (paperThumbs[k])
            removeWidget(paperThumbs[k]);
        if (paperFrames[k])
            removeWidget(paperFrames[k]);
        paperThumbs[k] = nullptr;
        paperFrames[k] = nullptr;
    }
    mode = ModeNone;
}
