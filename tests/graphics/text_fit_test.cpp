// Every text of the program wrapped with the real fonts into the box its
// dialog gives it: it must fit the width and end above the widgets below.
// The wrap here is a plain copy of the text block's rule (break at spaces,
// tabs and line breaks, words never split), so the fonts are checked apart
// from the widget code; every wrap is also done by the real TextBlock and
// the two must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/ref_counted.h"
#include "raster/font.h"
#include "ui/image_cache.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kDisplayWidth = 240, kDisplayHeight = 320;

struct Wrapped {
    std::vector<std::u16string> lines;
    int32_t width = 0;
    int32_t height = 0;
};

int32_t Width(const Font& font, const std::u16string& text) { return TextWidth(font, text.c_str()); }

Wrapped CopiedWrap(const Font& font, const std::u16string& text, int32_t boxWidth)
{
    const std::u16string delimiters = u" \n\r\t";
    const size_t none = std::u16string::npos;
    Wrapped out;
    auto add = [&](const std::u16string& line) {
        out.lines.push_back(line);
        out.width = std::max(out.width, Width(font, line));
        out.height += TextHeight(font);
    };
    auto nonDelimiter = [&](size_t from) {
        const size_t p = text.find_first_not_of(delimiters, from);
        return p == none ? text.size() : p;
    };
    size_t lineStart = 0;
    size_t gap = text.find_first_of(delimiters);
    for (;;) {
        size_t wordStart = none, nextGap = none;
        if (gap != none) {
            wordStart = nonDelimiter(gap);
            nextGap = text.find_first_of(delimiters, wordStart);
        }
        if (gap != none && wordStart > gap) {
            const size_t nl = text.find(u'\n', gap);
            if (nl != none && nl < wordStart) {
                add(nl > lineStart ? text.substr(lineStart, nl - lineStart) : u"");
                lineStart = gap = nl + 1;
                continue;
            }
        }
        const std::u16string candidate = text.substr(lineStart, nextGap == none ? none : nextGap - lineStart);
        if (Width(font, candidate) <= boxWidth) {
            if (nextGap == none) {
                add(candidate);
                return out;
            }
            gap = nextGap;
            continue;
        }
        if (gap != none && gap > lineStart) {
            add(text.substr(lineStart, gap - lineStart));
            lineStart = gap = wordStart;
        } else if (nextGap != none) {
            add(text.substr(lineStart, nextGap - lineStart));
            gap = nextGap;
            lineStart = nonDelimiter(nextGap);
        } else {
            add(text.substr(lineStart));
            return out;
        }
    }
}

// Whether the copied rule still holds for the text: it knew no breaks after
// hyphens and kept a word wider than the box whole.
bool CopiedRuleApplies(const Font& font, const std::u16string& text, int32_t boxWidth)
{
    std::u16string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u' ';
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') {
            if (Width(font, word) > boxWidth)
                return false;
            word.clear();
        } else {
            if (c == u'-' && !word.empty() && i + 1 < text.size() && text[i + 1] != u' ')
                return false;
            word += c;
        }
    }
    return true;
}

// The text block's wrap, checked against the copy of the rule wherever that
// applies: for texts whose words fit the box, lines break as they always did.
Wrapped Wrap(const Font& font, const std::u16string& text, int32_t boxWidth)
{
    Ref<TextBlock> block(
        new TextBlock(WString(text.c_str()), const_cast<Font*>(&font), 0, 0, 0, boxWidth, 10000, true, false));
    Wrapped wrapped;
    for (int32_t i = 0; i < block->lines.count(); ++i)
        wrapped.lines.emplace_back(block->lines[i].c_str());
    wrapped.width = block->GetSize().width;
    wrapped.height = block->GetSize().height;
    if (CopiedRuleApplies(font, text, boxWidth)) {
        const Wrapped copied = CopiedWrap(font, text, boxWidth);
        EXPECT_EQ(wrapped.lines, copied.lines);
        EXPECT_EQ(wrapped.width, copied.width);
        EXPECT_EQ(wrapped.height, copied.height);
    }
    return wrapped;
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Width of a caption button with the 27-pixel faces and margins of 10.
int32_t ButtonWidth(const Font& font, const std::u16string& caption) { return std::max(Width(font, caption) + 20, 27); }

// The same for Ok, Cancel, Yes and No, whose 9-pixel tick or cross stands 3
// pixels before the caption.
int32_t AnswerWidth(const Font& font, const std::u16string& caption)
{
    return std::max(9 + 3 + Width(font, caption) + 20, 27);
}

class TextFit : public testing::Test {
protected:
    void SetUp() override
    {
        text = cache.font(ImageId::TextFont);
        buttons = cache.font(ImageId::ButtonFont);
        keys = cache.font(ImageId::EntryFont);
    }

    ImageCache cache;
    const Font* text = nullptr;
    const Font* buttons = nullptr;
    const Font* keys = nullptr;
};

} // namespace

