// The dialog frame and the colour and paper pickers in whole sessions: the
// frame's geometry for every dialog, which swatch a pick takes, the ring
// around it and what the pick changes, and the paper picker's highlight.

#include "tests/dialogs/dialog_session.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/colour_picker_dialog.h"
#include "drawing/dialog_frame.h"
#include "drawing/paper_picker_dialog.h"
#include "ui/image_cache.h"

namespace dialogs_test {
namespace {

// Colour channels of a 16-bit pixel, 5, 6 and 5 bits.
int32_t Red(Pixel565 p) { return p >> 11; }
int32_t Blue(Pixel565 p) { return p & 31; }

// Contrast of two colours as the WCAG relative luminance defines it.
double Luminance(Pixel565 p)
{
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const RgbColor c = FromRgb565(p);
    return 0.2126 * channel((c & 0xFF) / 255.0) + 0.7152 * channel(((c >> 8) & 0xFF) / 255.0) +
           0.0722 * channel(((c >> 16) & 0xFF) / 255.0);
}

double Contrast(Pixel565 a, Pixel565 b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Along every side of the ringed rectangle r on the shown picture, the three
// pixels from its edge outwards (the light ring on the edge and the two dark
// ones) have a colour of 3 : 1 or more against what the rectangle shows
// just inside and one of 3 : 1 or more against what lies beyond the ring.
// The sides that do not are named.
std::string SidesNotStandingOut(const Surface& shown, const Rect& r)
{
    struct Side {
        const char* name;
        int32_t x0, y0, dx, dy, ox, oy;
    };
    const Side sides[] = {
        {"top", r.left, r.top, 1, 0, 0, -1},
        {"bottom", r.left, r.bottom - 1, 1, 0, 0, 1},
        {"left", r.left, r.top, 0, 1, -1, 0},
        {"right", r.right - 1, r.top, 0, 1, 1, 0},
    };
    std::string failed;
    for (const Side& side : sides) {
        const int32_t length = side.dx != 0 ? r.width() : r.height();
        for (int32_t i = 0; i < length; ++i) {
            const int32_t x = side.x0 + side.dx * i, y = side.y0 + side.dy * i;
            const Pixel565 inside = shown.row(y - side.oy)[x - side.ox];
            const Pixel565 beyond = shown.row(y + 3 * side.oy)[x + 3 * side.ox];
            double bestInside = 0, bestBeyond = 0;
            for (int32_t k = 0; k < 3; ++k) {
                const Pixel565 ring = shown.row(y + side.oy * k)[x + side.ox * k];
                bestInside = std::max(bestInside, Contrast(ring, inside));
                bestBeyond = std::max(bestBeyond, Contrast(ring, beyond));
            }
            if (bestInside < 3 || bestBeyond < 3) {
                failed += std::string(failed.empty() ? "" : ", ") + side.name;
                break;
            }
        }
    }
    return failed;
}

class Pickers : public DialogSession {
protected:
    ColourPickerDialog* Picker() const { return Open<ColourPickerDialog>(); }
};

TEST_F(Pickers, FrameSizeAndPlaceForEveryDialog)
{
    Start();
    struct Case {
        DialogKind kind;
        int32_t top;
        Rect panel;
    };
    const Case cases[] = {
        {DialogKind::PencilColour, 2, {15, 18, 225, 290}},   {DialogKind::PageColour, 2, {15, 18, 225, 290}},
        {DialogKind::Paper, 56, {15, 72, 225, 236}},         {DialogKind::SavePicture, 46, {2, 62, 238, 246}},
        {DialogKind::ConfirmExit, 56, {10, 72, 230, 236}},   {DialogKind::SetPassword, 71, {20, 87, 220, 221}},
        {DialogKind::EnterPassword, 71, {20, 87, 220, 221}}, {DialogKind::PencilSets, 11, {2, 27, 238, 281}},
        {DialogKind::OpenPicture, 2, {2, 18, 238, 290}},
    };
    const int32_t widgetsBefore = screen->widgets.count();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.kind));
        DialogFrame frame;
        frame.addBackground(*screen, 240, 320);
        frame.addButtons(false);
        EXPECT_FALSE(frame.panel()->visible || frame.title()->visible || frame.ok()->visible);
        EXPECT_EQ(frame.show(c.kind, WString("Title")), c.top);
        EXPECT_EQ(frame.panel()->GetBounds(), c.panel);
        const Rect title = frame.title()->GetBounds();
        EXPECT_EQ(title.top, c.top);
        EXPECT_EQ(title.left + title.right, 240) << "title centred";
        const Rect ok = frame.ok()->GetBounds();
        EXPECT_EQ(ok.right, c.panel.right - 8);
        EXPECT_EQ(ok.top, c.panel.bottom - 6 - 15);
        EXPECT_TRUE(frame.panel()->visible && frame.title()->visible && frame.ok()->visible);
        frame.remove();
        EXPECT_FALSE(frame.isOpen());
        EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    }
}

