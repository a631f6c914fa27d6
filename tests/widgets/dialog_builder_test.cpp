// The dialog builder's layout and sizing, and the message boxes answered by
// taps delivered through the headless message pump.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/widgets/dialog_script.h"
#include "tests/widgets/widget_fixture.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
#include "ui/text_widgets.h"

namespace {

using DialogBuilderTest = WidgetTest;

// A message box as askYesNo builds it, but not run.
void buildMessageBox(DialogBuilder& dialog, const char* text)
{
    dialog.setMessage(WString(text), ImageId::TextFont);
    dialog.setIcon(ImageId::QuestionIcon, ImageId::QuestionIconMask);
    dialog.addCaptionButton(WString("Yes"), ImageId::ButtonFont, ImageId::ButtonFace, ImageId::ButtonFacePressed,
                            ImageId::ButtonFaceMask, 1);
    dialog.addCaptionButton(WString("No"), ImageId::ButtonFont, ImageId::ButtonFace, ImageId::ButtonFacePressed,
                            ImageId::ButtonFaceMask, 2);
}

TEST_F(DialogBuilderTest, ShortMessageKeepsTheStartingSizeCentred)
{
    DialogBuilder dialog(screen, 0xEBDBD9, -1, -1);
    buildMessageBox(dialog, "Clear?");
    EXPECT_TRUE(dialog.autoSize(-1, -1));
    EXPECT_EQ(dialog.rect, (Rect{56, 112, 184, 208}));
    // The icon's top-right corner 10 pixels in from the panel's.
    EXPECT_EQ(dialog.icon->GetBounds(), (Rect{129, 122, 174, 167}));
    // The message box: 128 - 45 - 20 = 63, raised to 64; 96 - 15 - 24 = 57.
    EXPECT_EQ(dialog.message->boxWidth, 64);
    EXPECT_EQ(dialog.message->boxHeight, 57);
    EXPECT_EQ(dialog.message->GetBounds().left, 66);
    EXPECT_EQ(dialog.message->GetBounds().top, 122);
    for (Widget* button : dialog.buttons)
        EXPECT_EQ(button->GetBounds().bottom, 208 - 4);
}

TEST_F(DialogBuilderTest, LongerMessagesGrowTheDialogIn16By12Steps)
{
    const char* texts[] = {
        "Do you really want to clear the page?",
        "The picture gets the name below. Change it with the keys if you like, then tap Ok. It goes into "
        "the Documents folder.",
        "The picture gets the name below. Change it with the keys if you like, then tap Ok. It goes into "
        "the Documents folder. The picture gets the name below. Change it with the keys if you like, then "
        "tap Ok.",
        // Wide enough to reach the display's width; from then on only the height grows.
        "The picture gets the name below. Change it with the keys if you like, then tap Ok. It goes into "
        "the Documents folder. The picture gets the name below. Change it with the keys if you like, then "
        "tap Ok. It goes into the Documents folder. The picture gets the name below. Change it with the "
        "keys if you like, then tap Ok. It goes into the Documents folder.",
        "A parent lock code has been set. Do you want to keep the parent lock on?",
        "The parent lock is on. Quillcase will ask for this code each time it is closed.",
    };
    for (const char* text : texts) {
        DialogBuilder dialog(screen, 0xEBDBD9, -1, -1);
        buildMessageBox(dialog, text);
        EXPECT_TRUE(dialog.autoSize(-1, -1)) << text;
        const int32_t w = dialog.rect.width(), h = dialog.rect.height();
        const int32_t steps = (h - 96) / 12;
        EXPECT_EQ(h, 96 + 12 * steps) << text;
        EXPECT_EQ(w, std::min(128 + 16 * steps, 240)) << text;
        // The wrapped text fits within (w - 65) x (h - 39), and did not one step earlier.
        const TextSize needed = dialog.message->GetSize();
        EXPECT_LE(needed.width, w - 65) << text;
        EXPECT_LE(needed.height, h - 39) << text;
        if (steps > 0) {
            EXPECT_FALSE(dialog.layout(std::min(128 + 16 * (steps - 1), 240), h - 12)) << text;
        }
    }
}

TEST_F(DialogBuilderTest, MessageThatNeverFitsIsLaidOutAtDisplaySize)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Much too long. ";
    DialogBuilder dialog(screen, 0xEBDBD9, -1, -1);
    buildMessageBox(dialog, text.c_str());
    EXPECT_FALSE(dialog.autoSize(-1, -1));
    EXPECT_EQ(dialog.rect, (Rect{0, 0, 240, 320}));
}

