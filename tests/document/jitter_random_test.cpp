// The strokes' random source gives the numbers of the GNU C library's rand:
// the pixels a seed drew before it was our own stay the same, and every
// backend draws them.

#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "document/jitter_random.h"

namespace {

// The first numbers of rand() in a program that never calls srand: known on
// every platform, also where the C library is another one.
TEST(JitterRandomTest, StartsAsTheLibrarysRandWithoutASeed)
{
    const int expected[] = {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335};
    JitterRandom random;
    for (const int value : expected)
        EXPECT_EQ(random.next(), value);
}

#ifdef __GLIBC__
// Seeds of every kind: 0 (which the library takes as 1), small ones, the
// tick counts of a start, and those above 2^31, whose first word is negative.
TEST(JitterRandomTest, GivesTheLibrarysSequenceForEverySeed)
{
    const uint32_t seeds[] = {0, 1, 2, 5, 16, 1000, 123456789, 0x7FFFFFFF, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu};
    for (const uint32_t seed : seeds) {
        std::srand(seed);
        JitterRandom random(seed);
        for (int32_t i = 0; i < 5000; ++i) {
            const int expected = std::rand();
            const int got = random.next();
            if (got != expected) {
                ADD_FAILURE() << "seed " << seed << ", number " << i << ": " << got << ", rand " << expected;
                break;
            }
        }
    }
}
#endif

// A new seed starts the sequence again, whatever was drawn before.
TEST(JitterRandomTest, ASeedStartsTheSequenceAgain)
{
    JitterRandom random(77);
    const int first = random.next();
    const int second = random.next();
    for (int32_t i = 0; i < 100; ++i)
        random.next();
    random.seed(77);
    EXPECT_EQ(random.next(), first);
    EXPECT_EQ(random.next(), second);
}

} // namespace
