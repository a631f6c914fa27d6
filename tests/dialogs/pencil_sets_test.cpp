// The pencil set manager in whole sessions: its layout, which stylus downs
// select a slot, the dimmed buttons, and what "Save", "Load" and "Exchange"
// do to the main set, the stored set and the pictures.

#include "tests/dialogs/dialog_session.h"

#include <array>
#include <cstdlib>

#include "drawing/pencil_sets_dialog.h"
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
    void OpenSets()
    {
        Tap(screen->parts().setsButton);
        ASSERT_EQ(Kind(), DialogKind::PencilSets);
        sets = Open<PencilSetsDialog>();
        ASSERT_NE(sets, nullptr);
    }

    PencilSetsDialog* sets = nullptr;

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
    OpenSets();
    const auto [px, py] = FullColourPixel();
    ASSERT_GE(px, 0);
    for (int32_t s = 0; s < 5; ++s) {
        EXPECT_EQ(sets->slotRect(s), (Rect{14, 40 + 36 * s, 114, 76 + 36 * s})) << "slot " << s;
        for (int32_t j = 0; j < 8; ++j) {
            const ImageWidget* icon = sets->setIconWidget(s, j);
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

    EXPECT_FALSE(sets->slotHighlight()->visible);
    const Rect ok = WidgetWithId(IdOk)->GetBounds();
    const Rect exchange = sets->exchangeButton()->GetBounds();
    const Rect load = sets->loadButton()->GetBounds();
    const Rect save = sets->saveButton()->GetBounds();
    EXPECT_EQ(exchange.right, ok.left - 4);
    EXPECT_EQ(load.right, exchange.left - 4);
    EXPECT_EQ(save.right, load.left - 4);
    EXPECT_EQ(save.top, ok.top);
    for (CaptionButton* button : {sets->saveButton(), sets->loadButton(), sets->exchangeButton()}) {
        EXPECT_FALSE(button->tappable);
        EXPECT_EQ(button->alpha, 100u);
    }
    EXPECT_EQ(sets->help()->x, 128);
    EXPECT_EQ(sets->help()->y, 43);

    // A dimmed button does nothing.
    const Set before = MainSet();
    Tap(sets->loadButton());
    EXPECT_EQ(MainSet(), before);
}

TEST_F(PencilSets, SlotRectanglesEndAtTheirRightEdge)
{
    Start();
    OpenSets();
    Press(114, 40);
    EXPECT_EQ(sets->selectedSlot(), -1);
    Press(113, 40);
    EXPECT_EQ(sets->selectedSlot(), 0);
    EXPECT_TRUE(sets->slotHighlight()->visible);
    EXPECT_EQ(sets->slotHighlight()->GetBounds(), (Rect{14, 40, 114, 76}));
    for (CaptionButton* button : {sets->saveButton(), sets->loadButton(), sets->exchangeButton()}) {
        EXPECT_TRUE(button->tappable);
        EXPECT_EQ(button->alpha, 255u);
    }
    // A tap on a pencil picture selects its row; outside all rows nothing changes.
    Tap(sets->setIconWidget(3, 5));
    EXPECT_EQ(sets->selectedSlot(), 3);
    Press(200, 250);
    EXPECT_EQ(sets->selectedSlot(), 3);
}

TEST_F(PencilSets, SaveThenLoadKeepsTheMainSetAndExchangeTwiceRestoresBoth)
{
    Start();
    OpenSets();
    const Set main = MainSet();
    const Set slot2 = StoredSet(2);
    ASSERT_NE(main, slot2);

    Press(50, 40 + 36 * 2 + 10);
    ASSERT_EQ(sets->selectedSlot(), 2);
    Tap(sets->saveButton());
    EXPECT_EQ(StoredSet(2), main);
    Tap(sets->loadButton());
    EXPECT_EQ(MainSet(), main);

    const Set slot4 = StoredSet(4);
    Press(50, 40 + 36 * 4 + 10);
    Tap(sets->exchangeButton());
    EXPECT_EQ(MainSet(), slot4);
    EXPECT_EQ(StoredSet(4), main);
    const auto [px, py] = FullColourPixel();
    EXPECT_TRUE(Shows(screen->toolbarIcons().pencilIcon(6)->row(py)[px], slot4[6]));
    EXPECT_TRUE(Shows(sets->setIcon(4, 6)->row(py)[px], main[6]));
    EXPECT_EQ(sets->setIconWidget(4, 6)->image, sets->setIcon(4, 6));
    Tap(sets->exchangeButton());
    EXPECT_EQ(MainSet(), main);
    EXPECT_EQ(StoredSet(4), slot4);
    EXPECT_EQ(Kind(), DialogKind::PencilSets);
    EXPECT_EQ(sets->selectedSlot(), 4);
}

TEST_F(PencilSets, LoadedColourDrawsTheNextStrokeAndOkRemovesTheDialog)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    Tap(screen->parts().pencilWidgets[3]);
    ASSERT_EQ(screen->tools().activePencil, 3);
    OpenSets();
    Press(50, 40 + 36 * 1 + 10); // the primaries: pencil 3 is 0xFF00FF
    Tap(sets->loadButton());
    EXPECT_EQ(theSettings().pencilColours[3], 0xFF00FFu);
    TapOk();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);

    Stroke(40, 80, 160, 80);
    int32_t changed = 0;
    for (int32_t x = 30; x < 170; ++x) {
        for (int32_t y = 70; y < 90; ++y) {
            const Pixel565 p = screen->sketchbook().page(0)->row(y)[x];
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
    Tap(screen->parts().eraserButton);
    ASSERT_TRUE(screen->tools().activeEraser);
    OpenSets();
    Press(50, 50);
    Tap(sets->loadButton());
    EXPECT_EQ(MainSet(), StoredSet(0));
    EXPECT_TRUE(screen->tools().activeEraser);
    EXPECT_EQ(screen->tools().activePencil, -1);
    TapOk();
}

} // namespace
} // namespace dialogs_test
