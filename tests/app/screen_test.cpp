// The screen: the stylus queue (bounce filter, move coalescing), widget
// layers and hit order, and the modal wait.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/fixtures.h"
#include "ui/image_widgets.h"
#include "ui/timed_effects.h"
#include "ui/widget_group.h"

using ::testing::ElementsAre;

namespace {

using ScreenTest = ShellTest;

// Queues a down at each of the given ticks and dispatches them all.
std::vector<std::string> downsAt(ProbeScreen& screen, std::initializer_list<int32_t> ticks)
{
    // Each down is queued with the clock already set to its tick, since the bounce filter measures
    // the gaps between those ticks.
    for (int32_t tick : ticks) {
        HeadlessSetTime(tick);
        screen.queueStylusDown(1, 2);
    }
    // Cleared after queueing, so the result holds only what dispatching logs. On a screen without
    // widgets a handled down gives one entry, which lets callers count accepted downs by the size.
    eventLog().clear();
    screen.dispatchEvents();
    return eventLog();
}

TEST_F(ScreenTest, BounceFilterDropsDownsCloserThan50Ms)
{
    struct Case {
        int32_t gap;
        size_t handled;
    };
    // The limit is exclusive: at 200049 the second down is dropped, at 200050 it is handled. A gap
    // of 0 counts as a bounce too. Each case needs its own screen, or the last accepted time of
    // one case would reach into the next.
    for (const Case& c : {Case{49, 1}, Case{50, 2}, Case{0, 1}, Case{500, 2}}) {
        ProbeScreen screen;
        EXPECT_EQ(downsAt(screen, {200000, 200000 + c.gap}).size(), c.handled) << "gap " << c.gap;
    }
}

TEST_F(ScreenTest, DroppedDownKeepsTheLastAcceptedTime)
{
    // 0, 40 (dropped), 60: measured from 0 the third is accepted; had the
    // dropped one moved the reference, it would be a bounce too.
    ProbeScreen screen;
    EXPECT_EQ(downsAt(screen, {200000, 200040, 200060}).size(), 2u);
    // The accepted third down becomes the new reference, so a following down is measured from
    // 200060.
    EXPECT_EQ(screen.lastStylusTime, 200060);
}

TEST_F(ScreenTest, DownSoonAfterUpIsDroppedButItsMovesAndUpAreHandled)
{
    ProbeScreen screen;
    HeadlessSetTime(200000);
    // An up sets the filter's reference as a down does: the down 30 ms later is a bounce. Only
    // downs are filtered, so handlers must cope with a move and an up whose down they never saw.
    screen.queueStylusUp(5, 5);
    HeadlessSetTime(200030);
    screen.queueStylusDown(6, 6);
    screen.queueStylusMove(7, 7);
    screen.queueStylusUp(8, 8);
    eventLog().clear();
    screen.dispatchEvents();
    EXPECT_THAT(eventLog(), ElementsAre("up 5,5", "move 7,7", "up 8,8"));
}

TEST_F(ScreenTest, TrailingMovesCoalesceButNotAcrossOtherEvents)
{
    ProbeScreen screen;
    screen.queueStylusDown(1, 1);
    screen.queueStylusMove(2, 2);
    screen.queueStylusMove(3, 3);
    screen.queueStylusMove(4, 4);
    screen.queueStylusUp(4, 4);
    screen.queueStylusMove(5, 5);
    screen.queueStylusMove(6, 6);
    // Counted before dispatching: the merging happens as moves are queued, and only into the
    // newest record. Seven calls leave down, move, up, move; the up between them keeps 4,4 and 6,6
    // apart.
    ASSERT_EQ(screen.eventQueue.count(), 4);
    eventLog().clear();
    screen.dispatchEvents();
    EXPECT_THAT(eventLog(), ElementsAre("down 1,1", "move 4,4", "up 4,4", "move 6,6"));
    EXPECT_FALSE(screen.hasEvents());
}

TEST_F(ScreenTest, FreshQueueStorageHoldsDefaultRecordsOfItsTick)
{
    HeadlessSetTime(777);
    RecordList queue;
    // Index 39 is read while the count is still 0: indexing reaches the whole allocated storage,
    // not just the queued records.
    EXPECT_EQ(queue[39].type, EventRecord::None);
    EXPECT_EQ(queue[39].time, 777);
    HeadlessSetTime(888);
    // The 41st append outgrows the first 40 slots and doubles them to 80. Slot 40 then holds the
    // last record appended, while slot 41 is a fresh default one, stamped with the tick of the
    // growth (888) and not that of construction (777).
    for (int32_t i = 0; i < 41; ++i)
        queue.append(EventRecord(EventRecord::Move, i, i, i));
    EXPECT_EQ(queue.capacity(), 80);
    EXPECT_EQ(queue[40].x, 40);
    EXPECT_EQ(queue[41].time, 888);
    queue.dropNewest();
    EXPECT_EQ(queue.count(), 40);
}

TEST_F(ScreenTest, PopEventOnEmptyQueueGivesTypeZeroAtTheCurrentTick)
{
    ProbeScreen screen;
    HeadlessSetTime(123456);
    // Popping an empty queue is allowed and leaves no stale data in the result: a caller tells it
    // from a real event by its type, as the time looks like any other.
    const EventRecord none = screen.popEvent();
    EXPECT_EQ(none.type, EventRecord::None);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.time, 123456);
}

