// Undo and redo: the page history on small fixture pages, and whole sessions
// of the main screen where strokes, clears, keys and finger taps take pages
// back and forth.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/page_history.h"
#include "drawing/command_id.h"
#include "drawing/open_picture_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "platform/headless.h"
#include "platform/image_file.h"
#include "platform/key_press.h"
#include "platform/user_dirs.h"
#include "tests/support/headless_session.h"
#include "tests/support/undo_keys.h"
#include "ui/image_widgets.h"
#include "ui/screen_manager.h"
#include "ui/widget_group.h"

namespace {

std::vector<Pixel565> PixelsOf(const Surface& sheet)
{
    return {sheet.pixels.get(), sheet.pixels.get() + static_cast<size_t>(sheet.width) * sheet.height};
}

// A page whose every pixel differs from its neighbours, so that a restore
// that lands one pixel off shows.
SurfacePtr PatternPage(int32_t w, int32_t h, uint32_t seed)
{
    SurfacePtr sheet = CreateSurface(w, h);
    uint32_t state = seed;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            state = state * 1103515245u + 12345u;
            sheet->row(y)[x] = static_cast<Pixel565>(state >> 16);
        }
    return sheet;
}

// Changes the pixels of r to colour, as a stroke would.
void Paint(Surface& sheet, const Rect& r, Pixel565 colour) { DrawContext(sheet).FillRect(r, colour); }

// ---------------------------------------------------------------------------
// The history on fixture pages

TEST(PageHistory, UndoRestoresTheOldPixelsAndRedoTheNewOnesExactly)
{
    SurfacePtr sheet = PatternPage(16, 12, 7);
    PageHistory history;
    history.track(0, *sheet);
    const std::vector<Pixel565> before = PixelsOf(*sheet);
    // Two separate marks inside one touched rectangle, with unchanged pixels
    // between them, and one pixel set to the value it had.
    Paint(*sheet, Rect{2, 3, 5, 4}, 0x1234);
    Paint(*sheet, Rect{11, 8, 13, 10}, 0x4321);
    sheet->row(6)[7] = before[6 * 16 + 7];
    const std::vector<Pixel565> after = PixelsOf(*sheet);
    ASSERT_TRUE(history.recordChange(0, *sheet, Rect{1, 2, 14, 11}, 10, 11));

    const auto undone = history.undo(0, *sheet);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->version, 10u);
    EXPECT_FALSE(undone->setsColour);
    EXPECT_EQ(PixelsOf(*sheet), before);
    EXPECT_FALSE(history.canUndo(0));

    const auto redone = history.redo(0, *sheet);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->version, 11u);
    EXPECT_EQ(PixelsOf(*sheet), after);
    EXPECT_FALSE(history.canRedo(0));

    // And back again: the step holds the right pixels after each swap.
    history.undo(0, *sheet);
    EXPECT_EQ(PixelsOf(*sheet), before);
}

TEST(PageHistory, StepsUndoInTheReverseOrderOfTheirChanges)
{
    SurfacePtr sheet = PatternPage(10, 10, 3);
    PageHistory history;
    history.track(0, *sheet);
    std::vector<std::vector<Pixel565>> states{PixelsOf(*sheet)};
    // Overlapping marks: each undo must give back what the one before left.
    for (int32_t i = 0; i < 4; ++i) {
        Paint(*sheet, Rect{i, i, i + 5, i + 5}, static_cast<Pixel565>(0x1000 * (i + 1)));
        ASSERT_TRUE(history.recordChange(0, *sheet, Rect{i, i, i + 5, i + 5}, i, i + 1));
        states.push_back(PixelsOf(*sheet));
    }
    for (int32_t i = 3; i >= 0; --i) {
        ASSERT_TRUE(history.undo(0, *sheet));
        EXPECT_EQ(PixelsOf(*sheet), states[i]) << "after undoing mark " << i;
    }
    for (int32_t i = 1; i <= 4; ++i) {
        ASSERT_TRUE(history.redo(0, *sheet));
        EXPECT_EQ(PixelsOf(*sheet), states[i]) << "after redoing mark " << i - 1;
    }
}

TEST(PageHistory, AChangeThatLeavesEveryPixelAsItWasRecordsNothing)
{
    SurfacePtr sheet = PatternPage(8, 8, 5);
    PageHistory history;
    history.track(0, *sheet);
    EXPECT_FALSE(history.recordChange(0, *sheet, Rect{0, 0, 8, 8}, 1, 2));
    EXPECT_FALSE(history.recordChange(0, *sheet, Rect{}, 1, 2));
    EXPECT_FALSE(history.canUndo(0));
    EXPECT_EQ(history.bytes(), 0u);
}

TEST(PageHistory, ASmallChangeOnALargePageKeepsOnlyItsPixels)
{
    SurfacePtr sheet = PatternPage(240, 320, 9);
    PageHistory history;
    history.track(0, *sheet);
    Paint(*sheet, Rect{100, 100, 104, 104}, 0xFFFF);
    ASSERT_TRUE(history.recordChange(0, *sheet, Rect{98, 98, 106, 106}, 0, 1));
    // Sixteen pixels and their runs, far from a copy of the page or even of
    // the touched rectangle twice.
    EXPECT_LT(history.bytes(), 512u);
}

