// The wide string: construction, the search operations, substrings and
// equality, and that copies never share a buffer.

#include <climits>

#include <gtest/gtest.h>

#include "foundation/wstring.h"

namespace {

// Copies up to the first zero unit, so the tests compare contents and not buffer addresses. It
// needs a non-null pointer, which an empty string also gives.
std::u16string text(const WString& s) { return std::u16string(s.c_str()); }

TEST(WStringTest, ConstructionDecodesUtf8AndAlwaysHasABuffer)
{
    const WString empty;
    ASSERT_NE(empty.c_str(), nullptr);
    EXPECT_EQ(empty.length(), 0);
    EXPECT_EQ(empty.charAt(0), 0);

    const WString narrow("Saving page 3");
    EXPECT_EQ(text(narrow), u"Saving page 3");
    EXPECT_EQ(narrow.length(), 13);
    EXPECT_EQ(text(WString(u"\u00e9t\u00e9")), u"\u00e9t\u00e9");
    // The same four letters and a space arrive here as more bytes than characters, so a
    // byte-by-byte copy would fail where plain ASCII passes.
    EXPECT_EQ(text(WString("\u00e9t\u00e9 \u0436")), u"\u00e9t\u00e9 \u0436"); // a literal is UTF-8
    WString assigned;
    assigned = "\u0141\u00f3d\u017a";
    EXPECT_EQ(text(assigned), u"\u0141\u00f3d\u017a");
}

TEST(WStringTest, FromIntHasNoPaddingAndHandlesTheExtremes)
{
    struct Case {
        int32_t value;
        const char16_t* expected;
    };
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negates the
    // value would overflow on it.
    for (const Case& c : {Case{0, u"0"}, Case{42, u"42"}, Case{-7, u"-7"}, Case{INT32_MAX, u"2147483647"},
                          Case{INT32_MIN, u"-2147483648"}}) {
        EXPECT_EQ(text(WString::fromInt(c.value)), c.expected) << c.value;
        // The old text has 8 units. "0" is shorter and would show leftovers, while "-2147483648"
        // with 11 needs more room.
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
    // The reference names the same object, so an assignment that released its buffer before
    // copying would lose the text.
    WString& same = c;
    c = same; // self-assignment keeps the text
    EXPECT_EQ(text(c), u"abc");
    // Changing the source after both copies were made shows that neither one reads from its
    // buffer.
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
    // The commas are at 1 and 5 and the length is 7. The start index itself is searched, so 1
    // finds 1 and 2 finds 5. Starting at the length is allowed and gives -1.
    for (const Case& c : {Case{u',', 0, 1}, Case{u',', 1, 1}, Case{u',', 2, 5}, Case{u',', 6, -1}, Case{u'a', 0, 0},
                          Case{u'x', 0, -1}, Case{u',', 7, -1}}) {
        EXPECT_EQ(s.findChar(c.unit, c.start), c.found) << char(c.unit) << " from " << c.start;
    }
    // The nearest match in the text wins, not the order of the set: the semicolon is listed first
    // but stands at 3, after the comma at 1.
    EXPECT_EQ(s.findFirstOf(u";,", 0), 1);
    EXPECT_EQ(s.findFirstOf(u";", 0), 3);
    EXPECT_EQ(s.findFirstOf(u";,", 6), -1);
    // At the length only the terminator's position is looked at.
    EXPECT_EQ(s.findFirstOf(u";,", s.length()), -1);
    // An empty set matches nothing, not even the terminator.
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
    // The result is the index where the run ends, not its length: in "ab  c" from 2 the two spaces
    // end at 4, and from the end of "ab" it is 2. "abcab" gives 2 because the run stops at c,
    // though set members follow later.
    for (const Case& c :
         {Case{"   ab", u" ", 0, 3}, Case{"   ", u" ", 0, 3}, Case{"ab  c", u" ", 2, 4}, Case{"ab", u" ", 0, 0},
          Case{"ab", u" ", 2, 2}, Case{"", u" ", 0, 0}, Case{"abcab", u"ab", 0, 2}, Case{"aab", u"", 0, 0}}) {
        EXPECT_EQ(WString(c.text).spanOf(c.set, c.start), c.span) << '"' << c.text << "\" from " << c.start;
    }
}

TEST(WStringTest, SubstringAndLeft)
{
    const WString s("abcdef");
    // A count of 0 means the rest of the text, so 2, 0 gives "cdef" and 2, 3 gives three units. In
    // left, by contrast, 0 gives an empty text. A start equal to the length is valid and gives an
    // empty text too.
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
    // Prefixes are tried both ways round, so a comparison that stops at the end of the shorter
    // text would fail.
    for (const Case& c : {Case{"abc", "abc", true}, Case{"abc", "ABC", false}, Case{"abc", "abcd", false},
                          Case{"abcd", "abc", false}, Case{"", "", true}, Case{"", "a", false}}) {
        EXPECT_EQ(WString(c.a) == WString(c.b), c.equal) << c.a << " / " << c.b;
    }
}

// Each ill-formed sequence gives one U+FFFD per maximal subpart (the
// practice Unicode recommends), and decoding goes on at the byte that broke
// it, so no letter is ever made of a broken one.
TEST(WStringTest, Utf8DecodingTable)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string expected;
    };
    // E2 82 is a valid beginning, so with z after it the two bytes give one U+FFFD. In E0 80 AF
    // the 80 may not follow E0, so all three bytes fail separately and give three. Literals are
    // split before a letter such as b because a hex escape would swallow it as another digit.
    const Case cases[] = {
        {"ASCII", "Ok 1/20", u"Ok 1/20"},
        {"two bytes", "\xC3\xA4\xC5\x82", u"\u00e4\u0142"},
        {"three bytes", "\xE2\x82\xAC", u"\u20ac"},
        {"four bytes: a surrogate pair", "\xF0\x9F\x96\x8D", u"\U0001F58D"},
        {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"lone continuation bytes",
         "a\x80\xBF"
         "b",
         u"a\uFFFD\uFFFDb"},
        {"invalid bytes C0 C1 F5 FF", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong slash, two bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong slash, three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"surrogate D800 encoded", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"surrogate DFFF encoded",
         "\xED\xBF\xBF"
         "x",
         u"\uFFFD\uFFFD\uFFFDx"},
        {"last before the surrogates", "\xED\x9F\xBF", u"\ud7ff"},
        {"truncated at the end", "a\xC3", u"a\uFFFD"},
        {"truncated three bytes, then a letter",
         "\xE2\x82"
         "z",
         u"\uFFFDz"},
        {"truncated four bytes, then a whole one", "\xF0\x9F\x96\xC3\xA9", u"\uFFFD\u00e9"},
        {"lead after a lead", "\xC3\xC3\xA9", u"\uFFFD\u00e9"},
        {"zero bytes are dropped", std::string("a\0b", 3), u"ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(WString::fromUtf8(c.bytes)), c.expected) << c.what;
        // A zero byte ends a C string, so the constructor would see only the part before it. That
        // row is checked through fromUtf8 alone.
        if (c.bytes.find('\0') == std::string::npos) {
            EXPECT_EQ(text(WString(c.bytes.c_str())), c.expected) << c.what << " (constructor)";
            // What was decoded writes back as well-formed UTF-8 of the same text.
            const WString decoded = WString::fromUtf8(c.bytes);
            // The expected text holds for broken input as well: its U+FFFD is written as EF BF BD,
            // which decodes to itself.
            EXPECT_EQ(text(WString::fromUtf8(decoded.toUtf8())), c.expected) << c.what << " (round trip)";
        }
    }
}

TEST(WStringTest, CodePointsPairSurrogatesAndReplaceLoneOnes)
{
    // D83D DD8D is a proper pair and makes U+1F58D. DC00 then D800 are in the wrong order, so each
    // is replaced alone, and the b after D800 must survive.
    const char16_t units[] = {u'a', 0xD83D, 0xDD8D, 0xDC00, 0xD800, u'b', 0};
    const char16_t* cursor = units;
    std::u32string codes;
    // The call moves the cursor itself, by two units for a pair and one otherwise. The code 0 of
    // the terminator ends the loop.
    while (const char32_t code = NextCodePoint(cursor))
        codes += code;
    EXPECT_EQ(codes, U"a\U0001F58D\uFFFD\uFFFDb");
    EXPECT_EQ(NextCodePoint(cursor), 0u); // stays at the terminator
    // Writing UTF-8 follows the same pairing: four bytes for the pair, not three for each half,
    // and EF BF BD for each lone surrogate.
    EXPECT_EQ(WString(units).toUtf8(), "a\xF0\x9F\x96\x8D\xEF\xBF\xBD\xEF\xBF\xBD"
                                       "b");
}

} // namespace
