// Text labels and the word wrap of text blocks.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/ref_counted.h"
#include "tests/widgets/widget_fixture.h"
#include "tests/widgets/wrap_properties.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/text_widgets.h"

namespace {

using ::testing::ElementsAreArray;
using TextWidgetTest = WidgetTest;

std::vector<std::string> linesOf(const TextBlock& block)
{
    std::vector<std::string> out;
    for (const WString& line : block.lines)
        out.push_back(line.toUtf8());
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    int32_t boxWidth;
    std::vector<std::string> lines;
    int32_t width; // the widest line
};

// In the fake font a letter is 6 pixels wide, a space 4, tabs and line
// breaks 0; a line is 14 high.
TEST_F(TextWidgetTest, WordWrapCases)
{
    FakeFont font;
    const WrapCase cases[] = {
        {"empty text", "", 100, {""}, 0},
        {"one line fits", "ab cd", 100, {"ab cd"}, 28},
        {"fits exactly", "ab cd", 28, {"ab cd"}, 28},
        {"one pixel short", "ab cd", 27, {"ab", "cd"}, 12},
        {"line feed, wide box", "ab\ncd", 1000, {"ab", "cd"}, 12},
        {"line feed, narrow box", "ab\ncd", 1, {"a", "b", "c", "d"}, 6},
        {"two line feeds", "ab\n\ncd", 1000, {"ab", "", "cd"}, 12},
        {"trailing line feed", "ab\n", 1000, {"ab", ""}, 12},
        {"leading line feed", "\nab", 1000, {"", "ab"}, 12},
        {"delimiters after a line feed start the line", "ab\n  cd", 1000, {"ab", "  cd"}, 20},
        {"first word wider than the box is broken", "aaaaa bb cc", 28, {"aaaa", "a bb", "cc"}, 24},
        {"every word on its own", "aaaaa bb cc", 20, {"aaa", "aa", "bb", "cc"}, 18},
        {"a glyph wider than the box goes alone", "aaa", 5, {"a", "a", "a"}, 6},
        {"no box at all", "ab c", -3, {"a", "b", "c"}, 6},
        {"broken word keeps the delimiters before it", "  aaaa", 20, {"  aa", "aa"}, 20},
        {"double space inside a line", "ab  cd", 100, {"ab  cd"}, 32},
        {"spaces before a line feed stay and are measured", "ab  \ncd", 12, {"ab  ", "cd"}, 20},
        {"double space at a wrap point", "ab  cd", 20, {"ab", "cd"}, 12},
        {"forced break before a line feed", "a longword\nb", 20, {"a", "lon", "gwo", "rd", "b"}, 18},
        {"wide word then line feed at the start", "longword\nb", 20, {"lon", "gwo", "rd", "b"}, 18},
        {"after a hyphen", "ab-cd ef", 20, {"ab-", "cd", "ef"}, 18},
        {"after the last hyphen that fits", "a-b-cd-ef", 30, {"a-b-", "cd-ef"}, 30},
        {"a hyphen that fits stays", "ab-cd", 30, {"ab-cd"}, 30},
        {"no break after a leading minus", "-abcd", 24, {"-abc", "d"}, 24},
        {"a spaced dash is a word", "ab - cd", 22, {"ab -", "cd"}, 22},
        {"a hyphen before the box's end breaks a long word", "abcd-efgh", 36, {"abcd-", "efgh"}, 30},
        {"tab and carriage return measure nothing", "ab\tc\rd", 24, {"ab\tc\rd"}, 24},
        {"only spaces", "   ", 100, {"   "}, 12},
        {"three lines", "aa bb cc dd ee", 30, {"aa bb", "cc dd", "ee"}, 28},
    };
    for (const WrapCase& c : cases) {
        TextBlock block(WString(c.text), font.get(), 0, 0, 0, c.boxWidth, 100, true, false);
        EXPECT_THAT(linesOf(block), ElementsAreArray(c.lines)) << c.name;
        EXPECT_EQ(block.GetSize(), (TextSize{c.width, 14 * static_cast<int32_t>(c.lines.size())})) << c.name;
        EXPECT_EQ(block.GetBounds(), (Rect{0, 0, c.width, 14 * static_cast<int32_t>(c.lines.size())})) << c.name;
    }
}

// Random texts of short words, runs of every delimiter and line feeds, in
// boxes from nothing to wide: the wrap keeps its properties and ends.
TEST_F(TextWidgetTest, WordWrapKeepsItsPropertiesOnRandomTexts)
{
    FakeFont font;
    const char16_t alphabet[] = u"aab-  \n\t\r";
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const uint32_t length = next() % 40;
        for (uint32_t i = 0; i < length; ++i)
            text += alphabet[next() % (sizeof(alphabet) / sizeof(char16_t) - 1)];
        const int32_t box = static_cast<int32_t>(next() % 70) - 5;
        TextBlock block(WString(text.c_str()), font.get(), 0, 0, 0, box, 100, true, false);
        const std::string broken = wrap_properties::check(block);
        EXPECT_EQ(broken, "") << "box " << box << ", text \"" << WString(text.c_str()).toUtf8() << "\"";
        if (!broken.empty())
            break;
    }
}