TEST(PageHistory, RevertingPutsTheShadowBackAndRecordsNothing)
{
    SurfacePtr sheet = PatternPage(12, 12, 11);
    PageHistory history;
    history.track(2, *sheet);
    const std::vector<Pixel565> before = PixelsOf(*sheet);
    Paint(*sheet, Rect{3, 3, 9, 9}, 0);
    history.revertChange(*sheet, Rect{2, 2, 10, 10});
    EXPECT_EQ(PixelsOf(*sheet), before);
    EXPECT_FALSE(history.canUndo(2));
}

// The old page of a clear comes back exactly whether it codes into few runs
// or is noise that is kept plain, and so does the colour.
TEST(PageHistory, AFillComesBackWithItsPageAndColour)
{
    struct Case {
        const char* name;
        bool noise;
    };
    for (const Case& c : {Case{"blocks", false}, Case{"noise", true}}) {
        SCOPED_TRACE(c.name);
        SurfacePtr sheet = c.noise ? PatternPage(24, 16, 13) : CreateSurface(24, 16);
        if (!c.noise) {
            Paint(*sheet, Rect{0, 0, 24, 16}, 0xFFFF);
            Paint(*sheet, Rect{3, 2, 20, 9}, 0x07E0);
        }
        PageHistory history;
        history.track(1, *sheet);
        const std::vector<Pixel565> before = PixelsOf(*sheet);
        Paint(*sheet, Rect{0, 0, 24, 16}, ToRgb565(0x00FF00));
        history.recordFill(1, *sheet, 0xFFFFFF, 0x00FF00, 4, 5, false);
        const std::vector<Pixel565> filled = PixelsOf(*sheet);

        const auto undone = history.undo(1, *sheet);
        ASSERT_TRUE(undone);
        EXPECT_EQ(PixelsOf(*sheet), before);
        EXPECT_TRUE(undone->setsColour);
        EXPECT_EQ(undone->colour, 0xFFFFFFu);
        EXPECT_EQ(undone->version, 4u);

        const auto redone = history.redo(1, *sheet);
        ASSERT_TRUE(redone);
        EXPECT_EQ(PixelsOf(*sheet), filled);
        EXPECT_EQ(redone->colour, 0x00FF00u);
        EXPECT_EQ(redone->version, 5u);
    }
}

TEST(PageHistory, AJoinedFillIsOneStepWithTheFirstPageAndTheLastColour)
{
    SurfacePtr sheet = PatternPage(10, 10, 17);
    PageHistory history;
    history.track(0, *sheet);
    const std::vector<Pixel565> before = PixelsOf(*sheet);
    Paint(*sheet, Rect{0, 0, 10, 10}, ToRgb565(0xFFFFFF));
    history.recordFill(0, *sheet, 0x123456, 0xFFFFFF, 1, 2, false);
    Paint(*sheet, Rect{0, 0, 10, 10}, ToRgb565(0x0000FF));
    history.recordFill(0, *sheet, 0xFFFFFF, 0x0000FF, 2, 3, true);
    EXPECT_EQ(history.undoSteps(0), 1u);

    const auto undone = history.undo(0, *sheet);
    EXPECT_EQ(PixelsOf(*sheet), before);
    EXPECT_EQ(undone->colour, 0x123456u);
    EXPECT_EQ(undone->version, 1u);
    const auto redone = history.redo(0, *sheet);
    EXPECT_EQ(redone->colour, 0x0000FFu);
    EXPECT_EQ(redone->version, 3u);
    EXPECT_EQ(sheet->row(5)[5], ToRgb565(0x0000FF));
}

TEST(PageHistory, ANewChangeAfterAnUndoDropsThatPagesRedo)
{
    SurfacePtr sheet = PatternPage(8, 8, 19);
    SurfacePtr other = PatternPage(8, 8, 23);
    PageHistory history;
    history.track(1, *other);
    Paint(*other, Rect{0, 0, 2, 2}, 0);
    history.recordChange(1, *other, Rect{0, 0, 2, 2}, 0, 1);
    history.undo(1, *other);

    history.track(0, *sheet);
    Paint(*sheet, Rect{0, 0, 3, 3}, 0);
    history.recordChange(0, *sheet, Rect{0, 0, 3, 3}, 0, 1);
    history.undo(0, *sheet);
    EXPECT_TRUE(history.canRedo(0));
    Paint(*sheet, Rect{4, 4, 6, 6}, 0);
    history.recordChange(0, *sheet, Rect{4, 4, 6, 6}, 0, 2);
    EXPECT_FALSE(history.canRedo(0));
    EXPECT_TRUE(history.canRedo(1));
}

