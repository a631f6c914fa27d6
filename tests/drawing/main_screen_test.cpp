// The main screen in whole sessions on the headless backend: start-up,
// toolbar layout, strokes, the toolbar buttons and keys, the eraser's wiggle,
// page files and the close and termination routes. Every session runs in a
// private data folder; the settings store of the tests reads and writes no
// file, so a test sets the stored state it needs in theSettings() itself.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "drawing/command_id.h"
#include "drawing/layer.h"
#include "platform/headless.h"
#include "platform/image_file.h"
#include "platform/key_press.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/window_placement.h"
#include "tests/support/headless_session.h"
#include "tests/support/surfaces.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
#include "ui/widget_group.h"

namespace {

// The result ids of a question's buttons and the layer they stand on
// (ui/dialog_builder.h).
constexpr int32_t kYes = 1;
constexpr int32_t kNo = 2;
constexpr int32_t kMessageButtonLayer = 11000;

class MainScreenSession : public HeadlessSession {
protected:
    MainScreenSession() : HeadlessSession(120) { }

    // Answers the next message box with the button of that result id.
    void AnswerWith(int32_t resultId)
    {
        HeadlessSetPumpHook([resultId, answered = false](int32_t now) mutable {
            if (answered || !currentScreen())
                return;
            for (Widget* widget : currentScreen()->widgets) {
                if (widget->layer == kMessageButtonLayer && widget->id == resultId && widget->visible) {
                    const Rect r = widget->GetBounds();
                    HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, now + 50);
                    answered = true;
                }
            }
        });
    }

    // The pixels of the page that differ from a plain colour.
    static std::set<std::pair<int32_t, int32_t>> Changed(const Surface& page, Pixel565 plain)
    {
        std::set<std::pair<int32_t, int32_t>> points;
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x)
                if (page.row(y)[x] != plain)
                    points.insert({x, y});
        return points;
    }

    // Closes through the close button, confirming the exit when a
    // confirmation dialog asks; true when the program ended.
    bool CloseProgram()
    {
        HeadlessQueue(HeadlessInput::Close, 0, 0, HeadlessTime() + 1);
        if (!Run(400))
            return true;
        if (Widget* ok = OkButton())
            Tap(ok);
        return !Run(600);
    }

    // The open dialog's "Ok", or null.
    Widget* OkButton() const
    {
        for (Widget* widget : screen->widgets)
            if (widget->id == IdOk && widget->visible)
                return widget;
        return nullptr;
    }
};

TEST_F(MainScreenSession, StartsWithSixWhitePagesAndTheToolbarShown)
{
    Start();
    EXPECT_EQ(screen->parts().splash, nullptr);
    EXPECT_EQ(screen->parts().toolbar->y, 292);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(screen->parts().pencilWidgets[i]->x, 42 + 10 * i);
        EXPECT_EQ(screen->parts().pencilWidgets[i]->y, i == 0 ? 297 : 302) << "pencil " << i;
    }
    EXPECT_EQ(screen->parts().eraserButton->x, 178);
    EXPECT_EQ(screen->parts().eraserButton->y, 298);
    EXPECT_EQ(screen->parts().closeButton->GetBounds(), (Rect{226, 301, 239, 316}));
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(Changed(*screen->sketchbook().page(i), 0xFFFF).empty()) << "page " << i;
        EXPECT_FALSE(screen->sketchbook().modified(i));
    }
    EXPECT_EQ(screen->parts().pageNumber->srcX, 10);
    EXPECT_EQ(screen->parts().penSizeButton->srcX, 15);
    EXPECT_EQ(screen->parts().pressureButton->srcX, 15);
    // The canvas shows page 1 on the display.
    EXPECT_EQ(HeadlessPresented()->row(100)[120], 0xFFFF);
}

// The start-up picture is up while load runs its waits: keys pressed then
// do nothing, and the version line stands centred on it at y = 190.
TEST_F(MainScreenSession, StartUpPictureShowsTheVersionAndIgnoresKeys)
{
    HeadlessQueueKey(0x26, kHeadlessStartTick + 400);
    HeadlessQueueKey(0x25, kHeadlessStartTick + 600);
    std::vector<Pixel565> frame;
    int32_t splashGoneAt = 0;
    HeadlessSetPumpHook([&](int32_t now) {
        if (frame.empty() && now >= kHeadlessStartTick + 700 && HeadlessPresented()) {
            const Surface& shown = *HeadlessPresented();
            frame.assign(shown.pixels.get(), shown.pixels.get() + 240 * 320);
        }
        if (!splashGoneAt && screen && screen->loaded)
            splashGoneAt = now;
    });
    Start();
    EXPECT_EQ(screen->parts().splash, nullptr);
    EXPECT_EQ(screen->sketchbook().current(), 0);
    EXPECT_EQ(screen->parts().toolbar->y, 292);
    EXPECT_GE(splashGoneAt - kHeadlessStartTick, 1100);

    // The text colour of font 157 marks the version line.
    ASSERT_FALSE(frame.empty());
    const Pixel565 ink = ToRgb565(0x75584F);
    int32_t left = 240, right = -1, top = 320, bottom = -1;
    for (int32_t y = 150; y < 240; ++y)
        for (int32_t x = 0; x < 240; ++x)
            if (frame[static_cast<size_t>(y) * 240 + static_cast<size_t>(x)] == ink) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "no version line";
    EXPECT_GE(top, 190);
    EXPECT_LE(bottom, 204);
    EXPECT_LE(std::abs((left + right + 1) / 2 - 120), 3);
}