TEST_F(Pickers, ATapPicksTheColourOfItsSwatchAndRingsTheWholeSwatch)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    Tap(screen->parts().pencilWidgets[0]); // the selected pencil: opens the picker
    ASSERT_EQ(Kind(), DialogKind::PencilColour);
    ColourPickerDialog* picker = Picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->grid()->GetBounds(), (Rect{22, 24, 22 + 197, 24 + 237}));
    EXPECT_EQ(picker->frame().ok()->GetBounds().top, 269);
    EXPECT_FALSE(picker->marker()->visible);

    // Points of the grid image and the swatch (column, row) they pick: inside
    // a swatch, on its rounded corner, in the gaps on either side of the
    // middle between two swatches, and in the grid's outer margins.
    struct Case {
        int32_t px, py;
        int32_t column, row;
    };
    const Case cases[] = {
        {12, 12, 0, 0}, {2, 3, 0, 0},   {0, 0, 0, 0},     {24, 12, 0, 0},   {25, 12, 1, 0},
        {12, 24, 0, 0}, {12, 25, 0, 1}, {196, 236, 7, 9}, {100, 100, 4, 4},
    };
    Surface* grid = GetImage(ImageId::ColourGrid);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "grid point " << c.px << ", " << c.py);
        const int32_t left = 2 + 24 * c.column, top = 3 + 23 * c.row;
        const Pixel565 middle = grid->row(top + 10)[left + 11];
        theSettings().pencilColours[0] = 0x123456;
        Tap(22 + c.px, 24 + c.py);
        EXPECT_EQ(theSettings().pencilColours[0], FromRgb565(middle));
        EXPECT_TRUE(picker->marker()->visible && picker->markerEdge()->visible);
        // Two dark rings in the gap around the swatch, a light one on its edge.
        EXPECT_EQ(picker->marker()->GetBounds(), (Rect{20 + left, 22 + top, 20 + left + 26, 22 + top + 25}));
        EXPECT_EQ(picker->markerEdge()->GetBounds(), (Rect{22 + left, 24 + top, 22 + left + 22, 24 + top + 21}));
    }
    EXPECT_EQ(Kind(), DialogKind::PencilColour); // the picker stays open

    TapOk();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(WidgetWithId(IdColourGrid), nullptr);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
}

TEST_F(Pickers, TheRingStandsOutAroundLightAndDarkSwatches)
{
    Start();
    Tap(screen->parts().pencilWidgets[0]);
    ASSERT_NE(Picker(), nullptr);
    // White and black of the grey row, a pale pastel, a deep blue and a
    // bright yellow.
    const std::pair<int32_t, int32_t> swatches[] = {{0, 8}, {7, 8}, {2, 3}, {6, 9}, {2, 0}};
    for (const auto& [column, row] : swatches) {
        const int32_t left = 22 + 2 + 24 * column, top = 24 + 3 + 23 * row;
        Tap(left + 11, top + 10);
        EXPECT_EQ(SidesNotStandingOut(*HeadlessPresented(), Rect{left, top, left + 22, top + 21}), "")
            << "swatch " << column << ", " << row;
    }
}

