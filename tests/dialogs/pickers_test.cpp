// The dialog frame and the colour and paper pickers in whole sessions: the
// frame's geometry for every dialog, what a pick reads from the colour grid
// and what it changes, and the paper picker's highlight.

#include "tests/dialogs/dialog_session.h"

#include "ui/image_cache.h"

namespace dialogs_test {
namespace {

// Colour channels of a 16-bit pixel, 5, 6 and 5 bits.
int32_t Red(Pixel565 p) { return p >> 11; }
int32_t Blue(Pixel565 p) { return p & 31; }

class Pickers : public DialogSession { };

TEST_F(Pickers, FrameSizeAndPlaceForEveryDialog)
{
    Start();
    struct Case {
        int32_t mode;
        int32_t top;
        Rect panel;
    };
    const Case cases[] = {
        {ModePencilColour, 2, {15, 18, 225, 290}},
        {ModeCanvasColour, 2, {15, 18, 225, 290}},
        {ModePaper, 56, {15, 72, 225, 236}},
        {ModeSavePicture, 46, {2, 62, 238, 246}},
        {ModeConfirmExit, 56, {10, 72, 230, 236}},
        {ModeSetPassword, 71, {20, 87, 220, 221}},
        {ModeEnterPassword, 71, {20, 87, 220, 221}},
        {ModePencilSets, 11, {2, 27, 238, 281}},
    };
    for (const Case& c : cases) {
        screen->mode = c.mode;
        EXPECT_EQ(screen->OpenDialogFrame(WString("Title")), c.top) << "mode " << c.mode;
        EXPECT_EQ(screen->dialogPanel->GetBounds(), c.panel) << "mode " << c.mode;
        const Rect title = screen->dialogTitle->GetBounds();
        EXPECT_EQ(title.top, c.top) << "mode " << c.mode;
        EXPECT_EQ(title.left + title.right, 240) << "title centred, mode " << c.mode;
        const Rect ok = screen->okButton->GetBounds();
        EXPECT_EQ(ok.right, c.panel.right - 8) << "mode " << c.mode;
        EXPECT_EQ(ok.top, c.panel.bottom - 6 - 15) << "mode " << c.mode;
        EXPECT_TRUE(screen->dialogPanel->visible && screen->dialogTitle->visible && screen->okButton->visible);
        screen->CloseDialogFrame();
        EXPECT_FALSE(screen->dialogPanel->visible || screen->dialogTitle->visible || screen->okButton->visible);
    }
    screen->mode = ModeNone;
}

TEST_F(Pickers, GridCornerReadsTheFirstPixelAndTheMarkerContrasts)
{
    Start();
    // Pure red of the 16-bit format in the grid's first pixel.
    Surface* grid = GetImage(ImageId::ColourGrid);
    const Pixel565 saved = grid->row(0)[0];
    grid->row(0)[0] = 0xF800;

    Tap(screen->pencilWidgets[0]); // the selected pencil: opens the picker
    ASSERT_EQ(screen->mode, ModePencilColour);
    EXPECT_EQ(screen->colourPicker->GetBounds(), (Rect{22, 24, 22 + 197, 24 + 237}));
    EXPECT_EQ(screen->okButton->GetBounds().top, 269);

    theSettings().pencilColours[0] = 0x123456;
    Tap(22, 24);
    grid->row(0)[0] = saved;
    EXPECT_EQ(theSettings().pencilColours[0], 0x0000F8u);
    EXPECT_TRUE(screen->colourMarker->visible);
    EXPECT_EQ(screen->colourMarker->borderColor, 0x228807u);
    EXPECT_EQ(screen->colourMarker->GetBounds(), (Rect{20, 24, 25, 29}));
    EXPECT_EQ(screen->mode, ModePencilColour); // the picker stays open

    TapOk();
    EXPECT_EQ(screen->mode, ModeNone);
    EXPECT_FALSE(screen->colourPicker->visible || screen->colourMarker->visible || screen->dialogPanel->visible);
}

TEST_F(Pickers, RecolouredPencilDrawsItsNewColour)
{
    Start();
    // Pure blue somewhere in the grid; the default pencil 0 is red.
    Surface* grid = GetImage(ImageId::ColourGrid);
    const Pixel565 saved = grid->row(100)[100];
    grid->row(100)[100] = 0x001F;
    Tap(screen->pencilWidgets[0]);
    Tap(22 + 100, 24 + 100);
    grid->row(100)[100] = saved;
    EXPECT_EQ(theSettings().pencilColours[0], 0xF80000u);
    TapOk();

    Stroke(40, 60, 140, 60);
    int32_t changed = 0;
    for (int32_t x = 30; x < 150; ++x) {
        for (int32_t y = 50; y < 70; ++y) {
            const Pixel565 p = screen->pages[0]->row(y)[x];
            if (p == 0xFFFF)
                continue;
            ++changed;
            EXPECT_GT(Blue(p), Red(p)) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(changed, 50);
}

TEST_F(Pickers, AnotherPencilTappedWhilePickingIsTheOneRecoloured)
{
    Start();
    Tap(screen->pencilWidgets[0]);
    Tap(60, 100);
    ASSERT_TRUE(screen->colourMarker->visible);
    Tap(screen->pencilWidgets[3]);
    EXPECT_EQ(screen->activePencil, 3);
    EXPECT_FALSE(screen->colourMarker->visible);
    EXPECT_EQ(screen->mode, ModePencilColour);
    const RgbColor before0 = theSettings().pencilColours[0];
    Tap(150, 200);
    const Pixel565 p = GetImage(ImageId::ColourGrid)->row(200 - 24)[150 - 22];
    EXPECT_EQ(theSettings().pencilColours[3], FromRgb565(p));
    EXPECT_EQ(theSettings().pencilColours[0], before0);
}

TEST_F(Pickers, CanvasPickRefillsThePageAndFollowsAPageSwitch)
{
    Start();
    Stroke(30, 30, 90, 30);
    Answer({kYes});
    Tap(screen->clearButton);
    ASSERT_EQ(screen->mode, ModeCanvasColour);
    EXPECT_EQ(messages.back(), "Do you really want to clear canvas?");
    // The page turned white at once.
    for (int32_t x = 30; x < 90; ++x)
        ASSERT_EQ(screen->pages[0]->row(30)[x], 0xFFFF);

    // A page switch under the open picker: the pick fills the new page.
    Tap(screen->pageNumber);
    ASSERT_EQ(screen->page, 1);
    const Pixel565 p = GetImage(ImageId::ColourGrid)->row(120)[60];
    Tap(22 + 60, 24 + 120);
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            ASSERT_EQ(screen->pages[1]->row(y)[x], p) << "at " << x << ", " << y;
    EXPECT_TRUE(screen->pageModified[1]);
    EXPECT_EQ(theSettings().canvasColours[1], FromRgb565(p));
    EXPECT_EQ(screen->pages[0]->row(30)[50], 0xFFFF);
    EXPECT_EQ(theSettings().canvasColours[0], 0xFFFFFFu);
    TapOk();
    EXPECT_EQ(screen->mode, ModeNone);
}

TEST_F(Pickers, ClearThenOkWithoutAPickLeavesTheWhitePage)
{
    Start();
    Stroke(30, 30, 90, 30);
    Answer({kYes});
    Tap(screen->clearButton);
    TapOk();
    EXPECT_EQ(screen->mode, ModeNone);
    for (int32_t x = 30; x < 90; ++x)
        EXPECT_EQ(screen->pages[0]->row(30)[x], 0xFFFF);
    EXPECT_TRUE(screen->pageModified[0]);
}

TEST_F(Pickers, PaperPickerHighlightsTheCurrentPaperAgainOnReopening)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    Tap(screen->paperButton);
    ASSERT_EQ(screen->mode, ModePaper);
    for (int32_t k = 0; k < 15; ++k) {
        const Rect r = screen->paperThumbs[k]->GetBounds();
        EXPECT_EQ(r, (Rect{24 + 40 * (k % 5), 86 + 40 * (k / 5), 56 + 40 * (k % 5), 118 + 40 * (k / 5)}))
            << "thumbnail " << k;
        EXPECT_EQ(screen->paperFrames[k]->GetBounds(), (Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}));
        EXPECT_EQ(screen->paperFrames[k]->borderColor, k == 0 ? 0xFFAAFFFFu : 0xAAAAAAAAu);
    }

    Tap(screen->paperThumbs[7]);
    EXPECT_EQ(screen->paper, 7);
    EXPECT_EQ(screen->mode, ModePaper);
    TapOk();
    EXPECT_EQ(screen->mode, ModeNone);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    EXPECT_EQ(screen->paperThumbs[7], nullptr);

    Tap(screen->paperButton);
    for (int32_t k = 0; k < 15; ++k)
        EXPECT_EQ(screen->paperFrames[k]->borderColor, k == 7 ? 0xFFAAFFFFu : 0xAAAAAAAAu) << "frame " << k;
    // Thumbnail 7 is the second row's third one and shows paper 7.
    EXPECT_EQ(screen->paperThumbs[7]->GetBounds().left, 104);
    EXPECT_EQ(screen->paperThumbs[7]->GetBounds().top, 126);
    EXPECT_EQ(screen->paperThumbs[7]->image, screen->paperTextures[7]);
    TapOk();
}

} // namespace
} // namespace dialogs_test
