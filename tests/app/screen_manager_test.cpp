// The screen manager's registry and stack, and the application's frame.

#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/fixtures.h"

using ::testing::ElementsAre;

namespace {

using ManagerTest = ShellTest;

TEST_F(ManagerTest, FindScreenReturnsTheFirstRegisteredOfEqualIds)
{
    ProbeScreen* first = makeScreen(4);
    makeScreen(4);
    makeScreen(5);
    EXPECT_EQ(findScreen(4), first);
    EXPECT_EQ(findScreen(6), nullptr);
    EXPECT_EQ(registeredScreenCount(), 3);
}

TEST_F(ManagerTest, UnregisteringAbsentChangesNothingAndTheLastFreesTheRegistry)
{
    ProbeScreen a(1), b(2), stranger(3);
    registerScreen(&a);
    registerScreen(&b);
    unregisterScreen(&stranger);
    EXPECT_EQ(registeredScreenCount(), 2);
    unregisterScreen(&a);
    unregisterScreen(&b);
    EXPECT_EQ(registeredScreenCount(), 0);
    EXPECT_EQ(findScreen(2), nullptr);
    unregisterScreen(&a); // no registry at all: still nothing happens
    EXPECT_EQ(registeredScreenCount(), 0);
}

TEST_F(ManagerTest, PushAndPopMoveTheCurrentScreen)
{
    ProbeScreen* bottom = makeScreen(1);
    ProbeScreen* top = makeScreen(2);
    EXPECT_FALSE(pushScreen(9));
    EXPECT_EQ(currentScreen(), nullptr);
    EXPECT_TRUE(currentScreenFinished());
    ASSERT_TRUE(pushScreen(1));
    ASSERT_TRUE(pushScreen(2));
    EXPECT_EQ(currentScreen(), top);
    bottom->loaded = bottom->active = true;
    top->active = true;

    eventLog().clear();
    popScreen();
    EXPECT_THAT(eventLog(), ElementsAre("deactivate 2", "uncovered 1"));
    EXPECT_TRUE(top->finished);
    EXPECT_FALSE(top->active);
    EXPECT_EQ(currentScreen(), bottom);
    EXPECT_TRUE(bottom->active);
    EXPECT_TRUE(currentScreenLoaded());

    popScreen();
    EXPECT_EQ(currentScreen(), nullptr);
    EXPECT_TRUE(currentScreenFinished());
    EXPECT_FALSE(currentScreenActive());
    EXPECT_FALSE(currentScreenLoaded());
}

TEST_F(ManagerTest, DestroyAllUnloadsOnlyLoadedScreensEvenIfNeverPushed)
{
    ProbeScreen* loaded = makeScreen(1);
    makeScreen(2);
    loaded->loaded = true;
    ASSERT_TRUE(pushScreen(2));
    // During tear-down each screen is the current one while it goes.
    loaded->onPaint = nullptr;
    eventLog().clear();
    destroyAllScreens();
    EXPECT_THAT(eventLog(), ElementsAre("unload 1", "~screen 1", "~screen 2"));
    EXPECT_EQ(currentScreen(), nullptr);
    // The destroyed screens are out of reach: pushing finds none.
    EXPECT_FALSE(pushScreen(1));
}

TEST_F(ManagerTest, ForwardersWithoutACurrentScreenDoNothing)
{
    forwardStylusDown(1, 1);
    forwardStylusMove(1, 1);
    forwardStylusUp(1, 1);
    forwardButtonDown(0x28);
    forwardButtonUp(0x28);
    Surface target(1, 1);
    drawCurrentScreen(target);
    EXPECT_TRUE(eventLog().empty());
}

// The frame.

TEST_F(ManagerTest, FirstFrameLoadsActivatesAndDrawsInOrder)
{
    ProbeScreen* screen = makeScreen(0);
    screen->addWidget(new ProbeWidget("w", 1));
    int32_t presentsAtPaint = -1;
    screen->onPaint = [&] { presentsAtPaint = HeadlessPresentCount(); };
    // Queued before the first frame: no screen is current yet, so it is lost.
    // Both downs come without an up: they are injected past the input core.
    HeadlessInject(HeadlessInput::StylusDown, 5, 5, HeadlessTime());
    ASSERT_TRUE(HeadlessTurn(app));
    EXPECT_FALSE(startupPending);
    EXPECT_THAT(eventLog(), ElementsAre("load 0", "activate 0", "paint", "draw w"));
    EXPECT_EQ(presentsAtPaint, 0);
    EXPECT_EQ(HeadlessPresentCount(), 1);

    eventLog().clear();
    HeadlessInject(HeadlessInput::StylusDown, 6, 6, HeadlessTime());
    ASSERT_TRUE(HeadlessTurn(app));
    EXPECT_THAT(eventLog(), ElementsAre("paint", "down 6,6", "tap w", "tapped w", "draw w"));
}

TEST_F(ManagerTest, FinishedFrameDrawsNothingAndTheLastPopEndsTheGame)
{
    ProbeScreen* screen = makeScreen(0);
    ASSERT_TRUE(HeadlessTurn(app));
    screen->finished = true;
    const int32_t presents = HeadlessPresentCount();
    eventLog().clear();
    EXPECT_FALSE(HeadlessTurn(app));
    EXPECT_EQ(HeadlessPresentCount(), presents);
    EXPECT_THAT(eventLog(), ElementsAre("deactivate 0", "unload 0", "~screen 0"));
    EXPECT_EQ(theApp, nullptr);
}

TEST_F(ManagerTest, WithoutScreenZeroTheGameEndsWithoutDrawing)
{
    makeScreen(1);
    EXPECT_FALSE(HeadlessTurn(app));
    EXPECT_EQ(HeadlessPresentCount(), 0);
    EXPECT_THAT(eventLog(), ElementsAre("~screen 1"));
}

TEST_F(ManagerTest, ButtonsAreNotQueuedAndHeldButtonsGiveOneDownOneUp)
{
    makeScreen(0);
    ASSERT_TRUE(HeadlessTurn(app));
    eventLog().clear();
    HeadlessQueue(HeadlessInput::ButtonDown, 0x25, 0, HeadlessTime());
    HeadlessQueue(HeadlessInput::ButtonUp, 0x25, 0, HeadlessTime() + 500);
    HeadlessRunFor(app, 1000);
    std::vector<std::string> buttons;
    std::copy_if(eventLog().begin(), eventLog().end(), std::back_inserter(buttons),
                 [](const std::string& e) { return e.rfind("button", 0) == 0; });
    EXPECT_THAT(buttons, ElementsAre("button down 37", "button up 37"));
    EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "paint"), 1000 / kHeadlessFrameMs + 1);
}