TEST_F(TextFit, WrapFollowsTheTextBlockRule)
{
    // The rule's own cases, so the copy above can be trusted for the rest.
    EXPECT_EQ(Wrap(*text, u"", 100).lines, std::vector<std::u16string>{u""});
    EXPECT_EQ(Wrap(*text, u"one\ntwo", 1000).lines, (std::vector<std::u16string>{u"one", u"two"}));
    EXPECT_EQ(Wrap(*text, u"one\n\ntwo", 1000).lines, (std::vector<std::u16string>{u"one", u"", u"two"}));
    const int32_t word = Width(*text, u"extraordinary");
    const Wrapped narrow = Wrap(*text, u"extraordinary is long", word);
    EXPECT_EQ(narrow.lines, (std::vector<std::u16string>{u"extraordinary", u"is long"}));
    EXPECT_EQ(narrow.width, Width(*text, u"extraordinary"));
    EXPECT_EQ(Wrap(*text, u"a  b", 1000).width, Width(*text, u"a") + 8 + Width(*text, u"b"));
    EXPECT_EQ(Wrap(*text, u"extraordinary\nx", word).lines, (std::vector<std::u16string>{u"extraordinary", u"x"}));
    // Where the copy no longer applies: a word wider than the box is broken
    // where the box ends, and a line may end after a hyphen.
    const Wrapped broken = Wrap(*text, u"extraordinary", 30);
    EXPECT_GT(broken.lines.size(), 1u);
    EXPECT_LE(broken.width, 30);
    std::u16string joined;
    for (const std::u16string& line : broken.lines)
        joined += line;
    EXPECT_EQ(joined, u"extraordinary");
    EXPECT_EQ(Wrap(*text, u"well-known text", Width(*text, u"well-known") - 1).lines,
              (std::vector<std::u16string>{u"well-", u"known", u"text"}));
}

TEST_F(TextFit, MessageBoxesFitBeforeReachingTheWholeDisplay)
{
    // The box grows from 128 x 96 by 16 x 12; the message gets the width
    // beside the 45-pixel icon and the height above the 15-pixel buttons.
    const std::u16string messages[] = {
        u"Do you really want to clear the page?",
        u"A parent lock code has been set. Do you want to keep the parent lock on?",
        u"The parent lock is on. Quillcase will ask for this code each time it is closed.",
        u"Please enter 4 digits!",
        u"That is not the code.",
        u"That is not the code. The parent lock stays on.",
        u"The parent lock has been removed.",
        u"The two codes were not the same. No code has been set.",
        u"The code could not be set.",
        u"The parent lock is on for this run only: the settings cannot be saved.",
        u"A picture with this name already exists. Do you want to replace it?",
        u"The picture could not be saved.",
        u"Page 6 could not be saved. Close anyway?",
        u"This picture could not be opened.",
        u"This picture could not be shared.",
        u"The disk is full. The picture could not be shared.",
        u"This folder cannot be written to. The picture could not be shared.",
        u"This picture could not be printed.",
        u"No printer is set up.",
        u"Printing is not running on this computer.",
        u"The printer did not take the picture.",
        u"The printer does not answer. Please try again later.",
    };
    for (const std::u16string& message : messages) {
        int32_t w = 128, h = 96;
        bool fits = false;
        for (;;) {
            const int32_t availableWidth = std::max(w - 45 - 20, 64), availableHeight = std::max(h - 15 - 24, 48);
            const Wrapped wrapped = Wrap(*text, message, availableWidth);
            fits = wrapped.width <= availableWidth && wrapped.height <= availableHeight;
            if (fits || (w >= kDisplayWidth && h >= kDisplayHeight))
                break;
            w = std::min(w + 16, kDisplayWidth);
            h = std::min(h + 12, kDisplayHeight);
        }
        EXPECT_TRUE(fits) << Narrow(message);
        EXPECT_LE(w, 208) << "the box of \"" << Narrow(message) << "\" fills the display";
        // The two buttons with their gaps fit the box.
        EXPECT_LT(AnswerWidth(*buttons, u"Yes") + AnswerWidth(*buttons, u"No"), w);
    }
}