TEST_F(TextWidgetTest, BlockRewrapsOnEveryChange)
{
    FakeFont font;
    FakeFont wide(4, 12);
    TextBlock block(WString("ab cd"), font.get(), 10, 20, 0, 100, 100, true, false);
    EXPECT_EQ(block.lines.count(), 1);
    EXPECT_EQ(block.lineHeight, 14);
    block.SetBoxSize(20, 100);
    EXPECT_THAT(linesOf(block), ElementsAreArray({"ab", "cd"}));
    block.SetText(WString("a b c"));
    EXPECT_THAT(linesOf(block), ElementsAreArray({"a b", "c"}));
    block.SetFont(wide.get());
    EXPECT_THAT(linesOf(block), ElementsAreArray({"a", "b", "c"}));
    EXPECT_EQ(block.GetSize(), (TextSize{12, 42}));
    // Moving does not rewrap, and the box height never clips.
    block.SetPosition(0, 0);
    EXPECT_EQ(block.lines.count(), 3);
    EXPECT_EQ(block.boxHeight, 100);
}

TEST_F(TextWidgetTest, BlockDrawsItsLinesOneUnderTheOther)
{
    FakeFont font(4, 6, 0x0000);
    TextBlock block(WString("a\n\nb"), font.get(), 2, 1, 0, 100, 100, true, false);
    SurfacePtr target = filledSurface(20, 50, 0xFFFF);
    block.Draw(*target);
    EXPECT_EQ(pixelAt(*target, 2, 1), 0x0000);  // "a", line 0
    EXPECT_EQ(pixelAt(*target, 2, 15), 0xFFFF); // the empty line 1
    EXPECT_EQ(pixelAt(*target, 2, 29), 0x0000); // "b", line 2
    EXPECT_EQ(pixelAt(*target, 2, 43), 0xFFFF);
}

TEST_F(TextWidgetTest, LabelMeasuresOneLineAndIgnoresAnchors)
{
    FakeFont font;
    TextWidget label(WString("ab\ncd"), font.get(), 30, 40, 0, true, false);
    EXPECT_EQ(label.GetBounds(), (Rect{30, 40, 54, 54})); // the line feed has no width
    label.SetAlignment(1, 1);
    label.SetAnchorOffset(5, 5);
    EXPECT_EQ(label.GetBounds(), (Rect{30, 40, 54, 54}));
    EXPECT_TRUE(label.Tap(30, 40));
    EXPECT_FALSE(label.Tap(54, 40));
    label.SetText(WString("a"));
    EXPECT_EQ(label.GetSize(), (TextSize{6, 14}));
    EXPECT_EQ(label.boxWidth, 10000);
}