TEST_F(ManagerTest, KeysAndButtonsAreQueuedInOrderWithTheStylusAndArrowButtonsStayButtons)
{
    makeScreen(0);
    ASSERT_TRUE(HeadlessTurn(app));
    eventLog().clear();
    const int32_t t = HeadlessTime();
    // Everything is handled at the next frame, in the order it came.
    HeadlessQueue(HeadlessInput::StylusDown, 5, 6, t);
    HeadlessQueueKeyPress(KeyPress::typed('Z', KeyPress::Ctrl | KeyPress::Shift), t);
    HeadlessQueueKeyDown(KeyPress::typed('A', KeyPress::Shift), t);
    HeadlessQueueKeyDown(KeyPress::typed(KeyPress::Down, KeyPress::Shift), t);
    // The same key again while it is held: injected past the input core.
    HeadlessInjectKeyDown(KeyPress::typed(KeyPress::Down, KeyPress::NoModifier), t);
    HeadlessQueue(HeadlessInput::ButtonDown, KeyPress::Left, 0, t);
    // A button code that is no arrow reaches buttonDown as it always has.
    HeadlessQueue(HeadlessInput::ButtonDown, 0x1B, 0, t);
    HeadlessRunFor(app, 100);
    std::vector<std::string> input;
    std::copy_if(eventLog().begin(), eventLog().end(), std::back_inserter(input), [](const std::string& e) {
        return e != "paint" && e.rfind("draw", 0) != 0 && e.rfind("tap", 0) != 0;
    });
    EXPECT_THAT(input, ElementsAre("down 5,6", "key down 90 mods 3 text 0", "key down 65 mods 1 text 65",
                                   "key down 40 mods 1 text 0", "button down 40", "button down 37", "button down 27",
                                   "key up 90 mods 3 text 0"));
}

