// The screen manager's registry and stack, and the application's frame.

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
    HeadlessQueue(HeadlessInput::StylusDown, 5, 5, HeadlessTime());
    ASSERT_TRUE(HeadlessTurn(app));
    EXPECT_FALSE(startupPending);
    EXPECT_THAT(eventLog(), ElementsAre("load 0", "activate 0", "paint", "draw w"));
    EXPECT_EQ(presentsAtPaint, 0);
    EXPECT_EQ(HeadlessPresentCount(), 1);

    eventLog().clear();
    HeadlessQueue(HeadlessInput::StylusDown, 6, 6, HeadlessTime());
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
    HeadlessQueueKeyDown(KeyPress::typed(KeyPress::Down, KeyPress::NoModifier), t);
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