TEST_F(ScreenTest, WidgetsAreKeptByLayerLaterEqualLayersBelow)
{
    ProbeScreen screen;
    // The first pair spells out its type so that the braced ones after it can take the same. The
    // layers come unsorted, with a negative one and two equal ones, so the order drawn can't be
    // mere insertion order.
    for (auto [name, layer] : {std::pair{"a", 5}, {"b", 1}, {"c", 5}, {"d", 3}, {"e", 1000}, {"f", -2}})
        screen.addWidget(new ProbeWidget(name, layer));
    eventLog().clear();
    Surface target(1, 1);
    screen.drawWidgets(target);
    // Lowest layer first; of equal layers the later one is drawn first (below).
    EXPECT_THAT(eventLog(), ElementsAre("draw f", "draw b", "draw d", "draw c", "draw a", "draw e"));
}

TEST_F(ScreenTest, HitTestGoesTopDownAndSkipsInvisibleAndUntappable)
{
    ProbeScreen screen;
    screen.addWidget(new ProbeWidget("low", 1));
    screen.addWidget(new ProbeWidget("hidden", 9, {0, 0, 240, 320}, false, true));
    screen.addWidget(new ProbeWidget("inert", 8, {0, 0, 240, 320}, true, false));
    screen.addWidget(new ProbeWidget("small", 7, {0, 0, 10, 10}));
    screen.addWidget(new ProbeWidget("twin", 7, {0, 0, 10, 10}));

    eventLog().clear();
    Widget* hit = screen.hitTest(5, 5);
    ASSERT_NE(hit, nullptr);
    // Of the two equal layers the earlier one is on top and answers first.
    EXPECT_EQ(static_cast<ProbeWidget*>(hit)->name, "small");
    EXPECT_THAT(eventLog(), ElementsAre("tap small"));

    // The probe logs a tap even when the point misses it, so the log shows who was asked and in
    // which order. At 100,100 both small widgets decline before the lowest layer answers; the
    // hidden and inert ones are never asked.
    eventLog().clear();
    hit = screen.hitTest(100, 100);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(static_cast<ProbeWidget*>(hit)->name, "low");
    EXPECT_THAT(eventLog(), ElementsAre("tap small", "tap twin", "tap low"));

    // Drawing runs the opposite way to the hit test. Being untappable does not keep a widget from
    // being drawn, being invisible does.
    eventLog().clear();
    Surface target(1, 1);
    screen.drawWidgets(target);
    EXPECT_THAT(eventLog(), ElementsAre("draw low", "draw twin", "draw small", "draw inert"));
}