TEST_F(ManagerTest, CancelsAndFingerTapsAreQueuedInOrderWithTheStylus)
{
    makeScreen(0);
    ASSERT_TRUE(HeadlessTurn(app));
    eventLog().clear();
    const int32_t t = HeadlessTime();
    HeadlessQueue(HeadlessInput::StylusDown, 10, 20, t);
    HeadlessQueue(HeadlessInput::StylusCancel, 0, 0, t);
    HeadlessQueue(HeadlessInput::StylusUp, 10, 20, t);
    HeadlessQueueFingerTap(3, 120, 160, t);
    HeadlessQueueFingerTap(2, 7, 8, t + 50);
    HeadlessRunFor(app, 100);
    std::vector<std::string> input;
    std::copy_if(eventLog().begin(), eventLog().end(), std::back_inserter(input),
                 [](const std::string& e) { return e != "paint"; });
    EXPECT_THAT(input, ElementsAre("down 10,20", "cancel", "up 10,20", "fingers 3 120,160", "fingers 2 7,8"));
}

// A screen that logs the sample its stylus handlers are given.
class SampleScreen : public ProbeScreen {
public:
    void stylusDown(int32_t x, int32_t y) override { logSample("down", x, y); }
    void stylusMove(int32_t x, int32_t y) override { logSample("move", x, y); }
    void stylusUp(int32_t x, int32_t y) override { logSample("up", x, y); }
    void stylusHover(const StylusSample& sample) override
    {
        EXPECT_EQ(&sample, &hoverSample());
        logSample(sample.hovering ? "hover" : "hover?", sample.x, sample.y, sample);
    }

private:
    // "down 10,20 pen p0.30 tilt 10 -5 at 7": what the handler got, then the
    // sample's kind, pressure ("p-" for none), tilt and time after the start.
    void logSample(const char* what, int32_t x, int32_t y) { logSample(what, x, y, stylusSample()); }
    void logSample(const char* what, int32_t x, int32_t y, const StylusSample& s)
    {
        static const char* const kinds[] = {"mouse", "finger", "pen"};
        char text[96];
        std::snprintf(text, sizeof text, "%s %d,%d %s %s%.2f tilt %.0f %.0f at %d", what, x, y,
                      kinds[static_cast<int>(s.kind)], s.hasPressure() ? "p" : "p-",
                      s.hasPressure() ? static_cast<double>(s.pressure) : 0.0, static_cast<double>(s.tiltX),
                      static_cast<double>(s.tiltY), s.time - start);
        logEvent(text);
    }

public:
    int32_t start = 0;
};

std::vector<std::string> stylusLog()
{
    std::vector<std::string> handled;
    std::copy_if(eventLog().begin(), eventLog().end(), std::back_inserter(handled),
                 [](const std::string& e) { return e != "paint" && e.rfind("draw", 0) != 0; });
    return handled;
}

StylusSample pen(int32_t x, int32_t y, float pressure, float tiltX = 0.0f, float tiltY = 0.0f)
{
    StylusSample s;
    s.x = x;
    s.y = y;
    s.pressure = pressure;
    s.tiltX = tiltX;
    s.tiltY = tiltY;
    s.kind = StylusSample::Kind::Pen;
    return s;
}

// A sample screen, current and drawn once, its times counted from now.
class SampleTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        screen = new SampleScreen;
        registerScreen(screen);
        ASSERT_TRUE(HeadlessTurn(app));
        eventLog().clear();
        screen->start = t = HeadlessTime();
    }

    SampleScreen* screen = nullptr;
    int32_t t = 0;
};

TEST_F(SampleTest, StylusSamplesReachTheScreensHandlersWithTheirPressureAndTilt)
{
    // Injected, so that the samples arrive as written (the input core holds
    // a pen's pressure back until its readings vary).
    HeadlessInjectStylus(HeadlessInput::StylusDown, pen(10, 20, 0.3f, 10, -5), t);
    // A trailing move gives way to the newer one, and so does its sample.
    HeadlessInjectStylus(HeadlessInput::StylusMove, pen(11, 21, 0.5f), t + 1);
    HeadlessInjectStylus(HeadlessInput::StylusMove, pen(12, 22, 0.6f, -30, 45), t + 2);
    HeadlessInjectStylus(HeadlessInput::StylusUp, pen(12, 22, 0.0f), t + 3);
    // The (x, y) form is a mouse's: no pressure, no tilt.
    HeadlessQueueTap(30, 40, t + 100);
    HeadlessRunFor(app, 200);
    // Delivered at the frames' pumps, 16 ms apart: both moves at the second.
    EXPECT_THAT(stylusLog(),
                ElementsAre("down 10,20 pen p0.30 tilt 10 -5 at 0", "move 12,22 pen p0.60 tilt -30 45 at 16",
                            "up 12,22 pen p0.00 tilt 0 0 at 16", "down 30,40 mouse p-0.00 tilt 0 0 at 112",
                            "up 30,40 mouse p-0.00 tilt 0 0 at 144"));
}