// Each step here costs the same, so the limit holds a known number of them.
TEST(PageHistory, TheLimitDropsTheOldestStepsOfAllPages)
{
    SurfacePtr sheets[2] = {PatternPage(8, 8, 29), PatternPage(8, 8, 31)};
    PageHistory probe;
    probe.track(0, *sheets[0]);
    Paint(*sheets[0], Rect{0, 0, 8, 1}, 0);
    probe.recordChange(0, *sheets[0], Rect{0, 0, 8, 1}, 0, 1);
    const size_t stepBytes = probe.bytes();

    // Pages 0 and 1 take turns; five steps fit.
    PageHistory history(5 * stepBytes, 0);
    int32_t version = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t p = i % 2;
        history.track(p, *sheets[p]);
        const Rect row{0, i, 8, i + 1};
        Paint(*sheets[p], row, static_cast<Pixel565>(0x100 + i));
        history.recordChange(p, *sheets[p], row, version, version + 1);
        ++version;
    }
    EXPECT_LE(history.bytes(), 5 * stepBytes);
    // Steps 0, 1 and 2 went: page 0 keeps 4 and 6, page 1 keeps 3, 5 and 7.
    EXPECT_EQ(history.undoSteps(0), 2u);
    EXPECT_EQ(history.undoSteps(1), 3u);
    // What is kept still undoes: page 1's oldest kept step is step 3.
    history.track(1, *sheets[1]);
    for (int32_t i = 0; i < 3; ++i)
        history.undo(1, *sheets[1]);
    EXPECT_EQ(sheets[1]->row(1)[0], 0x101) << "step 1 was dropped; its mark stays";
    EXPECT_NE(sheets[1]->row(3)[0], 0x103) << "step 3 was undone";
}

TEST(PageHistory, APageWithManyStepsGivesWayBeforeOneWithItsKeptFew)
{
    SurfacePtr sheets[2] = {PatternPage(8, 8, 37), PatternPage(8, 8, 41)};
    PageHistory history(PageHistory::kDefaultLimit, 2);
    // Page 1's two steps are the oldest of all.
    history.track(1, *sheets[1]);
    for (int32_t i = 0; i < 2; ++i) {
        Paint(*sheets[1], Rect{0, i, 8, i + 1}, 0);
        history.recordChange(1, *sheets[1], Rect{0, i, 8, i + 1}, i, i + 1);
    }
    history.track(0, *sheets[0]);
    for (int32_t i = 0; i < 6; ++i) {
        Paint(*sheets[0], Rect{0, i, 8, i + 1}, 0);
        history.recordChange(0, *sheets[0], Rect{0, i, 8, i + 1}, i, i + 1);
    }
    const size_t all = history.bytes();
    history.setLimit(all - 1, 2);
    EXPECT_EQ(history.undoSteps(1), 2u);
    EXPECT_EQ(history.undoSteps(0), 5u);
    // Once no page has more than its kept few, the oldest of all go.
    history.setLimit(0, 2);
    EXPECT_EQ(history.bytes(), 0u);
}

// ---------------------------------------------------------------------------
// Sessions of the main screen

class UndoSession : public HeadlessSession {
protected:
    UndoSession() : HeadlessSession(120) { }

    // A stroke from (x0, y0) to (x1, y1) and a little running.
    void Stroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const int32_t t = HeadlessTime() + 1;
        HeadlessQueue(HeadlessInput::StylusDown, x0, y0, t);
        HeadlessQueue(HeadlessInput::StylusMove, (x0 + x1) / 2, (y0 + y1) / 2, t + 30);
        HeadlessQueue(HeadlessInput::StylusMove, x1, y1, t + 60);
        HeadlessQueue(HeadlessInput::StylusUp, x1, y1, t + 90);
        Run(150);
    }

    // A stroke that has begun and not ended.
    void BeginStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const int32_t t = HeadlessTime() + 1;
        HeadlessQueue(HeadlessInput::StylusDown, x0, y0, t);
        HeadlessQueue(HeadlessInput::StylusMove, x1, y1, t + 30);
        Run(80);
    }

    void EndStroke(int32_t x, int32_t y)
    {
        HeadlessQueue(HeadlessInput::StylusUp, x, y, HeadlessTime() + 1);
        Run(60);
    }

    std::vector<Pixel565> Page(int32_t index) const { return PixelsOf(*screen->sketchbook().page(index)); }
    std::vector<Pixel565> Current() const { return Page(screen->sketchbook().current()); }

    // The picture put onto the current page as the child does it: saved in
    // the documents folder, then "Open" in the save picture dialog and the
    // picture's thumbnail.
    void OpenPicture(const Surface& picture)
    {
        const std::string folder = UserDocumentsFolder();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(SaveImageFile(picture, folder + "/opened.bmp"));
        Tap(screen->parts().saveButton);
        const auto* save = dynamic_cast<SavePictureDialog*>(screen->OpenDialog());
        ASSERT_NE(save, nullptr);
        Tap(save->openButton());
        const auto* open = dynamic_cast<OpenPictureDialog*>(screen->OpenDialog());
        ASSERT_NE(open, nullptr);
        Tap(open->thumbnailWidget(0)); // chosen
        Tap(open->thumbnailWidget(0)); // opened
        ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);
    }
};

