// A stroke's life in the sketchbook, without a screen: what commit leaves in
// the history and the page's version, what rollback takes back, a stroke that
// goes on after the page turned, and the one path every change takes (the
// rectangle noted on the page, the listener told).

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/sketchbook.h"
#include "document/stroke_session.h"
#include "tests/support/surfaces.h"

namespace {

StylusSample At(int32_t x, int32_t y)
{
    StylusSample sample;
    sample.x = x;
    sample.y = y;
    return sample;
}

// Six white 60 x 40 pages with no files, the first one shown, and a session
// whose pens are full squares on plain paper; a black pencil.
class StrokeSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book.name("", 60, 40);
        book.load();
        book.setChangeListener([this](int32_t index, bool restored) { changes.emplace_back(index, restored); });
        strokes.setUndoStateListener([this] { ++undoStates; });
        for (int32_t s = 0; s < PencilEngine::kPenSizes; ++s) {
            shapes[s] = Filled(3, 3, 31 << 6);
            images.stampShapes[s] = shapes[s].get();
        }
        paper = Filled(40, 40, 0xFFFF);
        images.paperTextures[0] = paper.get();
        eraser = Filled(5, 5, 31 << 6);
        images.eraserShape = eraser.get();
        ASSERT_TRUE(strokes.engine().attach(images));
        white = Filled(60, 40, 0xFFFF);
        pencil.colour = 0x000000;
        pencil.pressure = 3;
        // The first page is shown: the history tracks it from now on.
        strokes.pageTurned();
    }

    // A stroke from (10, 10) to (30, 20) on the current page, not yet ended.
    void Draw()
    {
        strokes.down(At(10, 10));
        strokes.begin(At(10, 10), pencil);
        strokes.move(At(30, 20), pencil);
    }

    Sketchbook book;
    StrokeSession strokes{book, 42};
    PencilEngine::Images images;
    SurfacePtr shapes[PencilEngine::kPenSizes];
    SurfacePtr paper, eraser, white;
    StrokeTool pencil;
    std::vector<std::pair<int32_t, bool>> changes;
    int32_t undoStates = 0;
};

TEST_F(StrokeSessionTest, ACommittedStrokeIsOneStepThatUndoesToTheFilesVersion)
{
    Draw();
    EXPECT_TRUE(strokes.stroking());
    EXPECT_FALSE(book.history().canUndo(0)) << "the step is left at the end";
    strokes.commit();
    EXPECT_FALSE(strokes.stroking());
    EXPECT_EQ(undoStates, 1);
    ASSERT_TRUE(book.modified(0));
    EXPECT_FALSE(SamePixels(*book.page(0), *white));
    const SurfacePtr drawn = Filled(60, 40, 0);
    DrawContext(*drawn).Blit(0, 0, *book.page(0));

    ASSERT_TRUE(book.step(false));
    EXPECT_TRUE(SamePixels(*book.page(0), *white));
    EXPECT_FALSE(book.modified(0)) << "back at the version the file holds";
    EXPECT_FALSE(book.history().canUndo(0));
    ASSERT_TRUE(book.step(true));
    EXPECT_TRUE(SamePixels(*book.page(0), *drawn));
    EXPECT_TRUE(book.modified(0));
}

TEST_F(StrokeSessionTest, ARolledBackStrokeLeavesThePageAsItWasAndNoStep)
{
    Draw();
    EXPECT_EQ(strokes.rollback(), 0);
    EXPECT_FALSE(strokes.stroking());
    EXPECT_TRUE(SamePixels(*book.page(0), *white));
    EXPECT_FALSE(book.modified(0));
    EXPECT_FALSE(book.history().canUndo(0));
    EXPECT_EQ(undoStates, 0);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), std::make_pair(0, true)) << "the rollback is a return to the old version";
}

// The eraser on its own canvas colour changes no pixel: the page keeps its
// version, so it is not written again, and there is nothing to undo.
TEST_F(StrokeSessionTest, AStrokeThatChangesNoPixelLeavesThePageUnmodified)
{
    StrokeTool rubber;
    rubber.eraser = true;
    rubber.colour = 0xFFFFFF;
    strokes.down(At(10, 10));
    strokes.begin(At(10, 10), rubber);
    strokes.move(At(40, 30), rubber);
    strokes.commit();
    EXPECT_FALSE(book.modified(0));
    EXPECT_FALSE(book.history().canUndo(0));
}

