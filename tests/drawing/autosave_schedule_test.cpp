// The autosave schedule on its own, by the tick count: when a changed page
// becomes due, and what starts it over.

#include <gtest/gtest.h>

#include "document/autosave_schedule.h"

namespace {

constexpr int32_t kStart = 100000;

// One page: what happened to it and whether it is due at each of the ticks.
struct Case {
    const char* name;
    void (*events)(AutosaveSchedule&);
    int32_t notDueAt; // 0: due from the first tick on
    int32_t dueAt;
};

const Case kCases[] = {
    {"a stroke ended: due 2 s after its end",
     [](AutosaveSchedule& s) {
         s.changed(0, kStart);
         s.changed(0, kStart + 400);
         s.settled(0, kStart + 500);
     },
     kStart + 2499, kStart + 2500},
    {"a stroke still on: due 5 s after its first change",
     [](AutosaveSchedule& s) {
         for (int32_t t = 0; t <= 6000; t += 50)
             s.changed(0, kStart + t);
     },
     kStart + 4999, kStart + 5000},
    {"drawing again after a pause: the quiet time starts over",
     [](AutosaveSchedule& s) {
         s.changed(0, kStart);
         s.settled(0, kStart);
         s.changed(0, kStart + 1500);
         s.settled(0, kStart + 1600);
     },
     kStart + 3599, kStart + 3600},
    {"strokes with short pauses: due 5 s after the first",
     [](AutosaveSchedule& s) {
         for (int32_t t = 0; t < 6000; t += 1000) {
             s.changed(0, kStart + t);
             s.settled(0, kStart + t + 100);
         }
     },
     kStart + 4999, kStart + 5000},
    {"a second stylus up does not put the write off",
     [](AutosaveSchedule& s) {
         s.changed(0, kStart);
         s.settled(0, kStart + 100);
         s.settled(0, kStart + 1900);
     },
     kStart + 2099, kStart + 2100},
    {"the page turned: due at once",
     [](AutosaveSchedule& s) {
         s.changed(0, kStart);
         s.left(0);
     },
     0, kStart},
    {"suspended: due at once",
     [](AutosaveSchedule& s) {
         s.changed(0, kStart);
         s.suspended();
     },
     0, kStart},
};

TEST(AutosaveScheduleTest, AChangedPageIsDueAtTheRightTick)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        AutosaveSchedule schedule(2);
        c.events(schedule);
        if (c.notDueAt != 0) {
            EXPECT_FALSE(schedule.due(0, c.notDueAt));
            // What the loop sleeps for: exactly until the first due tick.
            EXPECT_EQ(schedule.dueIn(0, c.notDueAt), c.dueAt - c.notDueAt);
        }
        EXPECT_TRUE(schedule.due(0, c.dueAt));
        EXPECT_EQ(schedule.dueIn(0, c.dueAt), 0);
        EXPECT_FALSE(schedule.due(1, c.dueAt)) << "the other page changed not";
        EXPECT_EQ(schedule.dueIn(1, c.dueAt), -1) << "the other page changed not";
    }
}

TEST(AutosaveScheduleTest, UnchangedPagesAreNeverDue)
{
    AutosaveSchedule schedule(3);
    schedule.settled(0, kStart);
    schedule.left(1);
    schedule.suspended();
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(schedule.due(slot, kStart + 60000)) << slot;
        EXPECT_EQ(schedule.dueIn(slot, kStart + 60000), -1) << slot;
    }
}

TEST(AutosaveScheduleTest, AHandOverStartsThePageOver)
{
    AutosaveSchedule schedule(1);
    schedule.changed(0, kStart);
    schedule.left(0);
    schedule.handedOver(0);
    EXPECT_FALSE(schedule.due(0, kStart + 60000));
    // A later change is timed from itself, not from the first one.
    schedule.changed(0, kStart + 10000);
    EXPECT_FALSE(schedule.due(0, kStart + 14999));
    EXPECT_TRUE(schedule.due(0, kStart + 15000));
}

// A failed write is not tried at every frame: the page waits for the next
// change, page turn or suspension.
TEST(AutosaveScheduleTest, AFailedWriteWaitsForTheNextTrigger)
{
    struct Retry {
        const char* name;
        void (*trigger)(AutosaveSchedule&, int32_t now);
        int32_t dueAfter;
    };
    const Retry retries[] = {
        {"a new stroke",
         [](AutosaveSchedule& s, int32_t now) {
             s.changed(0, now);
             s.settled(0, now);
         },
         AutosaveSchedule::kQuietMs},
        {"a page turn", [](AutosaveSchedule& s, int32_t) { s.left(0); }, 0},
        {"a suspension", [](AutosaveSchedule& s, int32_t) { s.suspended(); }, 0},
    };
    for (const Retry& r : retries) {
        SCOPED_TRACE(r.name);
        AutosaveSchedule schedule(1);
        schedule.changed(0, kStart);
        schedule.settled(0, kStart);
        schedule.handedOver(0);
        schedule.failed(0);
        schedule.settled(0, kStart + 3000);
        EXPECT_FALSE(schedule.due(0, kStart + 60000));
        const int32_t now = kStart + 60000;
        r.trigger(schedule, now);
        if (r.dueAfter > 0) {
            EXPECT_FALSE(schedule.due(0, now + r.dueAfter - 1));
        }
        EXPECT_TRUE(schedule.due(0, now + r.dueAfter));
    }
}

} // namespace