TEST_F(MainScreenSession, ATapLeavesOneStampAndAToolbarDownDrawsNothing)
{
    Start();
    Tap(120, 100);
    const auto stamp = Changed(*screen->sketchbook().page(0), 0xFFFF);
    EXPECT_TRUE(stamp.count({120, 100}));
    for (const auto& [x, y] : stamp)
        EXPECT_TRUE(x >= 119 && x <= 121 && y >= 99 && y <= 101) << x << ", " << y;
    EXPECT_TRUE(screen->sketchbook().modified(0));

    // Down on the pressure button, then a move across the canvas and up.
    const int32_t t = HeadlessTime() + 1;
    HeadlessQueue(HeadlessInput::StylusDown, 146, 309, t);
    HeadlessQueue(HeadlessInput::StylusMove, 120, 200, t + 100);
    HeadlessQueue(HeadlessInput::StylusMove, 60, 150, t + 200);
    HeadlessQueue(HeadlessInput::StylusUp, 60, 150, t + 300);
    Run(500);
    EXPECT_EQ(Changed(*screen->sketchbook().page(0), 0xFFFF), stamp);
    EXPECT_EQ(screen->tools().pressure, 2);

    // A drag draws a line of stamps from one end to the other.
    const int32_t d = HeadlessTime() + 1;
    HeadlessQueue(HeadlessInput::StylusDown, 20, 30, d);
    HeadlessQueue(HeadlessInput::StylusMove, 60, 30, d + 40);
    HeadlessQueue(HeadlessInput::StylusUp, 60, 30, d + 80);
    Run(200);
    const auto line = Changed(*screen->sketchbook().page(0), 0xFFFF);
    for (int32_t x = 20; x < 60; ++x)
        EXPECT_TRUE(line.count({x, 30})) << x;
}

// The page keys act in the middle of a stroke: it goes on on the new page,
// and both pages are marked changed. After the stylus up a move draws and
// marks nothing.
TEST_F(MainScreenSession, AStrokeGoingOnOnAnotherPageMarksItChanged)
{
    Start();
    const int32_t t = HeadlessTime() + 1;
    HeadlessQueue(HeadlessInput::StylusDown, 20, 40, t);
    HeadlessQueueKey(0x26, t + 50);
    HeadlessQueue(HeadlessInput::StylusMove, 60, 40, t + 100);
    HeadlessQueue(HeadlessInput::StylusUp, 60, 40, t + 150);
    Run(300);
    ASSERT_EQ(screen->sketchbook().current(), 1);
    // Page 1 was written in the background when the page turned.
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_TRUE(std::filesystem::exists(PagePath(1)));
    EXPECT_TRUE(screen->sketchbook().modified(1));
    EXPECT_TRUE(Changed(*screen->sketchbook().page(0), 0xFFFF).count({20, 40}));
    EXPECT_FALSE(Changed(*screen->sketchbook().page(0), 0xFFFF).count({40, 40}));
    for (int32_t x = 20; x < 60; ++x)
        EXPECT_TRUE(Changed(*screen->sketchbook().page(1), 0xFFFF).count({x, 40})) << x;

    Key(0x26);
    // A move after the up, which no device sends: injected past the input core.
    HeadlessInject(HeadlessInput::StylusMove, 100, 100, HeadlessTime() + 1);
    Run(100);
    EXPECT_FALSE(screen->sketchbook().modified(2));
    EXPECT_TRUE(Changed(*screen->sketchbook().page(2), 0xFFFF).empty());
}

// A down on the canvas begins a stroke only while no dialog is open; the
// moves of a down that began none draw nothing.
TEST_F(MainScreenSession, ACanvasDownBeginsAStrokeOnlyWithNoDialogOpen)
{
    // Down at (20, 40), a move to (60, 40), up.
    auto line = [this] {
        const int32_t t = HeadlessTime() + 1;
        HeadlessQueue(HeadlessInput::StylusDown, 20, 40, t);
        HeadlessQueue(HeadlessInput::StylusMove, 60, 40, t + 50);
        HeadlessQueue(HeadlessInput::StylusUp, 60, 40, t + 100);
        Run(200);
    };
    Start();
    Tap(screen->parts().paperButton);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::Paper);
    line();
    EXPECT_TRUE(Changed(*screen->sketchbook().page(0), 0xFFFF).empty());
    EXPECT_FALSE(screen->sketchbook().modified(0));

    Tap(OkButton());
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);
    line();
    EXPECT_TRUE(Changed(*screen->sketchbook().page(0), 0xFFFF).count({40, 40}));
    EXPECT_TRUE(screen->sketchbook().modified(0));
}

// A hover (a pen above the surface, the mouse with no button pressed)
// reaches the main screen with its sample and draws nothing: over the canvas
// it marks no page, over a toolbar button it presses nothing, and the picture
// stays as it was.
TEST_F(MainScreenSession, AHoverReachesTheScreenAndDrawsNothing)
{
    Start();
    const Surface& shown = *HeadlessPresented();
    SurfacePtr before = Filled(shown.width, shown.height, 0);
    std::copy_n(shown.pixels.get(), static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height),
                before->pixels.get());
    const Rect save = screen->parts().saveButton->GetBounds();
    StylusSample pen;
    pen.kind = StylusSample::Kind::Pen;
    int32_t t = HeadlessTime() + 1;
    for (const auto& [x, y] : {std::pair{60, 60}, std::pair{120, 200}, std::pair{save.left + 2, save.top + 2}}) {
        pen.x = x;
        pen.y = y;
        HeadlessQueueStylus(HeadlessInput::StylusHover, pen, t);
        t += 100;
    }
    Run(400);
    EXPECT_EQ(screen->hoverSample().x, save.left + 2);
    EXPECT_EQ(screen->hoverSample().y, save.top + 2);
    EXPECT_TRUE(screen->hoverSample().hovering);
    EXPECT_EQ(screen->hoverSample().kind, StylusSample::Kind::Pen);
    EXPECT_FALSE(screen->strokes().stroking());
    EXPECT_TRUE(Changed(*screen->sketchbook().page(0), 0xFFFF).empty());
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_EQ(screen->OpenDialogKind(), DialogKind::None);
    EXPECT_TRUE(SamePixels(*HeadlessPresented(), *before));
}