// The page keys act in the middle of a stroke: what was drawn before the turn
// is a step of the first page, the rest a step of the second.
TEST_F(StrokeSessionTest, AStrokeThatGoesOnAfterAPageTurnLeavesAStepOnEachPage)
{
    Draw();
    book.setCurrent(1);
    strokes.pageTurned();
    EXPECT_EQ(undoStates, 1);
    EXPECT_TRUE(book.history().canUndo(0));
    strokes.move(At(50, 30), pencil);
    strokes.commit();
    EXPECT_EQ(undoStates, 2);
    EXPECT_TRUE(book.modified(1));
    EXPECT_FALSE(SamePixels(*book.page(1), *white));
    ASSERT_TRUE(book.step(false));
    EXPECT_TRUE(SamePixels(*book.page(1), *white));
    EXPECT_FALSE(book.modified(1));
    EXPECT_TRUE(book.modified(0));
}

// Every segment reaches the page through the sketchbook with the rectangle it
// laid: the page's Surface holds it for the canvas, and the listener hears a
// new version each time.
TEST_F(StrokeSessionTest, EverySegmentIsNotedOnThePageAndTold)
{
    book.page(0)->takeChanged();
    strokes.down(At(10, 10));
    strokes.begin(At(10, 10), pencil);
    EXPECT_EQ(book.page(0)->takeChanged(), (Rect{9, 9, 12, 12}));
    strokes.move(At(20, 10), pencil);
    EXPECT_EQ(book.page(0)->takeChanged(), (Rect{9, 9, 21, 12}));
    strokes.move(At(20, 10), pencil);
    EXPECT_TRUE(book.page(0)->takeChanged().empty()) << "a move that lays nothing changes nothing";
    const std::vector<std::pair<int32_t, bool>> told = {{0, false}, {0, false}, {0, false}};
    EXPECT_EQ(changes, told);
}

// The motion listener hears each sample that moves a stroke, with the stamps
// it laid and the paper under them, and the end once; nothing outside a
// stroke. Plain paper gives every stamp the same weight; a paper striped
// column by column changes it from stamp to stamp.
TEST_F(StrokeSessionTest, TheMotionListenerHearsEachMoveWithThePaperUnderItsStamps)
{
    SurfacePtr striped = Filled(40, 40, 0xFFFF);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; x += 2)
            striped->row(y)[x] = 0;
    images.paperTextures[1] = striped.get();
    ASSERT_TRUE(strokes.engine().attach(images));
    std::vector<StrokeMotion> heard;
    strokes.setMotionListener([&heard](const StrokeMotion& m) { heard.push_back(m); });

    struct Case {
        int32_t paper;
        bool eraser;
        bool grainChanges;
    };
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{1, true, false}}) {
        heard.clear();
        StrokeTool tool = pencil;
        tool.paper = c.paper;
        tool.eraser = c.eraser;
        StylusSample from = At(10, 10);
        from.time = 1000;
        StylusSample to = At(30, 10);
        to.time = 1040;
        strokes.move(to, tool); // no stroke yet: nothing
        strokes.down(from);
        strokes.begin(from, tool);
        strokes.move(to, tool);
        strokes.commit();
        strokes.commit(); // a second end is no end
        ASSERT_EQ(heard.size(), 3u) << "paper " << c.paper << " eraser " << c.eraser;
        EXPECT_FALSE(heard[0].ended);
        EXPECT_EQ(heard[0].stamps, 1);
        const StrokeMotion& moved = heard[1];
        EXPECT_FALSE(moved.ended);
        EXPECT_EQ(moved.tool.eraser, c.eraser);
        EXPECT_FLOAT_EQ(moved.distance, 20.0f);
        EXPECT_EQ(moved.milliseconds, 40);
        EXPECT_EQ(moved.stamps, 20);
        EXPECT_EQ(moved.grainChange > 0, c.grainChanges) << "paper " << c.paper << " eraser " << c.eraser;
        EXPECT_EQ(moved.grainWeight > 0, !c.eraser);
        EXPECT_TRUE(heard[2].ended);
    }
}

} // namespace