TEST_F(UndoSession, EveryUndoAndRedoKeyTakesAStrokeBackAndForth)
{
    struct Case {
        const char* name;
        KeyPress undo;
        KeyPress redo;
    };
    Start();
    for (const Case& c : {Case{"Ctrl+Z, Ctrl+Shift+Z", kCtrlZ, kCtrlShiftZ}, Case{"Right, Ctrl+Y", kRight, kCtrlY}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Pixel565> before = Current();
        Stroke(30, 40, 180, 200);
        const std::vector<Pixel565> drawn = Current();
        ASSERT_NE(drawn, before);
        screen->keyDown(c.undo);
        EXPECT_EQ(Current(), before);
        screen->keyDown(c.redo);
        EXPECT_EQ(Current(), drawn);
    }
}

TEST_F(UndoSession, FingerTapsUndoWithTwoAndRedoWithThree)
{
    Start();
    const std::vector<Pixel565> blank = Current();
    Stroke(20, 30, 100, 60);
    const std::vector<Pixel565> first = Current();
    Stroke(40, 150, 200, 120);
    const std::vector<Pixel565> second = Current();
    screen->fingerTap(2, 120, 100);
    EXPECT_EQ(Current(), first);
    screen->fingerTap(2, 120, 100);
    EXPECT_EQ(Current(), blank);
    screen->fingerTap(2, 120, 100);
    EXPECT_EQ(Current(), blank) << "nothing more to undo";
    screen->fingerTap(3, 120, 100);
    screen->fingerTap(3, 120, 100);
    EXPECT_EQ(Current(), second);
    screen->fingerTap(4, 120, 100);
    EXPECT_EQ(Current(), second) << "four fingers do nothing";
}

TEST_F(UndoSession, EachPageUndoesOnlyItsOwnStrokes)
{
    Start();
    Stroke(20, 30, 200, 60);
    const std::vector<Pixel565> page1 = Page(0);
    Key(0x26);
    ASSERT_EQ(screen->sketchbook().current(), 1);
    const std::vector<Pixel565> blank = Page(1);
    Stroke(50, 100, 150, 250);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Page(1), blank);
    EXPECT_EQ(Page(0), page1);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Page(0), page1) << "page 2 has nothing more; page 1 stays";

    Key(0x28);
    ASSERT_EQ(screen->sketchbook().current(), 0);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Page(0), blank);
    // Page 2's redo waited while page 1 was undone.
    Key(0x26);
    screen->keyDown(kCtrlY);
    EXPECT_NE(Page(1), blank);
}

TEST_F(UndoSession, AStrokeGoingOnOnAnotherPageUndoesOnEachPageApart)
{
    Start();
    const std::vector<Pixel565> blank = Page(0);
    const int32_t t = HeadlessTime() + 1;
    HeadlessQueue(HeadlessInput::StylusDown, 20, 40, t);
    HeadlessQueue(HeadlessInput::StylusMove, 80, 40, t + 30);
    HeadlessQueueKey(0x26, t + 50);
    HeadlessQueue(HeadlessInput::StylusMove, 160, 40, t + 80);
    HeadlessQueue(HeadlessInput::StylusUp, 160, 40, t + 110);
    Run(200);
    ASSERT_EQ(screen->sketchbook().current(), 1);
    ASSERT_NE(Page(0), blank);
    ASSERT_NE(Page(1), blank);
    const std::vector<Pixel565> page1 = Page(0);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Page(1), blank);
    EXPECT_EQ(Page(0), page1);
    Key(0x28);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Page(0), blank);
}

TEST_F(UndoSession, AClearComesBackWithItsCanvasColour)
{
    theSettings().canvasColours[0] = 0x00FFFF;
    Start();
    screen->ClearPage(0x00FFFF, false);
    Stroke(20, 30, 200, 250);
    const std::vector<Pixel565> drawn = Current();
    // The clear and the picker's fill that follows it are one step.
    screen->ClearPage(0xFFFFFF, false);
    screen->ClearPage(0xFF0000, true);
    const std::vector<Pixel565> cleared = Current();
    EXPECT_EQ(theSettings().canvasColours[0], 0xFF0000u);

    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Current(), drawn);
    EXPECT_EQ(theSettings().canvasColours[0], 0x00FFFFu);
    screen->keyDown(kCtrlY);
    EXPECT_EQ(Current(), cleared);
    EXPECT_EQ(theSettings().canvasColours[0], 0xFF0000u);

    // The eraser lays the colour the undo gave back.
    screen->keyDown(kCtrlZ);
    Tap(screen->parts().eraserButton);
    Stroke(20, 30, 200, 250);
    EXPECT_EQ(screen->sketchbook().page(0)->row(140)[110], ToRgb565(0x00FFFF));
}

TEST_F(UndoSession, ANewStrokeAfterAnUndoDropsTheRedo)
{
    Start();
    Stroke(20, 30, 200, 60);
    screen->keyDown(kCtrlZ);
    const std::vector<Pixel565> undone = Current();
    Stroke(60, 200, 100, 280);
    const std::vector<Pixel565> other = Current();
    screen->keyDown(kCtrlY);
    EXPECT_EQ(Current(), other);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Current(), undone);
}

TEST_F(UndoSession, NothingIsUndoneWhileADialogIsOpenOrAStrokeIsUnderWay)
{
    Start();
    Stroke(20, 30, 200, 60);
    const std::vector<Pixel565> drawn = Current();

    Tap(screen->parts().paperButton);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::Paper);
    screen->keyDown(kCtrlZ);
    screen->fingerTap(2, 120, 100);
    EXPECT_EQ(Current(), drawn);
    EXPECT_TRUE(screen->sketchbook().history().canUndo(0));
    for (Widget* widget : screen->widgets)
        if (widget->id == IdOk && widget->visible) {
            Tap(widget);
            break;
        }
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);

    BeginStroke(40, 150, 200, 180);
    const std::vector<Pixel565> during = Current();
    screen->keyDown(kCtrlZ);
    screen->keyDown(kRight);
    screen->fingerTap(2, 120, 100);
    EXPECT_EQ(Current(), during);
    EndStroke(200, 180);
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Current(), drawn);
}