// A second down without an up, here on the pressure button, keeps the
// stroke on but moves the point the next segment starts from.
TEST_F(MainScreenSession, ASecondDownDuringAStrokeMovesItsStartingPoint)
{
    Start();
    const int32_t t = HeadlessTime() + 1;
    // No device sends the second down: injected past the input core.
    HeadlessInject(HeadlessInput::StylusDown, 20, 30, t);
    HeadlessInject(HeadlessInput::StylusDown, 146, 309, t + 100);
    HeadlessInject(HeadlessInput::StylusMove, 146, 250, t + 300);
    HeadlessInject(HeadlessInput::StylusUp, 146, 250, t + 350);
    Run(500);
    EXPECT_EQ(screen->tools().pressure, 2);
    const auto changed = Changed(*screen->sketchbook().page(0), 0xFFFF);
    for (int32_t y = 250; y < 309; ++y)
        EXPECT_TRUE(changed.count({146, y})) << y;
    // Nothing along the line from the first down.
    EXPECT_FALSE(changed.count({83, 140}));
}

// The names tests and scripts use find the widgets they name, a name whose
// widget is not shown finds none, and the keys the web page keeps from the
// browser are the command table's shortcuts.
TEST_F(MainScreenSession, NamesFindTheToolbarsWidgetsAndTheShortcutsReachTheBackend)
{
    Start();
    const MainScreenParts& parts = screen->parts();
    EXPECT_EQ(screen->NamedWidget("save"), parts.saveButton);
    EXPECT_EQ(screen->NamedWidget("close"), parts.closeButton);
    EXPECT_EQ(screen->NamedWidget("pencil1"), parts.pencilWidgets[0]);
    EXPECT_EQ(screen->NamedWidget("pencil8"), parts.pencilWidgets[7]);
    EXPECT_EQ(screen->NamedWidget("undo"), screen->canvasButtons().undoButton());
    // The handle shows only while the toolbar is hidden, "ok" only in a dialog.
    EXPECT_EQ(screen->NamedWidget("handle"), nullptr);
    EXPECT_EQ(screen->NamedWidget("ok"), nullptr);
    Tap(screen->NamedWidget("paper"));
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::Paper);
    EXPECT_NE(screen->NamedWidget("ok"), nullptr);

    const std::vector<std::string> names = screen->WidgetNames();
    for (const char* name : {"pencil1", "pencil8", "eraser", "pensize", "pressure", "sets", "save", "page", "clear",
                             "paper", "close", "undo", "redo", "handle", "ok", "cancel"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

    for (const KeyPress key : {KeyPress{'Z', KeyPress::Ctrl}, KeyPress{'Z', KeyPress::Ctrl | KeyPress::Shift},
                               KeyPress{'Y', KeyPress::Ctrl}})
        EXPECT_TRUE(IsShortcutKey(key)) << key.code << " " << key.modifiers;
    for (const KeyPress key : {KeyPress{'R', KeyPress::Ctrl}, KeyPress{KeyPress::Left, KeyPress::Alt},
                               KeyPress{'Z', KeyPress::Alt}, KeyPress{KeyPress::F11, KeyPress::NoModifier}})
        EXPECT_FALSE(IsShortcutKey(key)) << key.code << " " << key.modifiers;
}

TEST_F(MainScreenSession, PageButtonCyclesAndKeysStopAtTheEnds)
{
    Start();
    std::vector<int32_t> shown;
    for (int32_t i = 0; i < 6; ++i) {
        Tap(screen->parts().pageNumber);
        shown.push_back(screen->parts().pageNumber->srcX / 10);
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(screen->parts().canvasWidget->image, screen->sketchbook().page(0));

    for (int32_t i = 0; i < 7; ++i)
        Key(0x26);
    EXPECT_EQ(screen->sketchbook().current(), 5);
    EXPECT_EQ(screen->parts().pageNumber->srcX, 60);
    EXPECT_EQ(screen->parts().canvasWidget->image, screen->sketchbook().page(5));
    for (int32_t i = 0; i < 7; ++i)
        Key(0x28);
    EXPECT_EQ(screen->sketchbook().current(), 0);
    EXPECT_EQ(screen->parts().pageNumber->srcX, 10);
}

TEST_F(MainScreenSession, PenSizeAndPressureCycleThroughFourPictures)
{
    Start();
    std::vector<int32_t> sizes, pressures;
    for (int32_t i = 0; i < 4; ++i) {
        Tap(screen->parts().penSizeButton);
        sizes.push_back(screen->parts().penSizeButton->srcX / 15);
        Tap(screen->parts().pressureButton);
        pressures.push_back(screen->parts().pressureButton->srcX / 15);
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{2, 3, 0, 1}));
    EXPECT_EQ(pressures, (std::vector<int32_t>{2, 3, 0, 1}));

    // Pen size 3 draws 5 x 5 stamps in the selected pencil's colour.
    Tap(screen->parts().penSizeButton);
    Tap(screen->parts().penSizeButton);
    ASSERT_EQ(screen->tools().penSize, 3);
    Tap(100, 100);
    const auto stamp = Changed(*screen->sketchbook().page(0), 0xFFFF);
    int32_t wide = 0;
    for (const auto& [x, y] : stamp)
        wide = std::max(wide, std::abs(x - 100));
    EXPECT_EQ(wide, 2);
}

TEST_F(MainScreenSession, ClearAnsweredNoKeepsThePageAndYesMakesItWhite)
{
    theSettings().canvasColours[0] = 0x00FF00;
    Start();
    // The eraser lays the page's canvas colour.
    Tap(screen->parts().eraserButton);
    Tap(60, 60);
    EXPECT_EQ(screen->sketchbook().page(0)->row(60)[60], ToRgb565(0x00FF00));
    Tap(screen->parts().pencilWidgets[0]);
    Tap(80, 80);
    const auto drawn = Changed(*screen->sketchbook().page(0), 0xFFFF);
    ASSERT_FALSE(drawn.empty());

    AnswerWith(kNo);
    Tap(screen->parts().clearButton);
    Run(300);
    EXPECT_EQ(Changed(*screen->sketchbook().page(0), 0xFFFF), drawn);

    AnswerWith(kYes);
    Tap(screen->parts().clearButton);
    Run(300);
    EXPECT_TRUE(Changed(*screen->sketchbook().page(0), 0xFFFF).empty());
    EXPECT_EQ(theSettings().canvasColours[0], 0xFFFFFFu);
    EXPECT_TRUE(screen->sketchbook().modified(0));

    // Clear leaves the canvas colour picker open. Closed unchanged, the
    // eraser lays white from now on.
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::PageColour);
    Tap(OkButton());
    Tap(120, 120);
    ASSERT_NE(screen->sketchbook().page(0)->row(120)[120], 0xFFFF);
    Tap(screen->parts().eraserButton);
    Tap(120, 120);
    for (int32_t y = 119; y <= 120; ++y)
        for (int32_t x = 119; x <= 120; ++x)
            EXPECT_EQ(screen->sketchbook().page(0)->row(y)[x], 0xFFFF) << x << ", " << y;
}

