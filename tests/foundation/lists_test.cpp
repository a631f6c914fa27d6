// The growable lists: linear growth by 40, order under insertion and
// removal, value removal, pair lookup, and the strings a StringList keeps.

#include <gtest/gtest.h>

#include "foundation/lists.h"

namespace {

TEST(ListsTest, GrowsBy40AtThe41stAnd81stElementKeepingOrder)
{
    PtrList<int> list;
    // Sized once and not resized, so the addresses kept in the list stay valid.
    std::vector<int> values(121);
    EXPECT_EQ(list.capacity(), 40);
    EXPECT_EQ(list.growStep(), 40);
    struct Step {
        int32_t count;
        int32_t capacity;
    };
    int32_t appended = 0;
    // The counts sit on both sides of each limit: 40 still fits in 40, while 41 needs 80. The
    // number appended carries over, so one list grows through all the steps.
    for (const Step& s : {Step{40, 40}, Step{41, 80}, Step{80, 80}, Step{81, 120}, Step{121, 160}}) {
        for (; appended < s.count; ++appended)
            list.append(&values[static_cast<size_t>(appended)]);
        EXPECT_EQ(list.count(), s.count);
        EXPECT_EQ(list.capacity(), s.capacity) << "after " << s.count;
        // Growth may move the storage, so all earlier elements are checked again after each step.
        for (int32_t i = 0; i < list.count(); ++i)
            ASSERT_EQ(list[i], &values[static_cast<size_t>(i)]) << "index " << i << " after " << s.count;
    }
}

TEST(ListsTest, InsertAtShiftsOnlyWhatFollows)
{
    int a = 0, b = 0, c = 0, d = 0;
    PtrList<int> list;
    list.append(&a);
    list.append(&b);
    list.insertAt(list.count(), &c); // at count: appends
    list.insertAt(0, &d);            // at 0: everything moves up
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list[0], &d);
    EXPECT_EQ(list[1], &a);
    EXPECT_EQ(list[2], &b);
    EXPECT_EQ(list[3], &c);
    // The list is d, a, b, c here. Taking out index 1 leaves d, b, c, and removing the first then
    // leaves b, c.
    list.removeAt(1);
    EXPECT_EQ(list[1], &b);
    list.removeFirst();
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list.count(), 2);
}

TEST(ListsTest, InsertingIntoAFullListGrowsIt)
{
    std::vector<int> values(41);
    PtrList<int> list;
    for (int i = 0; i < 40; ++i)
        list.append(&values[static_cast<size_t>(i)]);
    // Count equals capacity at 40, so this one call has to grow the list and shift every element.
    // The old last one moves from index 39 to 40.
    list.insertAt(0, &values[40]);
    EXPECT_EQ(list.capacity(), 80);
    EXPECT_EQ(list[0], &values[40]);
    EXPECT_EQ(list[40], &values[39]);
}

TEST(ListsTest, RemoveValueTakesOnlyTheFirstOccurrence)
{
    int a = 0, b = 0, absent = 0;
    PtrList<int> list;
    list.append(&a);
    list.append(&b);
    list.append(&a);
    // The list holds a, b, a and must become b, a. All three integers are 0, so only a comparison
    // of addresses, not of values, can pass here and for the absent one below.
    EXPECT_TRUE(list.removeValue(&a));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &a);
    EXPECT_FALSE(list.removeValue(&absent));
    EXPECT_EQ(list.count(), 2);
}

TEST(ListsTest, PairListFindsTheFirstPairWithTheKey)
{
    int first = 0, second = 0;
    PairList<int> pairs;
    EXPECT_EQ(pairs.find(3), nullptr);
    pairs.append({3, &first});
    pairs.append({3, &second});
    // A pair with a null pointer is a legal entry. The search for 4 has to pass it and still end
    // with null.
    pairs.append({0, nullptr});
    EXPECT_EQ(pairs.find(3), &first);
    EXPECT_EQ(pairs.find(4), nullptr);
}

TEST(ListsTest, StringListKeepsItsTextsThroughGrowthAndReusesSlotsAfterClear)
{
    StringList strings;
    for (int32_t i = 0; i < 45; ++i)
        strings.append(WString::fromInt(i));
    EXPECT_EQ(strings.capacity(), 80);
    for (int32_t i = 0; i < 45; ++i)
        ASSERT_TRUE(strings[i] == WString::fromInt(i)) << i;
    // Fresh storage beyond count holds empty strings.
    EXPECT_TRUE(strings[79].empty());

    // Clearing resets the count but keeps the capacity and the old texts. Slots past the count can
    // therefore show stale strings, and only the count tells what belongs to the list.
    strings.clear();
    EXPECT_EQ(strings.count(), 0);
    EXPECT_EQ(strings.capacity(), 80);
    strings.append(WString("new"));
    EXPECT_TRUE(strings[0] == WString("new"));
    EXPECT_TRUE(strings[1] == WString("1")); // untouched until overwritten
}

} // namespace