TEST_F(UndoSession, ACancelledStrokeIsTakenBackAndLeavesNoStep)
{
    Start();
    Stroke(20, 30, 200, 60);
    const std::vector<Pixel565> drawn = Current();
    BeginStroke(40, 150, 200, 180);
    ASSERT_NE(Current(), drawn);
    screen->stylusCancel();
    EXPECT_EQ(Current(), drawn);
    // Moves before the stylus up draw nothing more.
    HeadlessQueue(HeadlessInput::StylusMove, 100, 250, HeadlessTime() + 1);
    Run(40);
    EndStroke(100, 250);
    EXPECT_EQ(Current(), drawn);
    screen->keyDown(kCtrlZ);
    EXPECT_FALSE(screen->sketchbook().modified(0)) << "the undo took the first stroke back, not the cancelled one";
}

TEST_F(UndoSession, UndoingBackToTheSavedPageLeavesItUnmodifiedAndUnwritten)
{
    Start();
    Stroke(20, 30, 200, 60);
    Stroke(20, 100, 200, 160);
    EXPECT_TRUE(screen->sketchbook().modified(0));
    screen->keyDown(kCtrlZ);
    EXPECT_TRUE(screen->sketchbook().modified(0));
    screen->keyDown(kCtrlZ);
    EXPECT_FALSE(screen->sketchbook().modified(0));
    screen->keyDown(kCtrlY);
    EXPECT_TRUE(screen->sketchbook().modified(0));
    screen->keyDown(kCtrlZ);

    // A cancelled stroke leaves the page as unmodified as it found it.
    BeginStroke(40, 150, 200, 180);
    screen->stylusCancel();
    EndStroke(200, 180);
    EXPECT_FALSE(screen->sketchbook().modified(0));

    HeadlessQueue(HeadlessInput::Terminate, 0, 0, HeadlessTime() + 1);
    Run(400);
    EXPECT_FALSE(std::filesystem::exists(PagePath(1)));
}

TEST_F(UndoSession, AnUndoAfterAWriteMarksThePageForWritingAgain)
{
    Start();
    Stroke(20, 30, 200, 60);
    ASSERT_TRUE(screen->WritePages(false));
    EXPECT_FALSE(screen->sketchbook().modified(0));
    screen->keyDown(kCtrlZ);
    EXPECT_TRUE(screen->sketchbook().modified(0));
    screen->keyDown(kCtrlY);
    EXPECT_FALSE(screen->sketchbook().modified(0)) << "the redo gives back what the file holds";
}

} // namespace

namespace {

TEST_F(UndoSession, TheUndoButtonUndoesOnATapAndIsDimmedWithNothingToUndo)
{
    Start();
    ImageWidget* button = screen->canvasButtons().undoButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetBounds(), (Rect{190, 267, 212, 289})) << "above the toolbar's right end, left of redo";
    EXPECT_LT(button->alpha, 255u);
    const std::vector<Pixel565> blank = Current();
    Stroke(30, 40, 180, 200);
    EXPECT_EQ(button->alpha, 255u);
    Tap(button);
    EXPECT_EQ(Current(), blank) << "the tap undid the stroke and drew nothing";
    EXPECT_LT(button->alpha, 255u);
    EXPECT_FALSE(screen->sketchbook().modified(0));
}

TEST_F(UndoSession, TheRedoButtonRedoesOnATapAndIsTheUndoButtonMirrored)
{
    Start();
    ImageWidget* redo = screen->canvasButtons().redoButton();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->GetBounds(), (Rect{215, 267, 237, 289})) << "at the display's right edge";
    const Surface& undoIcon = *screen->canvasButtons().undoButton()->image;
    const Surface& redoIcon = *redo->image;
    ASSERT_EQ(redoIcon.width, undoIcon.width);
    int32_t differing = 0;
    for (int32_t y = 0; y < undoIcon.height; ++y)
        for (int32_t x = 0; x < undoIcon.width; ++x) {
            EXPECT_EQ(redoIcon.row(y)[x], undoIcon.row(y)[undoIcon.width - 1 - x]) << x << ", " << y;
            differing += redoIcon.row(y)[x] != undoIcon.row(y)[x] ? 1 : 0;
        }
    EXPECT_GT(differing, 20) << "the arrow turns the other way";

    Stroke(30, 40, 180, 200);
    const std::vector<Pixel565> drawn = Current();
    screen->keyDown(kCtrlZ);
    ASSERT_TRUE(redo->visible);
    Tap(redo);
    EXPECT_EQ(Current(), drawn) << "the tap redid the stroke and drew nothing";
    EXPECT_FALSE(redo->visible);
}