// A hover reaches the screen in its turn among the stylus events with its
// own sample, which leaves the handlers' stylusSample() as it was; a
// trailing hover gives way to the newer one.
TEST_F(SampleTest, HoversReachTheScreenInTheirTurnWithTheirOwnSample)
{
    HeadlessQueueStylus(HeadlessInput::StylusHover, pen(3, 4, 0.0f, 20, 10), t + 1);
    HeadlessQueueStylus(HeadlessInput::StylusHover, pen(5, 6, 0.0f, 25, 10), t + 2);
    HeadlessQueueStylus(HeadlessInput::StylusDown, pen(10, 20, 0.3f), t + 20);
    // The pen lifted into hover: its stroke ends there, then it hovers.
    HeadlessQueueStylus(HeadlessInput::StylusHover, pen(40, 50, 0.0f), t + 40);
    HeadlessQueueStylus(HeadlessInput::StylusUp, pen(40, 50, 0.0f), t + 41);
    HeadlessRunFor(app, 100);
    // An injected hover, as written, leaves the sample of the up as it was.
    HeadlessInjectStylus(HeadlessInput::StylusHover, pen(60, 70, 0.0f), HeadlessTime());
    HeadlessRunFor(app, 20);
    EXPECT_THAT(stylusLog(),
                ElementsAre("hover 5,6 pen p-0.00 tilt 25 10 at 16", "down 10,20 pen p-0.00 tilt 0 0 at 32",
                            "up 40,50 pen p-0.00 tilt 0 0 at 48", "hover 40,50 pen p-0.00 tilt 0 0 at 48",
                            "hover 60,70 pen p0.00 tilt 0 0 at 112"));
    EXPECT_EQ(screen->stylusSample().x, 40);
    EXPECT_EQ(screen->hoverSample().x, 60);
}

TEST_F(SampleTest, StylusEventsDroppedByAWaitTakeTheirSamplesWithThem)
{
    // A wait that takes no input drops the stroke that came during it.
    HeadlessQueueStylus(HeadlessInput::StylusDown, pen(5, 5, 0.9f), t + 10);
    HeadlessQueueStylus(HeadlessInput::StylusUp, pen(5, 5, 0.8f), t + 20);
    screen->modalWait(100);
    ASSERT_FALSE(screen->hasEvents());
    const int32_t after = HeadlessTime();
    HeadlessQueueStylus(HeadlessInput::StylusDown, pen(7, 7, 0.2f), after);
    HeadlessQueueStylus(HeadlessInput::StylusUp, pen(7, 7, 0.1f), after + 30);
    HeadlessRunFor(app, 100);
    const std::vector<std::string> handled = stylusLog();
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_THAT(handled[0], ::testing::StartsWith("down 7,7 pen p0.20"));
    EXPECT_THAT(handled[1], ::testing::StartsWith("up 7,7 pen p0.10"));
}

TEST_F(ManagerTest, CloseAndTerminateRequestsGoToTheScreenWhichFinishes)
{
    for (HeadlessInput request : {HeadlessInput::Close, HeadlessInput::Terminate}) {
        HeadlessStop(app);
        destroyAllScreens();
        HeadlessReset();
        startupPending = true;
        theApp = &app;
        ASSERT_TRUE(HeadlessStart(app));
        makeScreen(0);
        ASSERT_TRUE(HeadlessRunFor(app, 100));
        eventLog().clear();
        HeadlessQueue(request, 0, 0, HeadlessTime());
        EXPECT_FALSE(HeadlessRunFor(app, 1000));
        EXPECT_EQ(eventLog().front(), request == HeadlessInput::Close ? "close requested" : "terminate requested");
        EXPECT_THAT(logFrom("deactivate"), ElementsAre("deactivate 0", "unload 0", "~screen 0"));
    }
}

TEST_F(ManagerTest, NoFrameRunsInsideAWait)
{
    ProbeScreen* screen = makeScreen(0);
    bool waiting = false, waited = false, paintedDuringWait = false;
    screen->onPaint = [&] {
        paintedDuringWait |= waiting;
        if (!waited) {
            waited = waiting = true;
            screen->modalWait(500, {.acceptInput = true});
            waiting = false;
        }
    };
    HeadlessRunFor(app, 100);
    EXPECT_TRUE(waited);
    EXPECT_FALSE(paintedDuringWait);
    EXPECT_GE(HeadlessTime() - kHeadlessStartTick, 500);
}

} // namespace
