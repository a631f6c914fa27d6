// The pencil set manager in whole sessions: its layout, which stylus downs
// select a slot, the dimmed buttons, and what "Save", "Load" and "Exchange"
// do to the main set, the stored set and the pictures.

#include "tests/dialogs/dialog_session.h"

#include <array>
#include <cstdlib>

#include "ui/image_cache.h"

namespace dialogs_test {
namespace {

using Set = std::array<RgbColor, 8>;

Set MainSet()
{
    Set set;
    for (int32_t i = 0; i < 8; ++i)
        set[i] = theSettings().pencilColours[i];
    return set;
}

Set StoredSet(int32_t s)
{
    Set set;
    for (int32_t i = 0; i < 8; ++i)
        set[i] = theSettings().storedSets[s][i];
    return set;
}

// The picture's pixel shows the colour: the colour mask's full weight mixes
// in a trace of the pencil beneath, at most the lowest bits of a channel.
::testing::AssertionResult Shows(Pixel565 pixel, RgbColor colour)
{
    const Pixel565 want = ToRgb565(colour);
    const int32_t dr = std::abs((pixel >> 11) - (want >> 11));
    const int32_t dg = std::abs(((pixel >> 5) & 63) - ((want >> 5) & 63));
    const int32_t db = std::abs((pixel & 31) - (want & 31));
    if (dr <= 1 && dg <= 2 && db <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << pixel << " does not show " << colour;
}

class PencilSets : public DialogSession {
protected:
    void Open()
    {
        Tap(screen->setsButton);
        ASSERT_EQ(screen->mode, ModePencilSets);
    }

    // A pixel of the pencil pictures that shows the pencil's own colour
    // unmixed: where the colour mask is at full weight.
    static std::pair<int32_t, int32_t> FullColourPixel()
    {
        Surface* mask = GetImage(ImageId::PencilColourMask);
        for (int32_t y = 0; y < mask->height; ++y)
            for (int32_t x = 0; x < mask->width; ++x)
                if (((mask->row(y)[x] >> 6) & 31) == 31)
                    return {x, y};
        return {-1, -1};
    }
};

TEST_F(PencilSets, LayoutShowsTheFiveDefaultSetsWithDimmedButtons)
{
    Start();
    Open();
    const auto [px, py] = FullColourPixel();
    ASSERT_GE(px, 0);
    for (int32_t s = 0; s < 5; ++s) {
        EXPECT_EQ(screen->slotRects[s], (Rect{14, 40 + 36 * s, 114, 76 + 36 * s})) << "slot " << s;
        for (int32_t j = 0; j < 8; ++j) {
            const ImageWidget* icon = screen->setIconWidgets[s * 8 + j];
            EXPECT_EQ(icon->x, 17 + 12 * j);
            EXPECT_EQ(icon->y, 43 + 36 * s);
            EXPECT_EQ(icon->layer, 7);
            EXPECT_TRUE(Shows(icon->image->row(py)[px], theSettings().storedSets[s][j]))
                << "slot " << s << " pencil " << j;
        }
    }
    // The first run's slots: a grey ramp from white, the primaries, ramps.
    EXPECT_EQ(theSettings().storedSets[0][0], 0xFFFFFFu);
    EXPECT_EQ(theSettings().storedSets[1][2], 0xFF0000u);
    EXPECT_EQ(theSettings().storedSets[4][7], 0x143714u);

    EXPECT_FALSE(screen->slotHighlight->visible);
    const Rect ok = screen->okButton->GetBounds();
    const Rect exchange = screen->setsExchangeButton->GetBounds();
    const Rect load = screen->setsLoadButton->GetBounds();
    const Rect save = screen->setsSaveButton->GetBounds();
    EXPECT_EQ(exchange.right, ok.left - 4);
    EXPECT_EQ(load.right, exchange.left - 4);
    EXPECT_EQ(save.right, load.left - 4);
    EXPECT_EQ(save.top, ok.top);
    for (CaptionButton* button : {screen->setsSaveButton, screen->setsLoadButton, screen->setsExchangeButton}) {
        EXPECT_FALSE(button->tappable);
        EXPECT_EQ(button->alpha, 100u);
    }
    EXPECT_EQ(screen->setsHelp->x, 128);
    EXPECT_EQ(screen->setsHelp->y, 43);

    // A dimmed button does nothing.
    const Set before = MainSet();
    Tap(screen->setsLoadButton);
    EXPECT_EQ(MainSet(), before);
}

TEST_F(PencilSets, SlotRectanglesEndAtTheirRightEdge)
{
    Start();
    Open();
    Press(114, 40);
    EXPECT_EQ(screen->selectedSlot, -1);
    Press(113, 40);
    EXPECT_EQ(screen->selectedSlot, 0);
    EXPECT_TRUE(screen->slotHighlight->visible);
    EXPECT_EQ(screen->slotHighlight->GetBounds(), (Rect{14, 40, 114, 76}));
    for (CaptionButton* button : {screen->setsSaveButton, screen->setsLoadButton, screen->setsExchangeButton}) {
        EXPECT_TRUE(button->tappable);
        EXPECT_EQ(button->alpha, 255u);
    }
    // A tap on a pencil picture selects its row; outside all rows nothing changes.
    Tap(screen->setIconWidgets[3 * 8 + 5]);
    EXPECT_EQ(screen->selectedSlot, 3);
    Press(200, 250);
    EXPECT_EQ(screen->selectedSlot, 3);
}

TEST_F(PencilSets, SaveThenLoadKeepsTheMainSetAndExchangeTwiceRestoresBoth)
{
    Start();
    Open();
    const Set main = MainSet();
    const Set slot2 = StoredSet(2);
    ASSERT_NE(main, slot2);

    Press(50, 40 + 36 * 2 + 10);
    ASSERT_EQ(screen->selectedSlot, 2);
    Tap(screen->setsSaveButton);
    EXPECT_EQ(StoredSet(2), main);
    Tap(screen->setsLoadButton);
    EXPECT_EQ(MainSet(), main);

    const Set slot4 = StoredSet(4);
    Press(50, 40 + 36 * 4 + 10);
    Tap(screen->setsExchangeButton);
    EXPECT_EQ(MainSet(), slot4);
    EXPECT_EQ(StoredSet(4), main);
    const auto [px, py] = FullColourPixel();
    EXPECT_TRUE(Shows(screen->pencilIcons[6]->row(py)[px], slot4[6]));
    EXPECT_TRUE(Shows(screen->setIcons[4 * 8 + 6]->row(py)[px], main[6]));
    Tap(screen->setsExchangeButton);
    EXPECT_EQ(MainSet(), main);
    EXPECT_EQ(StoredSet(4), slot4);
    EXPECT_EQ(screen->mode, ModePencilSets);
    EXPECT_EQ(screen->selectedSlot, 4);
}

TEST_F(PencilSets, LoadedColourDrawsTheNextStrokeAndOkRemovesTheDialog)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    Tap(screen->pencilWidgets[3]);
    ASSERT_EQ(screen->activePencil, 3);
    Open();
    Press(50, 40 + 36 * 1 + 10); // the primaries: pencil 3 is 0xFF00FF
    Tap(screen->setsLoadButton);
    EXPECT_EQ(theSettings().pencilColours[3], 0xFF00FFu);
    TapOk();
    EXPECT_EQ(screen->mode, ModeNone);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    for (const SurfacePtr& icon : screen->setIcons)
        EXPECT_EQ(icon, nullptr);

    Stroke(40, 80, 160, 80);
    int32_t changed = 0;
    for (int32_t x = 30; x < 170; ++x) {
        for (int32_t y = 70; y < 90; ++y) {
            const Pixel565 p = screen->pages[0]->row(y)[x];
            if (p == 0xFFFF)
                continue;
            ++changed;
            // Magenta over white: red and blue stay full, green falls.
            EXPECT_EQ(p >> 11, 31);
            EXPECT_EQ(p & 31, 31);
            EXPECT_LT((p >> 5) & 63, 63);
        }
    }
    EXPECT_GT(changed, 50);
}

TEST_F(PencilSets, LoadWithTheEraserSelectedKeepsTheEraser)
{
    Start();
    Tap(screen->eraserButton);
    ASSERT_TRUE(screen->activeEraser);
    Open();
    Press(50, 50);
    Tap(screen->setsLoadButton);
    EXPECT_EQ(MainSet(), StoredSet(0));
    EXPECT_TRUE(screen->activeEraser);
    EXPECT_EQ(screen->activePencil, -1);
    TapOk();
}

} // namespace
} // namespace dialogs_test