// After every kind of change the redo button shows exactly while the
// current page has something to redo, and the undo button is dimmed exactly
// while it has nothing to undo.
TEST_F(UndoSession, TheButtonsFollowEveryChangeOfTheHistory)
{
    Start();
    SurfacePtr picture = PatternPage(240, 320, 11);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool canUndo, canRedo;
    };
    const Step steps[] = {
        {"a stroke", [&] { Stroke(30, 40, 180, 200); }, true, false},
        {"an undo", [&] { screen->keyDown(kCtrlZ); }, false, true},
        {"a redo", [&] { screen->keyDown(kCtrlY); }, true, false},
        {"another undo", [&] { Tap(screen->canvasButtons().undoButton()); }, false, true},
        {"a page turn", [&] { Tap(screen->parts().pageNumber); }, false, false},
        {"a stroke on page 2", [&] { Stroke(30, 40, 180, 200); }, true, false},
        {"the page turned back", [&] { Key(0x28); }, false, true},
        {"a clear", [&] { screen->ClearPage(0xFFFFFF, false); }, true, false},
        {"the clear undone", [&] { screen->keyDown(kCtrlZ); }, false, true},
        {"a picture opened", [&] { OpenPicture(*picture); }, true, false},
        {"the picture undone", [&] { screen->fingerTap(2, 120, 100); }, false, true},
        {"a stroke after it", [&] { Stroke(30, 40, 180, 200); }, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_EQ(screen->sketchbook().history().canUndo(screen->sketchbook().current()), step.canUndo);
        ASSERT_EQ(screen->sketchbook().history().canRedo(screen->sketchbook().current()), step.canRedo);
        EXPECT_EQ(screen->canvasButtons().undoButton()->alpha == 255u, step.canUndo);
        EXPECT_TRUE(screen->canvasButtons().undoButton()->visible);
        EXPECT_EQ(screen->canvasButtons().redoButton()->visible, step.canRedo);
    }
}

// Neither button shows beside or through a dialog or a message box, and
// both come back as they were once it is gone.
TEST_F(UndoSession, TheButtonsHideWhileADialogOrAMessageBoxIsOpen)
{
    Start();
    Stroke(30, 40, 180, 200);
    Stroke(30, 60, 180, 220);
    screen->keyDown(kCtrlZ);
    ASSERT_TRUE(screen->canvasButtons().undoButton()->visible && screen->canvasButtons().redoButton()->visible);
    auto shown = [&] {
        return screen->canvasButtons().undoButton()->visible || screen->canvasButtons().redoButton()->visible;
    };

    for (Widget* button :
         {static_cast<Widget*>(screen->parts().paperButton), static_cast<Widget*>(screen->parts().saveButton)}) {
        Tap(button);
        ASSERT_NE(screen->OpenDialogKind(), DialogKind::None);
        EXPECT_FALSE(shown()) << "with dialog " << ::testing::PrintToString(screen->OpenDialogKind());
        screen->keyDown(KeyPress{KeyPress::Escape, KeyPress::NoModifier, 0});
        Run(100);
        ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);
        EXPECT_TRUE(screen->canvasButtons().undoButton()->visible && screen->canvasButtons().redoButton()->visible);
    }

    // The clear question: looked at while it waits, then answered "No".
    bool seenDuringQuestion = true;
    bool asked = false;
    HeadlessSetPumpHook([&](int32_t now) {
        if (asked || !currentScreen())
            return;
        for (Widget* widget : currentScreen()->widgets)
            if (widget->layer == 11000 && widget->id == 2 && widget->visible) {
                seenDuringQuestion = shown();
                const Rect r = widget->GetBounds();
                HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, now + 50);
                asked = true;
            }
    });
    Tap(screen->parts().clearButton);
    Run(300);
    HeadlessSetPumpHook(nullptr);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(seenDuringQuestion);
    EXPECT_TRUE(screen->canvasButtons().undoButton()->visible && screen->canvasButtons().redoButton()->visible)
        << "back once answered";
    EXPECT_EQ(screen->OpenDialogKind(), DialogKind::None);
}

TEST_F(UndoSession, AStrokeOverTheUndoAndRedoButtonsDrawsAsUsual)
{
    Start();
    Stroke(60, 200, 100, 230);
    Stroke(60, 100, 100, 130);
    screen->keyDown(kCtrlZ);
    ASSERT_TRUE(screen->canvasButtons().redoButton()->visible);
    const std::vector<Pixel565> first = Current();
    Stroke(160, 278, 238, 278);
    const std::vector<Pixel565> drawn = Current();
    for (const ImageWidget* button : {screen->canvasButtons().undoButton(), screen->canvasButtons().redoButton()}) {
        const Rect r = button->GetBounds();
        int32_t under = 0;
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                under += drawn[y * 240 + x] != first[y * 240 + x] ? 1 : 0;
        EXPECT_GT(under, 20) << "the page under the button at " << r.left << " was drawn on";
    }
    screen->keyDown(kCtrlZ);
    EXPECT_EQ(Current(), first) << "the stroke was one step, neither undone nor redone by a button";
}

TEST_F(UndoSession, TheUndoAndRedoButtonsHideAndShowWithTheToolbar)
{
    Start();
    Stroke(30, 40, 180, 200);
    screen->keyDown(kCtrlZ);
    Key(0x25);
    Run(300);
    EXPECT_GE(screen->canvasButtons().undoButton()->y, 320);
    EXPECT_GE(screen->canvasButtons().redoButton()->y, 320);
    Key(0x25);
    Run(300);
    EXPECT_EQ(screen->canvasButtons().undoButton()->y, 267);
    EXPECT_EQ(screen->canvasButtons().redoButton()->y, 267);
    EXPECT_EQ(screen->parts().toolbar->y, 292);
}

} // namespace