TEST_F(MainScreenSession, LeftKeyHidesAndShowsTheToolbar)
{
    Start();
    Key(0x25);
    Run(300);
    EXPECT_EQ(screen->parts().toolbar->y, 320);
    EXPECT_EQ(screen->parts().pencilWidgets[3]->y, 330);
    Key(0x25);
    Run(300);
    EXPECT_EQ(screen->parts().toolbar->y, 292);
    EXPECT_EQ(screen->parts().pencilWidgets[0]->y, 297);
}

// Nothing else on the screen says how the hidden toolbar comes back: a
// handle at the bottom edge does, sliding in as the toolbar slides out.
TEST_F(MainScreenSession, WhileTheToolbarIsHiddenATapOnItsHandleBringsItBack)
{
    Start();
    ImageWidget* handle = screen->canvasButtons().handle();
    ASSERT_NE(handle, nullptr);
    EXPECT_GE(handle->y, 320) << "out of sight while the toolbar is shown";

    Key(0x25);
    EXPECT_LT(screen->parts().toolbar->y, 320) << "half way";
    EXPECT_GT(handle->y, 306) << "half way";
    EXPECT_LT(handle->y, 320) << "half way";
    Run(300);
    ASSERT_EQ(screen->parts().toolbar->y, 320);
    EXPECT_TRUE(handle->visible && handle->tappable);
    EXPECT_EQ(handle->GetBounds(), (Rect{98, 306, 142, 320})) << "in the middle of the bottom edge";

    Tap(handle);
    Run(300);
    EXPECT_EQ(screen->parts().toolbar->y, 292);
    EXPECT_GE(handle->y, 320);
    EXPECT_TRUE(Changed(*screen->sketchbook().page(0), 0xFFFF).empty()) << "the tap drew nothing";
    EXPECT_FALSE(screen->sketchbook().modified(0));

    // A stroke that passes over it draws as anywhere else, and the handle
    // stays out of the way of a dialog.
    Key(0x25);
    Run(300);
    HeadlessQueue(HeadlessInput::StylusDown, 60, 312, HeadlessTime() + 1);
    HeadlessQueue(HeadlessInput::StylusMove, 120, 312, HeadlessTime() + 30);
    HeadlessQueue(HeadlessInput::StylusMove, 180, 312, HeadlessTime() + 60);
    HeadlessQueue(HeadlessInput::StylusUp, 180, 312, HeadlessTime() + 90);
    Run(200);
    EXPECT_EQ(screen->parts().toolbar->y, 320) << "the stroke did not take the handle";
    int32_t under = 0;
    for (const auto& [x, y] : Changed(*screen->sketchbook().page(0), 0xFFFF))
        under += handle->GetBounds().contains(x, y) ? 1 : 0;
    EXPECT_GT(under, 20);
    HeadlessQueue(HeadlessInput::Close, 0, 0, HeadlessTime() + 1);
    Run(300);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::ConfirmExit);
    EXPECT_FALSE(handle->visible);
    screen->keyDown(KeyPress{KeyPress::Escape, KeyPress::NoModifier, 0});
    Run(100);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);
    EXPECT_TRUE(handle->visible);
}

// The desktop loop sleeps until the screen's next frame is due: with a
// pencil and nothing to write, only input can change anything; the eraser
// wants its next wiggle; a finished stroke wants its autosave 2 s after the
// stylus up.
TEST_F(MainScreenSession, TheNextFrameIsDueOnlyWhenATimerIs)
{
    Start();
    Run(6000);
    EXPECT_EQ(screen->nextFrameIn(HeadlessTime()), Screen::kNoTimer);

    Tap(screen->parts().eraserButton);
    Run(100);
    const int32_t wiggle = screen->nextFrameIn(HeadlessTime());
    EXPECT_GT(wiggle, 0);
    EXPECT_LE(wiggle, 401);

    Tap(screen->parts().pencilWidgets[2]);
    Run(6000);
    HeadlessQueue(HeadlessInput::StylusDown, 60, 60, HeadlessTime());
    HeadlessQueue(HeadlessInput::StylusMove, 90, 80, HeadlessTime() + 20);
    HeadlessQueue(HeadlessInput::StylusUp, 90, 80, HeadlessTime() + 40);
    Run(100);
    const int32_t autosave = screen->nextFrameIn(HeadlessTime());
    EXPECT_GT(autosave, 1800);
    EXPECT_LE(autosave, 2000);
}