TEST_F(Pickers, RecolouredPencilDrawsItsNewColour)
{
    Start();
    // Pure blue in the middle of a swatch; the default pencil 0 is red.
    Surface* grid = GetImage(ImageId::ColourGrid);
    const int32_t mx = 2 + 24 * 4 + 11, my = 3 + 23 * 4 + 10;
    const Pixel565 saved = grid->row(my)[mx];
    const Rect swatch{mx, my, mx + 1, my + 1};
    grid->row(my)[mx] = 0x001F;
    grid->noteChanged(swatch);
    Tap(screen->parts().pencilWidgets[0]);
    Tap(22 + 100, 24 + 100);
    grid->row(my)[mx] = saved;
    grid->noteChanged(swatch);
    EXPECT_EQ(theSettings().pencilColours[0], 0xF80000u);
    TapOk();

    Stroke(40, 60, 140, 60);
    int32_t changed = 0;
    for (int32_t x = 30; x < 150; ++x) {
        for (int32_t y = 50; y < 70; ++y) {
            const Pixel565 p = screen->sketchbook().page(0)->row(y)[x];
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
    Tap(screen->parts().pencilWidgets[0]);
    Tap(60, 100);
    ASSERT_NE(Picker(), nullptr);
    ASSERT_TRUE(Picker()->marker()->visible);
    Tap(screen->parts().pencilWidgets[3]);
    EXPECT_EQ(screen->tools().activePencil, 3);
    EXPECT_FALSE(Picker()->marker()->visible);
    EXPECT_EQ(Kind(), DialogKind::PencilColour);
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
    Tap(screen->parts().clearButton);
    ASSERT_EQ(Kind(), DialogKind::PageColour);
    EXPECT_EQ(messages.back(), "Do you really want to clear the page?");
    // The page turned white at once.
    for (int32_t x = 30; x < 90; ++x)
        ASSERT_EQ(screen->sketchbook().page(0)->row(30)[x], 0xFFFF);

    // A page switch under the open picker: the pick fills the new page.
    Tap(screen->parts().pageNumber);
    ASSERT_EQ(screen->sketchbook().current(), 1);
    const Pixel565 p = GetImage(ImageId::ColourGrid)->row(120)[60];
    Tap(22 + 60, 24 + 120);
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            ASSERT_EQ(screen->sketchbook().page(1)->row(y)[x], p) << "at " << x << ", " << y;
    EXPECT_TRUE(screen->sketchbook().modified(1));
    EXPECT_EQ(theSettings().canvasColours[1], FromRgb565(p));
    EXPECT_EQ(screen->sketchbook().page(0)->row(30)[50], 0xFFFF);
    EXPECT_EQ(theSettings().canvasColours[0], 0xFFFFFFu);
    TapOk();
    EXPECT_EQ(Kind(), DialogKind::None);
}

TEST_F(Pickers, ClearThenOkWithoutAPickLeavesTheWhitePage)
{
    Start();
    Stroke(30, 30, 90, 30);
    Answer({kYes});
    Tap(screen->parts().clearButton);
    TapOk();
    EXPECT_EQ(Kind(), DialogKind::None);
    for (int32_t x = 30; x < 90; ++x)
        EXPECT_EQ(screen->sketchbook().page(0)->row(30)[x], 0xFFFF);
    EXPECT_TRUE(screen->sketchbook().modified(0));
}

TEST_F(Pickers, PaperPickerHighlightsTheCurrentPaperAgainOnReopening)
{
    Start();
    const int32_t widgetsBefore = screen->widgets.count();
    Tap(screen->parts().paperButton);
    ASSERT_EQ(Kind(), DialogKind::Paper);
    PaperPickerDialog* picker = Open<PaperPickerDialog>();
    ASSERT_NE(picker, nullptr);
    for (int32_t k = 0; k < 15; ++k) {
        const Rect r = picker->thumbnail(k)->GetBounds();
        EXPECT_EQ(r, (Rect{24 + 40 * (k % 5), 86 + 40 * (k / 5), 56 + 40 * (k % 5), 118 + 40 * (k / 5)}))
            << "thumbnail " << k;
        EXPECT_EQ(picker->thumbnailFrame(k)->GetBounds(), (Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}));
    }
    // The current paper is ringed as the colour picker rings its colour.
    auto ringedPaper = [&picker]() {
        const Rect outer = picker->marker()->GetBounds();
        for (int32_t k = 0; k < 15; ++k) {
            const Rect r = picker->thumbnail(k)->GetBounds();
            if (picker->marker()->visible && picker->markerEdge()->visible && picker->markerEdge()->GetBounds() == r &&
                outer == (Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}))
                return k;
        }
        return -1;
    };
    EXPECT_EQ(ringedPaper(), 0);

    Tap(picker->thumbnail(7));
    EXPECT_EQ(screen->tools().paper, 7);
    EXPECT_EQ(Kind(), DialogKind::Paper);
    EXPECT_EQ(ringedPaper(), 7);
    TapOk();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    EXPECT_EQ(WidgetWithId(IdFirstThumbnail + 7), nullptr);

    Tap(screen->parts().paperButton);
    picker = Open<PaperPickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(ringedPaper(), 7);
    // Thumbnail 7 is the second row's third one and shows paper 7.
    EXPECT_EQ(picker->thumbnail(7)->GetBounds().left, 104);
    EXPECT_EQ(picker->thumbnail(7)->GetBounds().top, 126);
    EXPECT_EQ(picker->thumbnail(7)->image, screen->toolbarIcons().paperTexture(7));
    TapOk();
}

TEST_F(Pickers, TheCurrentPaperStandsOutOnEveryPaper)
{
    Start();
    Tap(screen->parts().paperButton);
    auto* picker = Open<PaperPickerDialog>();
    ASSERT_NE(picker, nullptr);
    for (int32_t k = 0; k < 15; ++k) {
        Tap(picker->thumbnail(k));
        EXPECT_EQ(SidesNotStandingOut(*HeadlessPresented(), picker->thumbnail(k)->GetBounds()), "") << "paper " << k;
    }
}

} // namespace
} // namespace dialogs_test