// What the child sees: every way to undo and redo changes the picture on the
// screen at once, not only the page behind it. The picture above the undo
// corner (200..240 x 255..296, where the buttons show their own state) must
// equal the page.
TEST_F(UndoSession, EveryUndoAndRedoRouteReachesTheScreen)
{
    struct Route {
        const char* name;
        std::function<void()> act;
    };
    const auto key = [](KeyPress press) { return [press] { HeadlessQueueKeyPress(press, HeadlessTime() + 1); }; };
    const auto fingers = [](int32_t n) { return [n] { HeadlessQueueFingerTap(n, 120, 100, HeadlessTime() + 1); }; };
    Start();
    const Route undoRoutes[] = {
        {"the undo button",
         [this] {
             const Rect r = screen->canvasButtons().undoButton()->GetBounds();
             HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, HeadlessTime() + 1);
         }},
        {"Ctrl+Z", key(kCtrlZ)},
        {"Right", key(kRight)},
        {"two fingers", fingers(2)},
    };
    const Route redoRoutes[] = {
        {"Ctrl+Shift+Z", key(kCtrlShiftZ)}, {"Ctrl+Y", key(kCtrlY)}, {"three fingers", fingers(3)}};
    const auto shown = [] {
        const Surface& picture = *HeadlessPresented();
        std::vector<Pixel565> rows;
        for (int32_t y = 0; y < 255; ++y)
            rows.insert(rows.end(), picture.row(y), picture.row(y) + picture.width);
        return rows;
    };
    const auto pageRows = [this] {
        const std::vector<Pixel565> all = Current();
        return std::vector<Pixel565>(all.begin(), all.begin() + 255 * 240);
    };
    for (const Route& undo : undoRoutes) {
        for (const Route& redo : redoRoutes) {
            SCOPED_TRACE(std::string(undo.name) + ", then " + redo.name);
            const std::vector<Pixel565> before = shown();
            Stroke(30, 40, 180, 200);
            const std::vector<Pixel565> drawn = shown();
            ASSERT_NE(drawn, before);
            undo.act();
            Run(200);
            EXPECT_EQ(pageRows(), before);
            EXPECT_EQ(shown(), before) << "the undone stroke still shows";
            redo.act();
            Run(200);
            EXPECT_EQ(shown(), drawn) << "the redone stroke does not show";
        }
    }

    // An undone clear shows the drawing again, on its own canvas colour.
    Stroke(20, 100, 200, 120);
    const std::vector<Pixel565> drawing = shown();
    screen->ClearPage(0xF8FC00, false);
    Run(100);
    EXPECT_NE(shown(), drawing);
    HeadlessQueueKeyPress(kCtrlZ, HeadlessTime() + 1);
    Run(200);
    EXPECT_EQ(shown(), drawing) << "the undone clear leaves the page blank on screen";
}

// A pen's pressure and tilt reach the stroke session with every sample, and
// (until they draw) the stroke's pixels are those of the mouse.
TEST_F(UndoSession, APensSamplesReachTheStrokeAndItsPressureDraws)
{
    Start();
    // Down and two moves, then the up; each stroke starts from the same
    // point of the jitter's sequence.
    const auto stroke = [this](StylusSample::Kind kind, float pressure, float tilt) {
        screen->strokes().random().seed(kHeadlessStartTick);
        const int32_t t = HeadlessTime() + 1;
        const HeadlessInput kinds[] = {HeadlessInput::StylusDown, HeadlessInput::StylusMove, HeadlessInput::StylusMove};
        for (int32_t i = 0; i < 3; ++i) {
            StylusSample sample;
            sample.x = 30 + 60 * i;
            sample.y = 80 + 20 * i;
            sample.pressure = pressure < 0 ? pressure : pressure + 0.1f * static_cast<float>(i);
            sample.tiltX = tilt;
            sample.kind = kind;
            HeadlessQueueStylus(kinds[i], sample, t + 30 * i);
        }
        Run(100);
        std::vector<Pixel565> drawn = Current();
        HeadlessQueue(HeadlessInput::StylusUp, 150, 120, HeadlessTime() + 1);
        Run(100);
        return drawn;
    };
    const std::vector<Pixel565> blank = Current();
    const std::vector<Pixel565> byMouse = stroke(StylusSample::Kind::Mouse, StylusSample::kNoPressure, 0.0f);
    ASSERT_NE(byMouse, blank);
    screen->keyDown(kCtrlZ);
    ASSERT_EQ(Current(), blank);

    const std::vector<Pixel565> byPen = stroke(StylusSample::Kind::Pen, 0.3f, 40.0f);
    const StylusSample& last = screen->strokes().lastSample();
    EXPECT_EQ(last.kind, StylusSample::Kind::Pen);
    EXPECT_FLOAT_EQ(last.pressure, 0.5f);
    EXPECT_FLOAT_EQ(last.tiltX, 40.0f);
    EXPECT_EQ(last.x, 150);
    EXPECT_NE(byPen, byMouse) << "a light pen draws as the mouse does";
    screen->keyDown(kCtrlZ);
    ASSERT_EQ(Current(), blank);

    // A pen whose pressure never varies, held upright enough, is the mouse.
    EXPECT_EQ(stroke(StylusSample::Kind::Pen, StylusSample::kNoPressure, 40.0f), byMouse);
}

