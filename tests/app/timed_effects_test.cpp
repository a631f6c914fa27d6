// Timed effects: the move's interpolation and end, the sweep's timing, and
// the pulse's sawtooth.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/app/fixtures.h"
#include "ui/timed_effects.h"

using ::testing::ElementsAre;

namespace {

using EffectTest = ShellTest;

struct Intensity : IntensityTarget {
    void SetIntensity(int32_t v) override { value = v; }
    int32_t value = 0;
};

TEST_F(EffectTest, MoveStepsHalfWayEndsExactlyAndIsSweptAfterItsDuration)
{
    ProbeScreen screen;
    auto* widget = new ProbeWidget("w", 1);
    screen.addWidget(widget);
    const int32_t t = 500000;
    HeadlessSetTime(t);
    MoveEffect* effect = screen.animateWidget(widget, 10, 20, 110, 60, 200, 0);
    ASSERT_EQ(effect->startTime, t);

    struct Step {
        int32_t at;
        int32_t x, y;
        int32_t effectsLeft;
    };
    // At t itself the start is not strictly past: nothing moves.
    for (const Step& s : {Step{0, 0, 0, 1}, Step{100, 60, 40, 1}, Step{200, 110, 60, 1}, Step{201, 110, 60, 0}}) {
        HeadlessSetTime(t + s.at);
        eventLog().clear();
        screen.stepEffects();
        EXPECT_EQ(widget->x, s.x) << "at +" << s.at;
        EXPECT_EQ(widget->y, s.y) << "at +" << s.at;
        EXPECT_EQ(screen.effects.count(), s.effectsLeft) << "at +" << s.at;
    }
    EXPECT_THAT(eventLog(), ElementsAre("effect finished"));
}

TEST_F(EffectTest, MoveUpwardsTruncatesTowardsZero)
{
    // (0, 100) to (0, 60): -40 * 50 / 200 = -10; -40 * 7 / 200 = -1.4 -> -1.
    auto* widget = new ProbeWidget("w", 1);
    Ref<ProbeWidget> hold(widget);
    Ref<MoveEffect> effect(new MoveEffect(widget, 0, 100, 0, 60, 200));
    effect->startAt(1000);
    for (auto [elapsed, y] : {std::pair{50, 90}, {7, 99}, {199, 61}, {200, 60}}) {
        effect->step(1000 + elapsed);
        EXPECT_EQ(widget->y, y) << "elapsed " << elapsed;
        EXPECT_FALSE(effect->finished);
    }
}

TEST_F(EffectTest, DelayedMoveLeavesItsWidgetAloneUntilItsStart)
{
    ProbeScreen screen;
    auto* widget = new ProbeWidget("w", 1, {7, 8, 9, 9});
    screen.addWidget(widget);
    const int32_t t = HeadlessTime();
    screen.animateWidget(widget, 0, 0, 100, 0, 200, 300);
    for (int32_t at : {0, 150, 300}) {
        HeadlessSetTime(t + at);
        screen.stepEffects();
        EXPECT_EQ(widget->x, 7) << "at +" << at;
    }
    HeadlessSetTime(t + 400);
    screen.stepEffects();
    EXPECT_EQ(widget->x, 50);
}

TEST_F(EffectTest, UnstartedEffectIsNeverStepped)
{
    ProbeScreen screen;
    auto* widget = new ProbeWidget("w", 1, {7, 8, 9, 9});
    screen.addWidget(widget);
    screen.addEffect(new MoveEffect(widget, 0, 0, 100, 0, 10));
    HeadlessAdvance(100000);
    screen.stepEffects();
    EXPECT_EQ(widget->x, 7);
    EXPECT_EQ(screen.effects.count(), 1);
}

TEST_F(EffectTest, FinishIsIdempotentAndRestartClearsIt)
{
    auto* widget = new ProbeWidget("w", 1);
    Ref<ProbeWidget> hold(widget);
    Ref<MoveEffect> effect(new MoveEffect(widget, 0, 0, 30, 40, 200));
    effect->finish();
    widget->SetPosition(1, 1);
    effect->finish();
    EXPECT_EQ(widget->x, 30);
    EXPECT_EQ(widget->y, 40);
    effect->startAt(5);
    EXPECT_FALSE(effect->finished);
    EXPECT_EQ(effect->startTime, 5);
}

TEST_F(EffectTest, ZeroDurationMoveFinishesInsteadOfDividing)
{
    auto* widget = new ProbeWidget("w", 1);
    Ref<ProbeWidget> hold(widget);
    Ref<MoveEffect> effect(new MoveEffect(widget, 0, 0, 30, 40, 0));
    effect->startAt(100);
    effect->applyStart();
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(widget->x, 30);
}

TEST_F(EffectTest, ReleasingAFinishedMoveDestroysAWidgetNoOneElseHolds)
{
    ProbeScreen screen;
    auto* widget = new ProbeWidget("orphan", 1);
    HeadlessSetTime(1000);
    screen.animateWidget(widget, 0, 0, 1, 1, 10, 0);
    eventLog().clear();
    HeadlessSetTime(2000);
    screen.stepEffects();
    EXPECT_THAT(eventLog(), ElementsAre("effect finished", "destroyed orphan"));
}

TEST_F(EffectTest, PulseIsASawtoothLockedToTheTickCount)
{
    Intensity target;
    Ref<PulseEffect> pulse(new PulseEffect(&target));
    pulse->startAt(12345); // the start time does not matter
    for (auto [now, value] : {std::pair{0, 255}, {3, 254}, {5, 254}, {762, 1}, {764, 1}, {765, 255}, {1530, 255}}) {
        pulse->step(now);
        EXPECT_EQ(target.value, value) << "at " << now;
    }
    EXPECT_FALSE(pulse->finished);
    pulse->finish();
    EXPECT_TRUE(pulse->finished);
}

TEST_F(EffectTest, EffectRemovedByItsOwnerIsNotSweptTwice)
{
    // The caret's way: own reference, add, start; later finish, remove, release.
    ProbeScreen screen;
    Intensity target;
    auto* pulse = new PulseEffect(&target);
    pulse->addRef();
    screen.addEffect(pulse);
    EXPECT_EQ(pulse->refCount(), 2);
    pulse->startNow();
    HeadlessAdvance(30);
    screen.stepEffects();
    EXPECT_EQ(target.value, 255 - (HeadlessTime() / 3) % 255);
    pulse->finish();
    screen.removeEffect(pulse);
    EXPECT_EQ(pulse->refCount(), 1);
    pulse->release();
    screen.stepEffects();
    EXPECT_EQ(screen.effects.count(), 0);
}

} // namespace
