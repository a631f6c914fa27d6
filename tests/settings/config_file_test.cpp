#include "platform/config_file.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct LineCase {
    const char* line;
    bool accepted;
    bool isText = false;
    int32_t number = 0;
    const char* text = "";
};

// One line of a [General] group and what the parser makes of it.
const LineCase lineCases[] = {
    {"page=3", true, false, 3},
    {"  page \t=  3  ", true, false, 3},
    {"page=-1", true, false, -1},
    {"page=0003", true, false, 3},
    {"page=2147483647", true, false, INT32_MAX},
    {"page=-2147483648", true, false, INT32_MIN},
    {"page=4294967295", true, false, -1}, // an unsigned 32-bit word
    {"page=4294967296", false},
    {"page=-2147483649", false},
    {"page=99999999999999999999", false},
    {"page=3x", false},
    {"page=0x10", false},
    {"page=+3", false},
    {"page=", false},
    {"page", false},
    {"=3", false},
    {"pa ge=3", false},
    {"pägé=3", false},
    {"pass=\"\"", true, true, 0, ""},
    {"pass=\"a b=c;#[x]\"", true, true, 0, "a b=c;#[x]"},
    {"pass=\"q\\\"\\\\\\n\\r\\t\"", true, true, 0, "q\"\\\n\r\t"},
    {"pass=\"\\x41\\xff\"", true, true, 0, "A\xff"},
    {"pass=\"1234\"  ", true, true, 0, "1234"},
    {"pass=\"abc", false},
    {"pass=\"abc\" x", false},
    {"pass=\"abc\\\"", false},
    {"pass=\"\\q\"", false},
    {"pass=\"\\x4\"", false},
    {"pass=\"\\x00\"", false},
    {"pass=abc", false},
};

TEST(ConfigFileTest, ParsesOrSkipsEachKindOfLine)
{
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(c.line);
        const ConfigFile file = ConfigFile::parse(std::string("[General]\n") + c.line + "\nother=7\n");
        ASSERT_NE(file.find("other"), nullptr); // the rest of the file still counts
        const std::string name = std::string(c.line).find("pass") != std::string::npos ? "pass" : "page";
        const ConfigFile::Value* value = file.find(name);
        ASSERT_EQ(value != nullptr, c.accepted);
        if (!value)
            continue;
        EXPECT_EQ(value->isText, c.isText);
        if (c.isText)
            EXPECT_EQ(value->text, c.text);
        else
            EXPECT_EQ(value->number, c.number);
    }
}

TEST(ConfigFileTest, GroupsDuplicatesAndLineEnds)
{
    const ConfigFile file = ConfigFile::parse("first=1\r\n"
                                              "; a comment\n"
                                              "# another=9\n"
                                              "[Other]\n"
                                              "hidden=5\n"
                                              "[General\n"
                                              "stillHidden=6\n"
                                              "[General]\n"
                                              "second=2\n"
                                              "first=3\n"
                                              "first=bad\n"
                                              "last=4");
    ASSERT_EQ(file.values().size(), 3u);
    EXPECT_EQ(file.values()[0].name, "first");
    EXPECT_EQ(file.values()[0].number, 3); // the later valid line wins, in the first one's place
    EXPECT_EQ(file.values()[1].name, "second");
    EXPECT_EQ(file.values()[2].name, "last");
    EXPECT_EQ(file.values()[2].number, 4);
}

TEST(ConfigFileTest, WritesPlainAsciiThatReadsBackTheSame)
{
    std::string everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    ConfigFile file;
    ASSERT_TRUE(file.setNumber("low", INT32_MIN));
    ASSERT_TRUE(file.setNumber("high", INT32_MAX));
    ASSERT_TRUE(file.setText("bytes", everyByte));
    ASSERT_TRUE(file.setText("empty", ""));
    ASSERT_TRUE(file.setNumber("empty", 5)); // a value may change its type

    const std::string text = file.serialize();
    EXPECT_EQ(text.rfind("[General]\nlow=-2147483648\nhigh=2147483647\nbytes=\"", 0), 0u);
    for (const char c : text)
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);

    const ConfigFile again = ConfigFile::parse(text);
    ASSERT_EQ(again.values().size(), 4u);
    EXPECT_EQ(again.find("low")->number, INT32_MIN);
    EXPECT_EQ(again.find("high")->number, INT32_MAX);
    EXPECT_EQ(again.find("bytes")->text, everyByte);
    EXPECT_FALSE(again.find("empty")->isText);
    EXPECT_EQ(again.serialize(), text);
}

TEST(ConfigFileTest, RefusesWhatItCouldNotWriteBack)
{
    ConfigFile file;
    for (const char* name : {"", "a b", "a=b", "[a]", "a\nb", "\"a\""})
        EXPECT_FALSE(file.setNumber(name, 1)) << name;
    EXPECT_FALSE(file.setNumber(std::string(256, 'a'), 1));
    EXPECT_TRUE(file.setNumber(std::string(255, 'a'), 1));
    EXPECT_FALSE(file.setText("zero", std::string("a\0b", 3)));
    EXPECT_FALSE(file.setText("long", std::string(ConfigFile::MaxTextLength + 1, 'a')));
    EXPECT_EQ(file.values().size(), 1u);
}

} // namespace