TEST_F(MainScreenSession, EraserWigglesAndAPencilStopsIt)
{
    Start();
    Tap(screen->parts().eraserButton);
    EXPECT_TRUE(screen->tools().activeEraser);
    EXPECT_EQ(screen->tools().activePencil, -1);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(screen->parts().pencilWidgets[i]->y, 302);
    // Watched at every frame: the button stands raised by as much as a
    // selected pencil (302 - 297) and shifts between x 177 and 178, a little
    // more than 400 ms apart.
    std::set<int32_t> places;
    std::vector<int32_t> moveTimes;
    int32_t lastX = screen->parts().eraserButton->x;
    for (int32_t t = 0; t < 3000; t += kHeadlessFrameMs) {
        Run(kHeadlessFrameMs);
        places.insert(screen->parts().eraserButton->x);
        if (screen->parts().eraserButton->x != lastX)
            moveTimes.push_back(HeadlessTime());
        lastX = screen->parts().eraserButton->x;
        EXPECT_EQ(screen->parts().eraserButton->y, 298 - 5);
    }
    EXPECT_EQ(places, (std::set<int32_t>{177, 178}));
    ASSERT_GE(moveTimes.size(), 5u);
    for (size_t i = 1; i < moveTimes.size(); ++i) {
        EXPECT_GT(moveTimes[i] - moveTimes[i - 1], 400);
        EXPECT_LT(moveTimes[i] - moveTimes[i - 1], 450);
    }

    Tap(screen->parts().pencilWidgets[4]);
    EXPECT_FALSE(screen->tools().activeEraser);
    EXPECT_EQ(screen->parts().eraserButton->x, 178);
    EXPECT_EQ(screen->parts().eraserButton->y, 298);
    EXPECT_EQ(screen->parts().pencilWidgets[4]->y, 297);
    Run(1000);
    EXPECT_EQ(screen->parts().eraserButton->x, 178);
}

TEST_F(MainScreenSession, StoredEraserStartsWithTheEraserSelectedAndAllPencilsLowered)
{
    theSettings().activeEraser = 1;
    theSettings().activePencil = -1;
    theSettings().page = 3;
    theSettings().penSize = 2;
    Start();
    EXPECT_TRUE(screen->tools().activeEraser);
    EXPECT_EQ(screen->tools().activePencil, -1);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(screen->parts().pencilWidgets[i]->y, 302) << "pencil " << i;
    EXPECT_EQ(screen->parts().eraserButton->y, 298 - 5) << "the eraser stands raised";
    EXPECT_EQ(screen->sketchbook().current(), 3);
    EXPECT_EQ(screen->parts().pageNumber->srcX, 40);
    EXPECT_EQ(screen->parts().penSizeButton->srcX, 30);
}

TEST_F(MainScreenSession, OnlyChangedPagesAreWrittenAtTheEndAndComeBack)
{
    Start();
    Key(0x26);
    Key(0x26);
    Tap(100, 120);
    const Pixel565 drawn = screen->sketchbook().page(2)->row(120)[100];
    ASSERT_NE(drawn, 0xFFFF);
    ASSERT_TRUE(CloseProgram());
    for (int32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(std::filesystem::exists(PagePath(n)), n == 3) << "page " << n;
    const std::string bytes = ReadBytes(PagePath(3));
    ASSERT_EQ(bytes.size(), 230454u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");

    theSettings().page = 2;
    HeadlessReset();
    Start();
    EXPECT_EQ(screen->sketchbook().page(2)->row(120)[100], drawn);
    EXPECT_FALSE(screen->sketchbook().modified(2));
}

TEST_F(MainScreenSession, AForeignSizedPageFileGivesAWhitePageAndStaysUntouched)
{
    const std::string folder = root + "/data/Orvanta/Quillcase";
    std::filesystem::create_directories(folder);
    SurfacePtr small = CreateSurface(10, 12);
    std::fill_n(small->pixels.get(), 120, Pixel565(0x07E0));
    ASSERT_TRUE(SaveImageFile(*small, PagePath(2)));
    std::ofstream(PagePath(4), std::ios::binary) << "not a bitmap";
    const std::string before2 = ReadBytes(PagePath(2));

    Start();
    ASSERT_EQ(screen->sketchbook().page(1)->width, 240);
    ASSERT_EQ(screen->sketchbook().page(1)->height, 320);
    EXPECT_TRUE(Changed(*screen->sketchbook().page(1), 0xFFFF).empty());
    EXPECT_TRUE(Changed(*screen->sketchbook().page(3), 0xFFFF).empty());
    Key(0x26);
    Tap(5, 5); // page 2 changes; page 4 does not
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(ReadBytes(PagePath(4)), "not a bitmap");
    EXPECT_NE(ReadBytes(PagePath(2)), before2);
    EXPECT_EQ(ReadBytes(PagePath(2)).size(), 230454u);
}

TEST_F(MainScreenSession, CloseRequestActsOnlyWithoutAnOpenDialog)
{
    Start();
    Tap(30, 30);
    Tap(screen->parts().paperButton);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::Paper);
    HeadlessQueue(HeadlessInput::Close, 0, 0, HeadlessTime() + 1);
    Run(500);
    ASSERT_TRUE(HeadlessRunning(*app));
    EXPECT_EQ(screen->OpenDialogKind(), DialogKind::Paper);
    EXPECT_FALSE(std::filesystem::exists(PagePath(1)));

    Tap(OkButton());
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);
    ASSERT_TRUE(CloseProgram());
    EXPECT_TRUE(std::filesystem::exists(PagePath(1)));
}