TEST_F(TextFit, ExitConfirmationTextAndButtons)
{
    // Frame 220 x 180 at top 56: the panel spans x 10..229 and ends at 236,
    // the buttons' tops are at 236 - 6 - 15.
    const int32_t top = 56, panelRight = 230, buttonTop = top + 180 - 6 - 15;
    const Wrapped message = Wrap(
        *text,
        u"Do you want to close Quillcase?\n\nTap Parent lock to choose a code: from then on Quillcase asks for it "
        u"each time it is closed.",
        180);
    EXPECT_LE(message.width, 180);
    EXPECT_LE(top + 22 + message.height, buttonTop) << message.lines.size() << " lines";
    const int32_t okLeft = panelRight - 8 - AnswerWidth(*buttons, u"Ok");
    const int32_t cancelLeft = okLeft - 2 - AnswerWidth(*buttons, u"Cancel");
    const int32_t lockRight = 18 + ButtonWidth(*buttons, u"Parent lock");
    EXPECT_LT(lockRight, cancelLeft) << "\"Parent lock\" runs into \"Cancel\"";
}

TEST_F(TextFit, PasswordDialogs)
{
    // Frame 200 x 150 at top 71: the text stands above the keypad and the
    // field, whose tops are at top + 47; the countdown stays left of "Ok".
    const int32_t top = 71;
    for (const char16_t* prompt :
         {u"Please enter the 4-digit code.", u"Please enter the same code again.", u"Wait 900 s, then try again."}) {
        const Wrapped message = Wrap(*text, prompt, 180);
        EXPECT_LE(message.width, 180) << Narrow(prompt);
        EXPECT_LE(top + 22 + message.height, top + 47) << Narrow(prompt);
    }
    const int32_t okLeft = 220 - 8 - AnswerWidth(*buttons, u"Ok");
    EXPECT_LT(25 + Width(*text, u"Closes in 8 s"), okLeft);
    // Four stars and the caret in the 80-pixel field.
    EXPECT_LE(Width(*text, u"****") + 6 + 2, 80);
}

TEST_F(TextFit, SavePictureInstructionsTakeAtMostFourLines)
{
    // The instructions end in the documents folder's own name, or in "your
    // documents folder" (the dialog falls back to it when a name does not fit).
    const std::u16string start = u"The picture gets the name below. Change it with the keys if you like, then tap Ok. "
                                 u"It goes into ";
    for (const char16_t* folder : {u"your documents folder", u"the Documents folder", u"the Dokumente folder"}) {
        // Wrapped in 226 pixels from x 10, so that the lines end before the
        // panel's ring at x 237.
        const Wrapped message = Wrap(*text, start + folder + u".", 226);
        SCOPED_TRACE(Narrow(folder));
        EXPECT_LT(10 + message.width, 237);
        EXPECT_LE(message.lines.size(), 4u);
        EXPECT_LE(69 + message.height, 130) << "the text reaches the file name field";
    }
    // The proposed names fit the field (219 wide, less the caret and its gap).
    EXPECT_LE(Width(*text, u"QUILLCASE99999"), 219 - 6 - 2);
    // The notice of a proposed name fits one line of the notice box.
    EXPECT_LE(Width(*text, u"Saved as QUILLCASE99999.BMP"), kDisplayWidth - 28);
    EXPECT_LE(Width(*text, u"Ready to send: QUILLCASE99999.PNG"), kDisplayWidth - 28);
    EXPECT_LE(Width(*text, u"Downloaded as QUILLCASE99999.PNG"), kDisplayWidth - 28);
    EXPECT_LE(Width(*text, u"Sent to the printer."), kDisplayWidth - 28);
}

