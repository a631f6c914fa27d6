// The waits that wrong parent-lock codes earn, and what a restart keeps.

#include "document/code_attempts.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(CodeAttempts, WaitsGrowFromTheThirdWrongCodeAndARightOneForgives)
{
    CodeAttempts attempts;
    const int64_t t = 1'700'000'000;
    // The wait each wrong code in a row earns, entered once the last one ran out.
    const int64_t waits[] = {0, 0, 30, 60, 120, 240, 480, 900, 900, 900};
    int64_t now = t;
    for (const int64_t wait : waits) {
        ASSERT_FALSE(attempts.refusing(now));
        attempts.wrongCode(now);
        EXPECT_EQ(attempts.secondsLeft(now), wait) << attempts.wrongCodes();
        EXPECT_EQ(attempts.refusing(now + wait - 1), wait > 0);
        EXPECT_FALSE(attempts.refusing(now + wait));
        now += wait;
    }
    attempts.rightCode();
    EXPECT_EQ(attempts.wrongCodes(), 0);
    attempts.wrongCode(now);
    attempts.wrongCode(now);
    EXPECT_FALSE(attempts.refusing(now));
}

TEST(CodeAttempts, ARestoredWaitIsNeverLongerThanTheLongestFromNow)
{
    const int64_t now = 1'700'000'000;
    struct Case {
        int64_t stored;
        int64_t left;
    };
    const Case cases[] = {
        {0, 0},
        {now - 5, 0},
        {now + 100, 100},
        {now + CodeAttempts::kLongestWait, CodeAttempts::kLongestWait},
        {now + 365 * 24 * 3600, CodeAttempts::kLongestWait}, // the clock was turned back
    };
    for (const Case& c : cases) {
        CodeAttempts attempts;
        attempts.restore(4, c.stored, now);
        EXPECT_EQ(attempts.secondsLeft(now), c.left) << c.stored - now;
        EXPECT_EQ(attempts.wrongCodes(), 4);
    }
    CodeAttempts attempts;
    attempts.restore(-3, 0, now);
    EXPECT_EQ(attempts.wrongCodes(), 0);
}

// The clock moves as the test says while the program runs: turned back, the
// wait left stays what it was and never exceeds the longest wait; a wait
// that had run out does not come back.
TEST(CodeAttempts, AClockTurnedBackWhileRunningNeverLengthensTheWait)
{
    const int64_t t = 1'700'000'000;
    const int64_t day = 24 * 3600;
    struct Step {
        int64_t now;
        int64_t left;
    };
    struct Case {
        const char* what;
        int32_t wrongCodes; // entered at t
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"back a day while waiting", 3, {{t + 10, 20}, {t + 10 - day, 20}, {t + 15 - day, 15}, {t + 30 - day, 0}}},
        {"back a day before the first reading", 3, {{t - day, 30}, {t - day + 30, 0}}},
        {"the longest wait, back a year twice",
         9,
         {{t + 100, 800}, {t - 365 * day, 800}, {t - 730 * day, 800}, {t - 730 * day + 800, 0}}},
        {"back after the wait ran out", 3, {{t + 40, 0}, {t + 40 - day, 0}, {t - 10, 0}}},
        {"back by a second at a time", 4, {{t - 1, 60}, {t - 2, 60}, {t - 3, 60}, {t + 57, 0}}},
        {"forward, then back", 3, {{t + day, 0}, {t, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodeAttempts attempts;
        attempts.restore(0, 0, t - 5);
        for (int32_t i = 0; i < c.wrongCodes; ++i)
            attempts.wrongCode(t);
        for (const Step& step : c.steps) {
            EXPECT_EQ(attempts.secondsLeft(step.now), step.left) << step.now - t;
            EXPECT_LE(attempts.secondsLeft(step.now), CodeAttempts::kLongestWait);
        }
    }

    // A restored wait follows the clock the same way.
    CodeAttempts restored;
    restored.restore(5, t + 100, t);
    EXPECT_EQ(restored.secondsLeft(t - day), 100);
    EXPECT_EQ(restored.waitUntil(), t - day + 100);
}

} // namespace