// The open dialog has every tap and key first but keeps none of the
// toolbar's: the page key and the page and pen-size buttons still act, while
// the canvas draws nothing and the buttons that open dialogs do nothing.
TEST_F(MainScreenSession, AnOpenDialogLeavesThePageAndPenButtonsToTheToolbar)
{
    struct Case {
        DialogKind kind;
        ImageWidget* (*opener)(const MainScreen&);
    };
    const Case cases[] = {
        {DialogKind::PencilColour, [](const MainScreen& s) { return s.parts().pencilWidgets[s.tools().activePencil]; }},
        {DialogKind::Paper, [](const MainScreen& s) { return s.parts().paperButton; }},
        {DialogKind::PencilSets, [](const MainScreen& s) { return s.parts().setsButton; }},
        {DialogKind::SavePicture, [](const MainScreen& s) { return s.parts().saveButton; }},
        {DialogKind::ConfirmExit, [](const MainScreen& s) { return s.parts().closeButton; }},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.kind));
        const int32_t widgetsBefore = screen->widgets.count();
        Tap(c.opener(*screen));
        ASSERT_EQ(screen->OpenDialogKind(), c.kind);

        const int32_t page = screen->sketchbook().current();
        Key(0x26);
        EXPECT_EQ(screen->sketchbook().current(), page + 1);
        const int32_t penSize = screen->tools().penSize;
        Tap(screen->parts().penSizeButton);
        EXPECT_EQ(screen->tools().penSize, (penSize + 1) % 4);
        Tap(5, 5); // the canvas, outside every dialog
        EXPECT_TRUE(Changed(*screen->sketchbook().page(screen->sketchbook().current()), 0xFFFF).empty());
        EXPECT_FALSE(screen->sketchbook().modified(screen->sketchbook().current()));
        Tap(c.kind == DialogKind::Paper ? screen->parts().setsButton : screen->parts().paperButton);
        EXPECT_EQ(screen->OpenDialogKind(), c.kind);

        Widget* cancel = nullptr;
        for (Widget* widget : screen->widgets)
            if (widget->id == IdCancel && widget->visible)
                cancel = widget;
        Tap(cancel ? cancel : OkButton());
        EXPECT_EQ(screen->OpenDialogKind(), DialogKind::None);
        EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    }
    EXPECT_TRUE(Running());
}

TEST_F(MainScreenSession, TerminationWritesTheChangedPages)
{
    Start();
    Key(0x26);
    Tap(50, 50);
    HeadlessQueue(HeadlessInput::Terminate, 0, 0, HeadlessTime() + 1);
    EXPECT_FALSE(Run(1000));
    EXPECT_TRUE(std::filesystem::exists(PagePath(2)));
    EXPECT_FALSE(std::filesystem::exists(PagePath(1)));
    EXPECT_EQ(theSettings().page, 1);
}

// Autosave on the headless backend, whose background writer writes at once:
// a page's file appears at the frame its write is due, so the virtual clock
// shows exactly when that is.
class AutosaveSession : public MainScreenSession {
protected:
    // A stroke from (x0, y) rightwards, a move every 50 ms for ms; the tick
    // of its stylus up.
    static int32_t QueueStroke(int32_t x0, int32_t y, int32_t ms)
    {
        const int32_t t = HeadlessTime() + 1;
        HeadlessQueue(HeadlessInput::StylusDown, x0, y, t);
        for (int32_t d = 50; d < ms; d += 50)
            HeadlessQueue(HeadlessInput::StylusMove, x0 + d / 50 % 200, y, t + d);
        HeadlessQueue(HeadlessInput::StylusUp, x0, y, t + ms);
        return t + ms;
    }

    bool RunUntil(int32_t tick) { return HeadlessRunUntil(*app, tick); }

    bool OnDisk(int32_t n) const { return std::filesystem::exists(PagePath(n)); }

    // Whether page n's file holds the page as it is now.
    bool FileMatchesPage(int32_t n) const
    {
        SurfacePtr read = LoadImageFile(PagePath(n));
        const Surface& page = *screen->sketchbook().page(n - 1);
        return read && std::equal(read->pixels.get(), read->pixels.get() + 240 * 320, page.pixels.get());
    }
};

TEST_F(AutosaveSession, APageIsWrittenTwoSecondsAfterTheStrokeEndsAndNotBefore)
{
    Start();
    const int32_t up = QueueStroke(20, 40, 600);
    RunUntil(up + 1900);
    EXPECT_FALSE(OnDisk(1));
    EXPECT_TRUE(screen->sketchbook().modified(0));
    RunUntil(up + 2100);
    ASSERT_TRUE(OnDisk(1));
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_TRUE(FileMatchesPage(1));
    for (int32_t n = 2; n <= 6; ++n)
        EXPECT_FALSE(OnDisk(n)) << "page " << n;
    EXPECT_FALSE(screen->boxes().working()->visible);
}

// A stroke that never ends is written every 5 s; the page stays modified,
// since it changed again while its copy was written.
TEST_F(AutosaveSession, ALongStrokeIsWrittenEveryFiveSecondsWhileItGoesOn)
{
    Start();
    const int32_t start = HeadlessTime() + 1;
    const int32_t up = QueueStroke(10, 60, 12000);
    RunUntil(start + 4900);
    EXPECT_FALSE(OnDisk(1));
    RunUntil(start + 5100);
    ASSERT_TRUE(OnDisk(1));
    EXPECT_TRUE(screen->sketchbook().modified(0));
    const std::string first = ReadBytes(PagePath(1));
    RunUntil(start + 9900);
    EXPECT_EQ(ReadBytes(PagePath(1)), first);
    RunUntil(start + 10200);
    EXPECT_NE(ReadBytes(PagePath(1)), first);
    EXPECT_TRUE(screen->sketchbook().modified(0));
    RunUntil(up + 2100);
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_TRUE(FileMatchesPage(1));
}

// Turning the page and losing the window's focus write at once, whatever
// the quiet time says; only changed pages are written.
TEST_F(AutosaveSession, APageTurnAndASuspensionWriteTheChangedPagesAtOnce)
{
    Start();
    Tap(50, 50);
    Key(0x26);
    EXPECT_TRUE(OnDisk(1));
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_TRUE(FileMatchesPage(1));
    Key(0x26);
    EXPECT_FALSE(OnDisk(2)) << "page 2 was never changed";

    Tap(70, 70);
    HeadlessQueue(HeadlessInput::Suspend, 0, 0, HeadlessTime() + 1);
    Run(20);
    EXPECT_TRUE(OnDisk(3));
    EXPECT_FALSE(screen->sketchbook().modified(2));
    EXPECT_TRUE(FileMatchesPage(3));
    EXPECT_FALSE(screen->boxes().working()->visible);
}