// Strokes of a pen with synthesised pressures and tilts, each on a blank
// page from the same point of the jitter's sequence, measured by how far
// their pixels moved from the page's white.
TEST_F(UndoSession, APensPressureAndTiltShadeTheStroke)
{
    Start();
    const std::vector<Pixel565> blank = Current();
    struct Stroke {
        float from, to; // the pen's pressure along the stroke
        float tiltX, tiltY;
    };
    const auto draw = [&](const Stroke& s) {
        screen->strokes().random().seed(kHeadlessStartTick);
        // The pen's reading has varied before (kept from stroke to stroke):
        // its pressure counts from the first sample.
        const int32_t t = HeadlessTime() + 1;
        for (int32_t i = 0; i <= 8; ++i) {
            StylusSample sample;
            sample.x = 30 + 20 * i;
            sample.y = 120;
            sample.pressure = s.from < 0 ? s.from : s.from + (s.to - s.from) * static_cast<float>(i) / 8.0f;
            sample.tiltX = s.tiltX;
            sample.tiltY = s.tiltY;
            sample.kind = StylusSample::Kind::Pen;
            HeadlessQueueStylus(i == 0 ? HeadlessInput::StylusDown : HeadlessInput::StylusMove, sample, t + 20 * i);
        }
        Run(250);
        HeadlessQueue(HeadlessInput::StylusUp, 190, 120, HeadlessTime() + 1);
        Run(100);
        std::vector<Pixel565> drawn = Current();
        screen->keyDown(kCtrlZ);
        EXPECT_EQ(Current(), blank);
        return drawn;
    };
    // How dark the stroke is (the sum of the channels' fall from white) and
    // how many rows it covers.
    const auto darkness = [&](const std::vector<Pixel565>& page) {
        int64_t sum = 0;
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i] != blank[i]) {
                const RgbColor was = FromRgb565(blank[i]), now = FromRgb565(page[i]);
                for (int32_t shift : {0, 8, 16})
                    sum += std::abs(static_cast<int32_t>((was >> shift) & 0xFF) -
                                    static_cast<int32_t>((now >> shift) & 0xFF));
            }
        return sum;
    };
    const auto changed = [&](const std::vector<Pixel565>& page) {
        int64_t count = 0;
        for (size_t i = 0; i < page.size(); ++i)
            count += page[i] != blank[i] ? 1 : 0;
        return std::max<int64_t>(count, 1);
    };
    const auto rows = [&](const std::vector<Pixel565>& page) {
        std::set<size_t> covered;
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i] != blank[i])
                covered.insert(i / kDisplayWidth);
        return covered.size();
    };

    // Make the pen's readings vary once, so every stroke below has its own.
    draw({0.2f, 0.8f, 0, 0});
    const std::vector<Pixel565> byMouse = [&] {
        screen->strokes().random().seed(kHeadlessStartTick);
        const int32_t t = HeadlessTime() + 1;
        for (int32_t i = 0; i <= 8; ++i)
            HeadlessQueue(i == 0 ? HeadlessInput::StylusDown : HeadlessInput::StylusMove, 30 + 20 * i, 120, t + 20 * i);
        Run(250);
        HeadlessQueue(HeadlessInput::StylusUp, 190, 120, HeadlessTime() + 1);
        Run(100);
        std::vector<Pixel565> drawn = Current();
        screen->keyDown(kCtrlZ);
        return drawn;
    }();

    // The full pressure is the toolbar's: the mouse's pixels exactly, upright
    // or leaning less than 45 degrees.
    EXPECT_EQ(draw({1.0f, 1.0f, 0, 0}), byMouse);
    EXPECT_EQ(draw({1.0f, 1.0f, 30.0f, -30.0f}), byMouse);

    // Darker as the pressure rises, and the lightest touch still marks.
    int64_t before = 0;
    for (const float p : {0.0f, 0.05f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        const int64_t dark = darkness(draw({p, p, 0, 0}));
        EXPECT_GT(dark, before) << "pressure " << p;
        before = dark;
    }
    EXPECT_GT(darkness(draw({0.0f, 0.0f, 0, 0})), darkness(byMouse) / 5) << "a light touch is a faint mark";

    // A pressure that rises along the stroke darkens it from its start to its end.
    const std::vector<Pixel565> rising = draw({0.0f, 1.0f, 0, 0});
    const auto half = [&](const std::vector<Pixel565>& page, bool right) {
        std::vector<Pixel565> part = blank;
        for (size_t i = 0; i < page.size(); ++i)
            if ((static_cast<int32_t>(i % kDisplayWidth) >= 110) == right)
                part[i] = page[i];
        return darkness(part);
    };
    EXPECT_LT(half(rising, false), half(rising, true));

    // Leaning past 45 degrees across the stroke: wider and lighter per pixel.
    const std::vector<Pixel565> upright = draw({0.6f, 0.6f, 0, 0});
    for (const Stroke& side :
         {Stroke{0.6f, 0.6f, 0, 60.0f}, Stroke{0.6f, 0.6f, 0, -80.0f}, Stroke{0.6f, 0.6f, 50.0f, 50.0f}}) {
        const std::vector<Pixel565> shaded = draw(side);
        EXPECT_GT(rows(shaded), rows(upright) + 2) << side.tiltX << " " << side.tiltY;
        EXPECT_LT(darkness(shaded) / changed(shaded), darkness(upright) / changed(upright))
            << side.tiltX << " " << side.tiltY;
    }
}