TEST_F(TextWidgetTest, ProgramFontsMeasureAsTheDialogsExpect)
{
    TextWidget ok(WString("Ok"), GetFont(ImageId::ButtonFont), 12, 34, 0, true, false);
    EXPECT_EQ(ok.measuredWidth, 14);
    EXPECT_EQ(ok.GetBounds().left, 12);
    EXPECT_EQ(ok.GetBounds().top, 34);
    TextBlock empty(WString(""), GetFont(ImageId::TextFont), 0, 0, 0, 64, 57, true, false);
    EXPECT_EQ(empty.GetSize(), (TextSize{0, 14}));
    EXPECT_EQ(TextWidth(*GetFont(ImageId::TextFont), WString("  ")), 8);
}

// Ink past the line stays inside the bounds, so that the text draws inside
// them and a repaint covers it: an accented capital rises above the line
// (the bounds begin that far up), a cedilla drops below it (they end that
// far down), for a caption button past its face; a text without either
// keeps the bounds of its position and line, a button those of its face.
TEST_F(TextWidgetTest, BoundsHoldTheInkAboveAndBelowTheLine)
{
    struct Case {
        const char* text;
        int32_t rise;
        int32_t drop;
    };
    enum Kind { Label, Block, Button };
    for (const Case& c : {Case{"Quillcase", 0, 0}, Case{"\u00d6l", 0, 0}, Case{"\u00c9t\u00e9", 1, 0},
                          Case{"K\u016fn \u016e", 2, 0}, Case{"lo\u0137", 0, 1}, Case{"\u016e\u0137", 2, 1}}) {
        for (const Kind kind : {Label, Block, Button}) {
            const std::string what = std::string(c.text) + (kind == Block    ? " (block)"
                                                            : kind == Button ? " (button)"
                                                                             : "");
            SurfacePtr target = filledSurface(80, 40, 0xFFFF);
            Font* font = GetFont(ImageId::ButtonFont);
            Ref<Widget> widget;
            Rect expected{5, 10 - c.rise, 5 + TextWidth(*font, WString(c.text)), 24 + c.drop};
            if (kind == Button) {
                auto* button = new CaptionButton(5, 10, 0, WString(c.text), GetImage(ImageId::ButtonFace),
                                                 GetImage(ImageId::ButtonFacePressed),
                                                 GetImage(ImageId::ButtonFaceMask), font, true);
                widget = Ref<Widget>(button);
                // The caption's line starts a row below the 15-row face's top.
                expected = Rect{5, std::min(10, 11 - c.rise), 5 + button->width, 25 + c.drop};
            } else if (kind == Block) {
                widget = Ref<Widget>(new TextBlock(WString(c.text), font, 5, 10, 0, 70, 30, true, false));
            } else {
                widget = Ref<Widget>(new TextWidget(WString(c.text), font, 5, 10, 0, true, false));
            }
            const Rect bounds = widget->GetBounds();
            EXPECT_EQ(bounds.top, expected.top) << what;
            EXPECT_EQ(bounds.bottom, expected.bottom) << what;
            widget->Draw(*target);
            int32_t top = 40, bottom = -1;
            for (int32_t y = 0; y < 40; ++y)
                for (int32_t x = 0; x < 80; ++x)
                    if (target->row(y)[x] != 0xFFFF) {
                        EXPECT_TRUE(bounds.contains(x, y)) << what << " drawn outside its bounds at " << x << ", " << y;
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            if (kind != Button && c.rise > 0) {
                EXPECT_EQ(top, bounds.top) << what << ": the accent reaches the top of the bounds";
            }
            if (c.drop > 0) {
                EXPECT_EQ(bottom, bounds.bottom - 1) << what << ": the cedilla reaches the bottom of the bounds";
            }
        }
    }
}

} // namespace