// A background write that fails is reported on standard error, left modified
// and tried again at the next trigger, not at every frame; at the exit the
// question of today is asked, and once the folder is mended the page is kept.
TEST_F(AutosaveSession, AFailedWriteIsTriedAgainAndAskedAboutAtTheExit)
{
    std::ofstream(root + "/blocker") << "a file where a folder should be";
    Start();
    screen->sketchbook().setFileName(0, root + "/blocker/page1.bmp");
    auto failures = [](const std::string& log) {
        size_t count = 0;
        for (size_t at = log.find("page 1 was not saved in the background"); at != std::string::npos;
             at = log.find("page 1 was not saved in the background", at + 1))
            ++count;
        return count;
    };

    ::testing::internal::CaptureStderr();
    Tap(50, 50);
    Run(2500);
    Run(6000);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures(log), 1u) << log;
    EXPECT_TRUE(screen->sketchbook().modified(0));

    ::testing::internal::CaptureStderr();
    Tap(60, 60);
    Run(2500);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures(log), 1u) << log;

    AnswerWith(kNo);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CloseProgram());
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("page 1 was not saved:"), std::string::npos) << log;
    ASSERT_TRUE(Running()) << "\"No\" keeps the program running";
    EXPECT_TRUE(screen->sketchbook().modified(0));

    screen->sketchbook().setFileName(0, PagePath(1));
    HeadlessSetPumpHook(nullptr);
    Key(0x26);
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_TRUE(FileMatchesPage(1));
}

// The settings are written as soon as the store's values differ from those
// last written, and not while they stay the same.
TEST_F(AutosaveSession, TheSettingsAreWrittenWhenTheyChange)
{
    const std::string folder = root + "/registry";
    SetRegistryFolder(folder);
    struct Detach {
        ~Detach() { SetRegistryFolder("/dev/null/quillcase-tests"); }
    } detach;
    Start();
    Tap(40, 40);
    Run(3000);
    EXPECT_TRUE(OnDisk(1));
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing of the settings changed";

    theSettings().pencilColours[2] = 0x123456;
    Run(20);
    ASSERT_TRUE(std::filesystem::exists(folder));
    {
        const SettingsStore stored;
        EXPECT_EQ(stored.pencilColours[2], 0x123456u);
    }
    theSettings().canvasColours[4] = 0x00FF00;
    Run(20);
    const SettingsStore stored;
    EXPECT_EQ(stored.canvasColours[4], 0x00FF00u);
    EXPECT_EQ(stored.pencilColours[2], 0x123456u);
}