// widgetAt names the widget the hit test would hand on, for every point, but
// plays no press feedback and changes nothing: no Tap runs and no time
// passes, where the hit test of the button waits out its feedback.
TEST_F(ScreenTest, WidgetAtAnswersAsTheHitTestWithoutPressFeedback)
{
    ProbeScreen screen;
    registerScreen(&screen);
    ASSERT_TRUE(pushScreen(screen.id));
    Surface face(20, 20);
    auto* button = new ImageButton(100, 100, 6, &face, 100);
    button->tappable = true;
    screen.addWidget(button);
    auto* group = new WidgetGroup(0, 0);
    screen.addWidget(group);
    auto* small = new ProbeWidget("small", 7, {0, 0, 10, 10});
    screen.addWidget(small);
    // The child is held by the screen as well as by the group, and a hit is expected to name the
    // child itself, not its group.
    group->AddChild(small);
    screen.addWidget(new ProbeWidget("hidden", 9, {0, 0, 240, 320}, false, true));
    screen.addWidget(new ProbeWidget("inert", 8, {0, 0, 240, 320}, true, false));
    auto* low = new ProbeWidget("low", 1, {0, 0, 200, 200});
    screen.addWidget(low);

    struct Case {
        int32_t x, y;
        const Widget* expected;
    };
    // The points in turn: 5,5 lies in both small and low, and layer 7 wins over 1; 110,110 lies on
    // the 20 by 20 face placed at 100,100; 150,150 is left to low; 210,300 is outside low's 200 by
    // 200, and the hidden and inert widgets covering it don't count.
    for (const Case& c : {Case{5, 5, small}, Case{110, 110, button}, Case{150, 150, low}, Case{210, 300, nullptr}}) {
        eventLog().clear();
        const int32_t before = HeadlessTime();
        // Asked before the hit test, because that one logs taps and, on the button, moves the
        // clock, which would spoil the two checks that follow.
        EXPECT_EQ(screen.widgetAt(c.x, c.y), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(HeadlessTime(), before);
        EXPECT_TRUE(eventLog().empty()) << c.x << "," << c.y;
        EXPECT_EQ(screen.hitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
        if (c.expected == button) {
            EXPECT_GE(HeadlessTime() - before, 100);
        }
    }
    // The registry holds a pointer to this local screen, and destroyAllScreens destroys what is
    // registered, so it has to be taken out before the test returns.
    unregisterScreen(&screen);
}

TEST_F(ScreenTest, DownGoesToHandlerThenHitWidgetThenWidgetTapped)
{
    ProbeScreen screen;
    screen.addWidget(new ProbeWidget("button", 1, {10, 10, 20, 20}));
    screen.queueStylusDown(15, 15);
    screen.queueStylusUp(15, 15);
    // The up at 15,15 restarted the 50 ms bounce filter; without this step the second down would
    // be dropped. That down misses the button, so its tap is logged but no widgetTapped follows.
    HeadlessAdvance(100);
    screen.queueStylusDown(100, 100);
    eventLog().clear();
    screen.dispatchEvents();
    EXPECT_THAT(eventLog(),
                ElementsAre("down 15,15", "tap button", "tapped button", "up 15,15", "down 100,100", "tap button"));
}

TEST_F(ScreenTest, RemovingAWidgetReleasesTheScreensReference)
{
    ProbeScreen screen;
    auto* kept = new ProbeWidget("kept", 1);
    // A second reference beside the screen's keeps this widget alive through its removal, while
    // the other one, held by the screen alone, is destroyed at once.
    Ref<ProbeWidget> held(kept);
    auto* dropped = new ProbeWidget("dropped", 1);
    screen.addWidget(kept);
    screen.addWidget(dropped);
    eventLog().clear();
    screen.removeWidget(dropped);
    screen.removeWidget(kept);
    screen.removeWidget(kept); // no longer there: nothing is released twice
    EXPECT_THAT(eventLog(), ElementsAre("destroyed dropped"));
    EXPECT_EQ(kept->refCount(), 1);
}

TEST_F(ScreenTest, DestroyingAScreenReleasesWidgetsAndFinishesEffects)
{
    auto* screen = new ProbeScreen(7);
    auto* widget = new ProbeWidget("w", 1);
    screen->addWidget(widget);
    auto* effect = new MoveEffect(widget, 0, 0, 30, 40, 200);
    screen->addEffect(effect);
    eventLog().clear();
    // The effect still has to move its widget when it finishes, so the widget must outlive it. No
    // "effect finished" is logged here, unlike when a draw steps an effect to its end.
    delete screen;
    // The effect's finish moved the widget before the last reference went.
    EXPECT_THAT(eventLog(), ElementsAre("~screen 7", "destroyed w"));
}

TEST_F(ScreenTest, FinishedScreenDrawsNothing)
{
    ProbeScreen screen;
    screen.addWidget(new ProbeWidget("w", 1));
    screen.queueStylusDown(1, 1);
    screen.finished = true;
    eventLog().clear();
    Surface target(1, 1);
    // The finished check comes before painting and dispatching, so the queued down is neither
    // handled nor discarded.
    screen.draw(target);
    EXPECT_TRUE(eventLog().empty());
    EXPECT_TRUE(screen.hasEvents());
}

TEST_F(ScreenTest, DrawPaintsThenStepsEffectsThenDispatchesThenDrawsWidgets)
{
    ProbeScreen screen;
    screen.addWidget(new ProbeWidget("w", 1, {0, 0, 1, 1}));
    auto* effect = new MoveEffect(new ProbeWidget("moved", 0, {0, 0, 0, 0}, false, false), 0, 0, 5, 5, 10);
    screen.addEffect(effect);
    // Started 100 ms in the past, the effect has run out by its first step and finishes within
    // this one draw. It held the only reference to its widget, which goes with it. The down is
    // dispatched after that and before the widgets are drawn, so what a handler changes shows in
    // the same frame.
    effect->startAt(HeadlessTime() - 100);
    screen.queueStylusDown(50, 50);
    eventLog().clear();
    Surface target(1, 1);
    screen.draw(target);
    EXPECT_THAT(eventLog(),
                ElementsAre("paint", "effect finished", "destroyed moved", "down 50,50", "tap w", "draw w"));
}

// Modal waits.

TEST_F(ScreenTest, BlockingWaitEmptiesTheQueueWhenATapArrived)
{
    ProbeScreen screen;
    // Injected input goes to the current screen, so this one must be registered and pushed; tests
    // that queue on the screen directly can do without.
    registerScreen(&screen);
    ASSERT_TRUE(pushScreen(screen.id));
    const int32_t start = HeadlessTime();
    // A move with no down before it: injected past the input core.
    HeadlessInject(HeadlessInput::StylusMove, 3, 3, start + 20);
    HeadlessQueueTap(4, 4, start + 40);
    screen.modalWait(200);
    // The tap takes the whole queue with it, including the move that came 20 ms before it.
    EXPECT_FALSE(screen.hasEvents());
    EXPECT_FALSE(screen.inputBlocked);
    EXPECT_GE(HeadlessTime() - start, 200);
    unregisterScreen(&screen);
}

TEST_F(ScreenTest, BlockingWaitWithoutTapLeavesMovesAndUpsQueued)
{
    ProbeScreen screen;
    registerScreen(&screen);
    ASSERT_TRUE(pushScreen(screen.id));
    const int32_t start = HeadlessTime();
    // A move and an up with no down before them: injected past the input core.
    HeadlessInject(HeadlessInput::StylusMove, 3, 3, start + 20);
    HeadlessInject(HeadlessInput::StylusUp, 3, 3, start + 40);
    // Neither event is a down, so the wait is not cut short and nothing is dropped: both records
    // stay for the next dispatch.
    screen.modalWait(100, {.stopOnTap = true});
    EXPECT_EQ(screen.eventQueue.count(), 2);
    unregisterScreen(&screen);
}

TEST_F(ScreenTest, WaitOfZeroOnlyStepsOnceAndEmptiesOnTap)
{
    struct Case {
        bool acceptInput;
        int32_t expectedQueued; // after the wait
        bool handled;           // whether the handlers saw the events
    };
    // The queue ends up empty either way, but for different reasons: without acceptInput the down
    // and move are thrown away unseen, with it the handlers get them. Only the log tells the two
    // apart.
    for (const Case& c : {Case{false, 0, false}, Case{true, 0, true}}) {
        ProbeScreen screen;
        screen.queueStylusDown(9, 9);
        screen.queueStylusMove(9, 10);
        eventLog().clear();
        const int32_t before = HeadlessTime();
        const int32_t presents = HeadlessPresentCount();
        screen.modalWait(0, {.acceptInput = c.acceptInput});
        EXPECT_EQ(HeadlessTime(), before);
        EXPECT_EQ(HeadlessPresentCount(), presents);
        EXPECT_EQ(screen.eventQueue.count(), c.expectedQueued);
        EXPECT_EQ(!eventLog().empty(), c.handled) << "accept input " << c.acceptInput;
        EXPECT_FALSE(screen.inputBlocked);
    }
}

TEST_F(ScreenTest, AcceptingWaitHandsEarlierEventsToTheHandlersFirstAndStopsOnTap)
{
    ProbeScreen screen;
    registerScreen(&screen);
    ASSERT_TRUE(pushScreen(screen.id));
    screen.queueStylusDown(1, 1);
    const int32_t start = HeadlessTime();
    HeadlessQueue(HeadlessInput::StylusDown, 2, 2, start + 100);
    eventLog().clear();
    // The down at 1,1 was queued before the wait and is dispatched at its start, so it does not
    // count as the tap that stops it.
    screen.modalWait(10000, {.stopOnTap = true, .acceptInput = true});
    EXPECT_THAT(eventLog(), ElementsAre("down 1,1"));
    // The wait ended at the tap, long before its time, and left it queued.
    EXPECT_LT(HeadlessTime() - start, 200);
    EXPECT_TRUE(screen.hasQueuedTap());
    unregisterScreen(&screen);
}

TEST_F(ScreenTest, WaitPresentsAndRedrawsWidgetsWithoutPaint)
{
    ProbeScreen screen;
    screen.addWidget(new ProbeWidget("w", 1));
    eventLog().clear();
    const int32_t presents = HeadlessPresentCount();
    // One present per 16 ms frame makes 3 in 48 ms, each with the widgets redrawn.
    screen.modalWait(48, {.acceptInput = true});
    EXPECT_EQ(HeadlessPresentCount() - presents, 3);
    EXPECT_THAT(eventLog(), ElementsAre("draw w", "draw w", "draw w"));
}

TEST_F(ScreenTest, ButtonsWaitForTheWaitToEndAndNestedWaitsRestoreBlocking)
{
    auto* screen = makeScreen(3);
    ASSERT_TRUE(pushScreen(3));
    std::vector<bool> blockedSeen;
    // Runs from within dispatching and nests two waits, one accepting input and one blocking it.
    // Each must put inputBlocked back as it found it, or the screen would stay deaf after the
    // handler returns.
    screen->onButton = [&](int32_t) {
        blockedSeen.push_back(screen->inputBlocked);
        screen->modalWait(50, {.acceptInput = true});
        blockedSeen.push_back(screen->inputBlocked);
        screen->modalWait(50);
        blockedSeen.push_back(screen->inputBlocked);
    };
    // Due 30 ms into the 300 ms wait, so both the press and its release fall inside it.
    HeadlessQueueKey(0x28, HeadlessTime() + 30);
    screen->modalWait(300);
    // The button came during the wait and waits its turn, with its up; a tap
    // would have gone with the wait, a key stays.
    EXPECT_TRUE(blockedSeen.empty());
    EXPECT_TRUE(logFrom("button").empty());
    EXPECT_FALSE(screen->inputBlocked);
    screen->dispatchEvents();
    EXPECT_THAT(blockedSeen, ElementsAre(false, false, false));
    EXPECT_FALSE(screen->inputBlocked);
    EXPECT_THAT(logFrom("button"), ElementsAre("button down 40", "button up 40"));
}

TEST_F(ScreenTest, WaitOnAFinishedScreenReturnsAtOnce)
{
    ProbeScreen screen;
    screen.finished = true;
    const int32_t before = HeadlessTime();
    screen.modalWait(1000);
    EXPECT_EQ(HeadlessTime(), before);

    // Finishing during the wait ends it at the next turn.
    ProbeScreen other;
    registerScreen(&other);
    ASSERT_TRUE(pushScreen(other.id));
    // The terminate request finishes the screen, which is what ends the 5000 ms wait early.
    HeadlessQueue(HeadlessInput::Terminate, 0, 0, HeadlessTime() + 20);
    other.modalWait(5000);
    // Still measured from the first reading, which holds because the wait on the finished screen
    // took no time.
    EXPECT_LT(HeadlessTime() - before, 100);
    unregisterScreen(&other);
}

} // namespace
