// The waits that wrong parent-lock codes earn, and what a restart keeps.

#include "drawing/code_attempts.h"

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

} // namespace