TEST_F(DialogBuilderTest, ButtonsShareTheFreeWidthWithHalfGapsAtTheEnds)
{
    DialogBuilder dialog(screen, 0, -1, -1);
    auto* wide = new BoxWidget(0, 0, 11000, 40, 15, 0, true, true);
    auto* narrow = new BoxWidget(0, 0, 11000, 30, 15, 0, true, true);
    narrow->SetAlignment(1, 1); // placed by its bounds whatever its anchor
    dialog.buttons.append(wide);
    dialog.buttons.append(narrow);
    EXPECT_TRUE(dialog.layout(128, 96));
    // gap = (128 - 70) / 2 = 29
    EXPECT_EQ(wide->GetBounds(), (Rect{56 + 14, 208 - 19, 56 + 54, 208 - 4}));
    EXPECT_EQ(narrow->GetBounds(), (Rect{56 + 83, 208 - 19, 56 + 113, 208 - 4}));
}

TEST_F(DialogBuilderTest, BuilderWithoutButtonsLaysOutAndClosesOnTheFirstTap)
{
    struct Case {
        const char* name;
        bool background;
    };
    for (const Case& c : {Case{"panel", false}, Case{"background image", true}}) {
        DialogBuilder dialog(screen, 0xEBDBD9, -1, -1);
        if (c.background)
            dialog.setBackgroundImage(ImageId::TitlePicture, ImageId::None);
        dialog.setMessage(WString("Tap anywhere."), ImageId::TextFont);
        EXPECT_TRUE(dialog.layout(128, 96)) << c.name;
        DialogScript script;
        script.tapAt(100, 5, 5);
        EXPECT_EQ(dialog.run(), 0) << c.name;
        EXPECT_EQ(screen->widgets.count(), 0) << c.name;
    }
}

struct Answer {
    const char* name;
    bool yesNo;
    int32_t tapId;
    bool result;
};

TEST_F(DialogBuilderTest, MessageBoxesAnswerWithTheTappedButton)
{
    for (const Answer& a : {Answer{"yes", true, 1, true}, Answer{"no", true, 2, false}, Answer{"ok", false, 1, true}}) {
        DialogScript script;
        script.tapButton(200, a.tapId);
        const bool result = a.yesNo ? askYesNo(WString("Do you really want to clear the page?"))
                                    : showMessage(WString("That is not the code."));
        EXPECT_EQ(result, a.result) << a.name;
        EXPECT_TRUE(script.done()) << a.name;
        EXPECT_EQ(screen->widgets.count(), 0) << a.name << ": every dialog widget is gone";
    }
}

TEST_F(DialogBuilderTest, TapsOutsideTheButtonsDoNothing)
{
    DialogScript script;
    script.tapAt(100, 120, 160); // panel or message
    script.tapAt(200, 150, 130); // the icon
    script.tapAt(300, 5, 5);     // outside the dialog
    script.tapButton(400, 2);
    DialogBuilder dialog(screen, 0xEBDBD9, -1, -1);
    buildMessageBox(dialog, "Do you really want to clear the page?");
    EXPECT_EQ(dialog.run(), 2);
    EXPECT_TRUE(script.done());
    EXPECT_GE(HeadlessTime(), kHeadlessStartTick + 400) << "the dialog stayed up until No";
    EXPECT_TRUE(screen->tappedIds.empty()) << "the screen's handlers got none of the dialog's taps";
    EXPECT_EQ(screen->widgets.count(), 0);
}

TEST_F(DialogBuilderTest, FinishedScreenEndsTheDialogWithoutAnAnswer)
{
    DialogScript script;
    script.finishScreen(200);
    EXPECT_FALSE(askYesNo(WString("Keep the lock?")));
    EXPECT_EQ(screen->widgets.count(), 0);

    // Already finished: no wait at all.
    const int32_t before = HeadlessTime();
    EXPECT_FALSE(showMessage(WString("That is not the code.")));
    EXPECT_EQ(HeadlessTime(), before);
}

TEST_F(DialogBuilderTest, TextButtonsTakeTheMessageFont)
{
    DialogBuilder dialog(screen, 0, -1, -1);
    dialog.setMessage(WString("Save?"), ImageId::TextFont);
    dialog.addTextButton(WString("Save"), 7);
    auto* button = static_cast<BoxWidget*>(dialog.buttons[0]);
    EXPECT_EQ(button->captionFont, dialog.message->font);
    EXPECT_EQ(button->GetBounds().width(), 80);
    EXPECT_EQ(button->fillAlpha, 150u);
    EXPECT_EQ(button->id, 7);
    EXPECT_TRUE(dialog.autoSize(-1, -1));
    EXPECT_EQ(button->GetBounds().bottom, dialog.rect.bottom - 4);
}

} // namespace