// A second copy: the lock file held through another open file description,
// which stands for the running copy. Each case's forked run is the second
// copy, which shows "Quillcase is already running." and ends without
// writing.
class SecondCopy : public MainScreenSession {
protected:
    void SetUp() override
    {
        MainScreenSession::SetUp();
        const std::string folder = root + "/data/Orvanta/Quillcase";
        std::filesystem::create_directories(folder);
        running_ = ::open((folder + "/" + InstanceLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_NE(running_, -1);
        ASSERT_EQ(::flock(running_, LOCK_EX | LOCK_NB), 0);
    }

    void TearDown() override
    {
        if (running_ != -1)
            ::close(running_);
        MainScreenSession::TearDown();
    }

private:
    int running_ = -1;
};

// Where a tap can come the notice waits for "Ok" and the copy ends with
// status 0; where no input can ever come (nothing queued, no pump hook: a
// benchmark) it does not wait for ever but ends at once, with the notice on
// standard error and a status that says it was not answered.
TEST_F(SecondCopy, WithNoInputToAnswerTheNoticeItEndsAtOnce)
{
    EXPECT_EXIT(Start(), ::testing::ExitedWithCode(DialogBuilder::kUnansweredStatus),
                "^Quillcase is already running\\.\n");
    EXPECT_EXIT(
        {
            AnswerWith(kYes);
            Start();
        },
        ::testing::ExitedWithCode(0), "^$");
    EXPECT_FALSE(std::filesystem::exists(PagePath(1)));
}

// The notice stands over the title picture below the name and the version
// line (rows 112..209), which stay whole. The forked copy compares the first
// frame showing the notice's "Ok" with the picture and says by its status:
// 0 whole, 4 covered, 5 "Ok" off the display, 6 no notice within 1000 pumps.
TEST_F(SecondCopy, TheNoticeLeavesTheNameAndTheVersionWhole)
{
    EXPECT_EXIT(
        {
            HeadlessSetPumpHook([this, pumps = 0](int32_t) mutable {
                if (++pumps > 1000)
                    std::_Exit(6);
                const Widget* ok = nullptr;
                if (currentScreen())
                    for (Widget* widget : currentScreen()->widgets)
                        if (widget->layer == kMessageButtonLayer && widget->visible)
                            ok = widget;
                if (!ok || !screen->parts().splash)
                    return;
                const Rect bounds = ok->GetBounds();
                if (Intersect(bounds, Rect{0, 0, 240, 320}) != bounds)
                    std::_Exit(5);
                const Surface& title = *screen->parts().splash->image;
                const Surface& shown = *HeadlessPresented();
                const int32_t x = bounds.left + bounds.width() / 2, y = bounds.top + bounds.height() / 2;
                if (shown.row(y)[x] == title.row(y)[x])
                    return; // not presented yet
                for (int32_t row = 112; row < 210; ++row)
                    if (!std::equal(shown.row(row), shown.row(row) + 240, title.row(row)))
                        std::_Exit(4);
                std::_Exit(0);
            });
            Start();
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    const std::string root = MakeTempFolder("qc-lock");
    ASSERT_FALSE(root.empty());
    const std::string folder = root + "/data";
    ASSERT_TRUE(InstanceLock::acquire(folder));
    EXPECT_TRUE(InstanceLock::acquire(folder)); // this process holds it already

    // Another open file description stands for another process.
    const std::string path = folder + "/" + InstanceLock::kFileName;
    const int other = ::open(path.c_str(), O_RDWR);
    ASSERT_NE(other, -1);
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), -1);
    InstanceLock::release();
    EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(InstanceLock::acquire(folder));
    ::close(other);
    EXPECT_TRUE(InstanceLock::acquire(folder));
    InstanceLock::release();
    RemoveFolder(root);
}

} // namespace

// Every toolbar button, dialog answer and key takes taps across its slot:
// its hit area holds its bounds, stays in its group's place on the display,
// and meets no other's where their bounds do not meet; a tap beside a
// button's picture, within its slot, is the button's. Prints the smallest
// target, in screen pixels, before (bounds at the whole-number scale) and
// now (slots at the scale that fills the screen).
TEST_F(MainScreenSession, ButtonsTakeTapsAcrossTheirSlots)
{
    Start();
    struct Smallest {
        int32_t width = 1 << 20, height = 1 << 20;
        int32_t slotWidth = 1 << 20, slotHeight = 1 << 20;
    } smallest;
    const auto checkGroup = [&](const std::vector<Widget*>& group, const Rect& place, const std::string& what) {
        for (const Widget* button : group) {
            EXPECT_EQ(Intersect(button->HitBounds(), button->GetBounds()), button->GetBounds())
                << what << " " << button->id;
            // Where the area goes past the bounds, it stays in the group's
            // place (all of them as far as they are on the display).
            const Rect display{0, 0, 240, 320};
            const Rect b = Intersect(button->GetBounds(), display), hit = Intersect(button->HitBounds(), display);
            const Rect room = Intersect(place, display);
            EXPECT_TRUE((hit.left == b.left || hit.left >= room.left) && (hit.top == b.top || hit.top >= room.top) &&
                        (hit.right == b.right || hit.right <= room.right) &&
                        (hit.bottom == b.bottom || hit.bottom <= room.bottom))
                << what << " " << button->id << " reaches out of its place: " << hit.left << "," << hit.top << "-"
                << hit.right << "," << hit.bottom << " for " << b.left << "," << b.top << "-" << b.right << ","
                << b.bottom << " in " << room.left << "," << room.top << "-" << room.right << "," << room.bottom;
            for (const Widget* other : group) {
                if (other != button && Intersect(button->GetBounds(), other->GetBounds()).empty()) {
                    EXPECT_TRUE(Intersect(button->HitBounds(), other->HitBounds()).empty())
                        << what << " " << button->id << " and " << other->id;
                }
            }
            // What is shown of a button counts (a pencil reaches below the display).
            smallest.width = std::min(smallest.width, b.width());
            smallest.height = std::min(smallest.height, b.height());
            smallest.slotWidth = std::min(smallest.slotWidth, hit.width());
            smallest.slotHeight = std::min(smallest.slotHeight, hit.height());
        }
    };

    const MainScreenParts& parts = screen->parts();
    std::vector<Widget*> toolbar;
    for (const char* name : {"pencil1", "pencil2", "pencil3", "pencil4", "pencil5", "pencil6", "pencil7", "pencil8",
                             "eraser", "pensize", "pressure", "sets", "save", "page", "clear", "paper", "close"})
        toolbar.push_back(screen->NamedWidget(name));
    checkGroup(toolbar, parts.toolbarBar->GetBounds(), "toolbar");
    // Above the page number's digits, at the top of the bar: still the page number.
    const Rect page = parts.pageNumber->GetBounds();
    ASSERT_LT(parts.pageNumber->HitBounds().top, page.top);
    Tap(page.left + page.width() / 2, parts.pageNumber->HitBounds().top);
    EXPECT_EQ(screen->sketchbook().current(), 1);

    // A dialog's answers, and the keys of the save dialog's keyboard.
    const auto shown = [&](auto matches) {
        std::vector<Widget*> found;
        for (Widget* widget : screen->widgets)
            if (widget->visible && widget->tappable && matches(widget->id))
                found.push_back(widget);
        return found;
    };
    const auto panelOf = [&] {
        // The largest box on the panel's layer.
        Rect panel{};
        for (const Widget* widget : screen->widgets) {
            const Rect b = widget->GetBounds();
            if (widget->visible && widget->layer == Layer::DialogPanel &&
                b.width() * b.height() > panel.width() * panel.height())
                panel = b;
        }
        return panel;
    };
    const auto isAnswer = [](int32_t id) { return id == IdOk || id == IdCancel; };
    Tap(parts.paperButton);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::Paper);
    const std::vector<Widget*> paperAnswers = shown(isAnswer);
    ASSERT_FALSE(paperAnswers.empty());
    checkGroup(paperAnswers, panelOf(), "answer");
    Tap(paperAnswers.back());
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::None);
    Tap(parts.saveButton);
    ASSERT_EQ(screen->OpenDialogKind(), DialogKind::SavePicture);
    const std::vector<Widget*> answers = shown(isAnswer);
    ASSERT_EQ(answers.size(), 2u);
    checkGroup(answers, panelOf(), "answer");
    const std::vector<Widget*> keys = shown([](int32_t id) { return id >= IdFirstKey && id < IdFirstKey + 256; });
    ASSERT_GT(keys.size(), 30u);
    Rect keyboard = keys[0]->HitBounds();
    for (const Widget* key : keys)
        keyboard = Union(keyboard, key->HitBounds());
    checkGroup(keys, keyboard, "key");
    Key(KeyPress::Escape);

    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{390, 844}}) {
        const int32_t whole = std::max(1, std::min(w / 240, h / 320));
        const WindowPlacement fitted = WindowPlacement::fit(w, h, 240, 320);
        const double sx = fitted.width() / 240.0, sy = fitted.height() / 320.0;
        std::printf("smallest target on %d x %d: before %d x %d px (scale %d), now %.0f x %.0f px (scale %.3f)\n", w, h,
                    smallest.width * whole, smallest.height * whole, whole, smallest.slotWidth * sx,
                    smallest.slotHeight * sy, sx);
    }
}