TEST_F(TextFit, PencilSetHelpAndButtons)
{
    // Frame 236 x 270 at top 11: help text at (128, 43) in 100 pixels; the
    // buttons in the bottom row start at 281 - 6 - 15.
    const Wrapped help = Wrap(
        *text,
        u"First tap a slot on the left. Then:\n\nSave: keep your pencils in the slot you chose.\n\n"
        u"Load: take the pencils of the slot you chose.\n\nExchange: swap your pencils with the slot you chose.",
        100);
    EXPECT_LE(help.width, 100);
    EXPECT_LE(43 + help.height, 281 - 6 - 15);
    const int32_t okLeft = 2 + 236 - 8 - AnswerWidth(*buttons, u"Ok");
    int32_t left = okLeft;
    for (const char16_t* caption : {u"Exchange", u"Load", u"Save"})
        left -= 4 + ButtonWidth(*buttons, caption);
    EXPECT_GE(left, 2 + 4) << "\"Save\" leaves the panel";
}

TEST_F(TextFit, OpenPictureButtonsAndNotice)
{
    // In save picture, "Open" stands right-aligned at 230 above "Cancel",
    // from y 191 to 206, beside the keyboard rows 1 and 2 that end at x 170
    // and 161.
    EXPECT_GT(230 - ButtonWidth(*buttons, u"Open"), 170);
    // The open picture dialog (frame 236 x 288 at top 2): the notice of an
    // empty folder in the grid's 216 pixels, above the bottom row at 269;
    // "<" at 12 and ">" at 100 with the widest page label between them,
    // clear of "Cancel".
    const Wrapped notice = Wrap(*text, u"There are no saved pictures yet. The pictures you save will be shown here.",
                                216);
    EXPECT_LE(notice.width, 216);
    EXPECT_LE(36 + notice.height, 269);
    EXPECT_LE(Width(*text, u"20 / 20"), 100 - (12 + ButtonWidth(*buttons, u"<")) - 4);
    EXPECT_LT(100 + ButtonWidth(*buttons, u">"), 230 - ButtonWidth(*buttons, u"Cancel"));
}

TEST_F(TextFit, TitlesNoticesAndKeys)
{
    // Titles sit on a tab as wide as the frame.
    const std::pair<const char16_t*, int32_t> titles[] = {
        {u"Select a color for the pencil:", 210},
        {u"Select a color for the page:", 210},
        {u"Select a paper texture:", 210},
        {u"Save the picture", 236},
        {u"Close Quillcase", 220},
        {u"Choose a parent lock code", 200},
        {u"Enter the parent lock code", 200},
        {u"Remove the parent lock", 200},
        {u"Pencil sets", 236},
        {u"Open a picture", 236},
    };
    for (const auto& [title, frame] : titles)
        EXPECT_LE(Width(*buttons, title) + 20, frame) << Narrow(title);
    // The working notice is 200 x 18 with one border ring.
    for (const char16_t* notice :
         {u"Working, please wait!", u"Saving page 6", u"Saving the picture...", u"Printing..."})
        EXPECT_LE(Width(*text, notice), 198) << Narrow(notice);
    EXPECT_LE(Width(*text, u"Version 3.3"), kDisplayWidth);
    // Keyboard keys are 15 pixels square.
    for (const char16_t* c = u"1234567890QWERTYUIOPASDFGHJKLZXCVBNMx"; *c; ++c)
        EXPECT_LE(TextWidth(*keys, std::u16string(1, *c).c_str()), 15) << static_cast<char>(*c);
}
