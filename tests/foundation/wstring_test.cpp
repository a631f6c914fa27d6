// The wide string: construction, the search operations, substrings and
// equality, and that copies never share a buffer.

#include <climits>

#include <gtest/gtest.h>

#include "foundation/wstring.h"

namespace {

std::u16string text(const WString& s) { return std::u16string(s.c_str()); }

TEST(WStringTest, ConstructionGivesOneUnitPerByteAndAlwaysABuffer)
{
    const WString empty;
    ASSERT_NE(empty.c_str(), nullptr);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.charAt(0), 0);

    const WString narrow("Saving page 3");
    EXPECT_EQ(text(narrow), u"Saving page 3");
    EXPECT_EQ(narrow.length(), 13);
    EXPECT_EQ(text(WString(u"\u00e9t\u00e9")), u"\u00e9t\u00e9");
}

TEST(WStringTest, FromIntHasNoPaddingAndHandlesTheExtremes)
{
    struct Case {
        int32_t value;
        const char16_t* expected;
    };
    for (const Case& c : {Case{0, u"0"}, Case{42, u"42"}, Case{-7, u"-7"}, Case{INT32_MAX, u"2147483647"},
                          Case{INT32_MIN, u"-2147483648"}}) {
        EXPECT_EQ(text(WString::fromInt(c.value)), c.expected) << c.value;
        WString assigned("old text");
        assigned.assignInt(c.value);
        EXPECT_EQ(text(assigned), c.expected) << c.value;
    }
}

TEST(WStringTest, CopiesAndAssignmentsOwnTheirBuffers)
{
    WString a("abc");
    WString b(a);
    EXPECT_NE(a.c_str(), b.c_str());
    WString c;
    c = a;
    EXPECT_NE(c.c_str(), a.c_str());
    WString& same = c;
    c = same; // self-assignment keeps the text
    EXPECT_EQ(text(c), u"abc");
    a = "xyz";
    EXPECT_EQ(text(b), u"abc");
    EXPECT_EQ(text(c), u"abc");
    c = u"wide";
    EXPECT_EQ(text(c), u"wide");
}

TEST(WStringTest, SearchesFromTheStartIndex)
{
    const WString s("a,b;c,d");
    struct Case {
        char16_t unit;
        int32_t start;
        int32_t found;
    };
    for (const Case& c : {Case{u',', 0, 1}, Case{u',', 1, 1}, Case{u',', 2, 5}, Case{u',', 6, -1}, Case{u'a', 0, 0},
                          Case{u'x', 0, -1}, Case{u',', 7, -1}}) {
        EXPECT_EQ(s.findChar(c.unit, c.start), c.found) << char(c.unit) << " from " << c.start;
    }
    EXPECT_EQ(s.findFirstOf(u";,", 0), 1);
    EXPECT_EQ(s.findFirstOf(u";", 0), 3);
    EXPECT_EQ(s.findFirstOf(u";,", 6), -1);
    // At the length only the terminator's position is looked at.
    EXPECT_EQ(s.findFirstOf(u";,", s.length()), -1);
    EXPECT_EQ(s.findFirstOf(u"", 0), -1);
    EXPECT_EQ(WString().findChar(u'a', 0), -1);
}

TEST(WStringTest, SpanOfCountsTheRunOfSetMembersFromTheStart)
{
    struct Case {
        const char* text;
        const char16_t* set;
        int32_t start;
        int32_t span;
    };
    for (const Case& c :
         {Case{"   ab", u" ", 0, 3}, Case{"   ", u" ", 0, 3}, Case{"ab  c", u" ", 2, 4}, Case{"ab", u" ", 0, 0},
          Case{"ab", u" ", 2, 2}, Case{"", u" ", 0, 0}, Case{"abcab", u"ab", 0, 2}, Case{"aab", u"", 0, 0}}) {
        EXPECT_EQ(WString(c.text).spanOf(c.set, c.start), c.span) << '"' << c.text << "\" from " << c.start;
    }
}

TEST(WStringTest, SubstringAndLeft)
{
    const WString s("abcdef");
    EXPECT_EQ(text(s.substring(2, 0)), u"cdef");
    EXPECT_EQ(text(s.substring(2, 3)), u"cde");
    EXPECT_EQ(text(s.substring(0, 6)), u"abcdef");
    EXPECT_EQ(text(s.substring(6, 0)), u"");
    EXPECT_EQ(text(WString("abc").left(0)), u"");
    EXPECT_EQ(text(WString("abc").left(2)), u"ab");
    EXPECT_EQ(text(WString("abc").left(3)), u"abc");
}

TEST(WStringTest, ConcatenationAndOrdinalEquality)
{
    EXPECT_EQ(text(WString("ab") + WString("cd")), u"abcd");
    EXPECT_EQ(text(WString() + WString("x")), u"x");
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    for (const Case& c : {Case{"abc", "abc", true}, Case{"abc", "ABC", false}, Case{"abc", "abcd", false},
                          Case{"abcd", "abc", false}, Case{"", "", true}, Case{"", "a", false}}) {
        EXPECT_EQ(WString(c.a) == WString(c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(WStringTest, Utf8RoundTripKeepsSurrogatePairsAndReplacesBrokenBytes)
{
    const std::string source = "Gr\xC3\xBC\xC3\x9F"
                               "e \xF0\x9F\x96\x8D"; // German word, a crayon emoji
    const WString wide = WString::fromUtf8(source);
    EXPECT_EQ(wide.length(), 8); // the emoji takes two code units
    EXPECT_EQ(wide.toUtf8(), source);
    EXPECT_EQ(text(WString::fromUtf8("a\xFF"
                                     "b")),
              u"a\uFFFDb");
    EXPECT_EQ(text(WString::fromUtf8("a\xC3")), u"a\uFFFD");
}

} // namespace
