// The message boxes and both keyboards as a person sees them, over a drawn
// page, answered by taps. Each scene checks that its parts sit where they
// belong (texts inside the panel, buttons on its bottom edge, keys on their
// grid) and, when QC_WIDGET_SCREENSHOTS names a folder, writes its picture
// there as widgets-<scene>.png (that is how docs/ gets them).

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/image_file.h"
#include "tests/widgets/dialog_script.h"
#include "tests/widgets/widget_fixture.h"
#include "ui/dialog_builder.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kBaseId = 1153;
constexpr int32_t kOkId = 1106;

bool inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string text(const Rect& r)
{
    std::ostringstream out;
    out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
    return out.str();
}

class GalleryTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A drawn page under everything, redrawn every turn like the canvas.
        page = CreateSurface(240, 320);
        DrawContext context(*page);
        context.FillRect(Rect{0, 0, 240, 320}, ToRgb565(0xFFFFFF));
        const RgbColor strokes[] = {0x3030D0, 0x20A040, 0xD08020, 0x2080F0, 0xA040A0};
        for (int32_t i = 0; i < 5; ++i)
            for (int32_t k = 0; k < 60; ++k)
                context.FillRect(Rect{20 + 3 * k, 30 + 55 * i + k / 3, 26 + 3 * k, 36 + 55 * i + k / 3},
                                 ToRgb565(strokes[i]));
        screen->addImageWidget(page.get(), 0, 0, 0, 0, 0, -1, -1);
        HeadlessRunFor(app, 50);
    }

    // A copy of the last presented picture, written out when asked for.
    void capture(const std::string& scene)
    {
        const Surface& shown = *HeadlessPresented();
        SurfacePtr copy = CreateSurface(shown.width, shown.height);
        DrawContext(*copy).Blit(0, 0, shown);
        if (const char* folder = std::getenv("QC_WIDGET_SCREENSHOTS")) {
            EXPECT_TRUE(WritePng(std::string(folder) + "/widgets-" + scene + ".png", *copy)) << scene;
        }
        pictures.push_back(std::move(copy));
    }

    // The parts of the dialog on screen, by layer.
    struct DialogParts {
        Rect panel;
        std::vector<Rect> contents; // icon and message
        std::vector<Rect> buttons;
    };

    static DialogParts dialogParts()
    {
        DialogParts parts;
        for (Widget* w : currentScreen()->widgets) {
            if (w->layer == 1001)
                parts.panel = w->GetBounds();
            else if (w->layer == 1100)
                parts.contents.push_back(w->GetBounds());
            else if (w->layer == 11000)
                parts.buttons.push_back(w->GetBounds());
        }
        return parts;
    }

    void checkDialog(const DialogParts& parts, size_t buttonCount, const std::string& scene)
    {
        EXPECT_FALSE(parts.panel.empty()) << scene;
        EXPECT_EQ(parts.contents.size(), 2u) << scene;
        for (const Rect& r : parts.contents)
            EXPECT_TRUE(inside(r, parts.panel)) << scene << ": " << text(r) << " in " << text(parts.panel);
        ASSERT_EQ(parts.buttons.size(), buttonCount) << scene;
        for (const Rect& b : parts.buttons) {
            EXPECT_TRUE(inside(b, parts.panel)) << scene << ": " << text(b);
            EXPECT_EQ(b.bottom, parts.panel.bottom - 4) << scene << ": " << text(b);
            for (const Rect& r : parts.contents)
                EXPECT_LE(r.bottom, b.top) << scene << ": content " << text(r) << " over a button";
        }
    }

    struct MessageScene {
        const char* scene;
        bool yesNo;
        const char* message;
        int32_t answerId;
    };

    void runMessageScene(const MessageScene& s)
    {
        DialogScript script;
        DialogParts parts;
        script.at(150, [&](int32_t) {
            parts = dialogParts();
            capture(s.scene);
        });
        script.tapButton(300, s.answerId);
        const bool result = s.yesNo ? askYesNo(WString(s.message)) : showMessage(WString(s.message));
        EXPECT_TRUE(script.done()) << s.scene;
        EXPECT_EQ(result, s.answerId == 1) << s.scene;
        checkDialog(parts, s.yesNo ? 2 : 1, s.scene);
        EXPECT_EQ(screen->widgets.count(), 1) << s.scene << ": only the page is left";
    }

    // A dialog frame of the main screen's kind: panel, title tab and "Ok".
    Rect openFrame(const char* title, int32_t w, int32_t h)
    {
        const int32_t top = (320 - h) / 2 - 14;
        auto* panel = new BoxWidget(120, top + 16, 4, w, h - 16, 0xEBDBD9, true, false);
        panel->SetAlignment(1, 0);
        panel->SetAlpha(248);
        panel->borderRings = 1;
        panel->borderColour = 0xB0948F;
        screen->addWidget(panel);
        Font* buttonFont = GetFont(ImageId::ButtonFont);
        auto* tab = new CaptionButton(120, top, 500, WString(title), GetImage(ImageId::TitleFace),
                                      GetImage(ImageId::TitleFace), GetImage(ImageId::TitleFaceMask), buttonFont, true);
        tab->tappable = false;
        tab->SetMinWidth(w);
        tab->SetAlignCodes(1, 0);
        screen->addWidget(tab);
        const Rect bounds = panel->GetBounds();
        auto* ok = new CaptionButton(0, 0, 5, WString("Ok"), GetImage(ImageId::ButtonFace),
                                     GetImage(ImageId::ButtonFacePressed), GetImage(ImageId::ButtonFaceMask),
                                     buttonFont, true);
        SetAnswerSymbol(*ok, AnswerSymbol::Tick);
        ok->SetPosition(bounds.right - 8 - ok->width, bounds.bottom - 6 - 15);
        ok->id = kOkId;
        screen->addWidget(ok);
        okButton = ok;
        return bounds;
    }

    // Taps each key of text in turn, then waits for a moment at which the
    // caret is near full strength, so that the picture shows it.
    void typeOnScreen(OnScreenKeyboard& keyboard, const std::string& keys)
    {
        int32_t at = HeadlessTime() + 50;
        for (char c : keys) {
            Widget* key = nullptr;
            for (Widget* w : keyboard.keys)
                if (w->id == kBaseId + static_cast<unsigned char>(c))
                    key = w;
            ASSERT_NE(key, nullptr) << c;
            const Rect b = key->GetBounds();
            HeadlessQueueTap(b.left + b.width() / 2, b.top + b.height() / 2, at);
            at += 200;
        }
        HeadlessRunUntil(app, at);
        // The last presented picture was drawn one frame ago.
        auto phase = [] { return ((HeadlessTime() - kHeadlessFrameMs) / 3) % 255; };
        while (phase() > 12)
            HeadlessTurn(app);
    }

    void tapOk()
    {
        const Rect b = okButton->GetBounds();
        HeadlessQueueTap(b.left + b.width() / 2, b.top + b.height() / 2, HeadlessTime() + 20);
        HeadlessRunFor(app, 300);
        ASSERT_FALSE(screen->tappedIds.empty());
        EXPECT_EQ(screen->tappedIds.back(), kOkId);
    }

    SurfacePtr page;
    std::vector<SurfacePtr> pictures;
    CaptionButton* okButton = nullptr;
};

TEST_F(GalleryTest, MessageBoxesWithShortAndLongTexts)
{
    const MessageScene scenes[] = {
        {"ask-short", true, "Do you really want to clear the page?", 2},
        {"ask-long", true,
         "Do you want to close Quillcase?\n\nTap Parent lock to choose a code: from then on Quillcase asks for "
         "it each time it is closed.",
         1},
        {"message-short", false, "That is not the code.", 1},
        {"message-long", false,
         "The parent lock is on. Quillcase will ask for this code each time it is closed. Your parent lock "
         "now protects the drawings. Keep the four digits somewhere safe.",
         1},
    };
    for (const MessageScene& s : scenes)
        runMessageScene(s);
}

TEST_F(GalleryTest, KeypadWithAMaskedField)
{
    const Rect panel = openFrame("Choose a parent lock code", 200, 150);
    const int32_t top = panel.top - 16;
    auto* message = new TextBlock(WString("Please enter the 4-digit code."), GetFont(ImageId::TextFont), 25, top + 22,
                                  5, 180, 200, true, false);
    screen->addWidget(message);
    const char* const rows[] = {"123", "456", "789", "0x"};
    auto pad = std::make_unique<OnScreenKeyboard>();
    pad->buildKeypad(rows, 4, ImageId::EntryFont, 0xA0A0A0, kBaseId, 50, top + 54, 5, 15, 1);
    pad->deleteCode = 120;
    TextEntryField* field = pad->addEntryField(ImageId::TextFont, 0x787878, 110, top + 47, 5, 80, 20, WString(), 4);
    field->setBackground(0xFFFFFF, 0x787878);
    field->masked = true;
    focusedEntryField = field;
    field->setCaret(true, 0x808080, 6, 2);
    screen->keyboard = pad.get();

    typeOnScreen(*pad, "1293x");
    EXPECT_EQ(field->text.toUtf8(), "129");
    capture("keypad");

    EXPECT_TRUE(inside(message->GetBounds(), panel)) << text(message->GetBounds());
    EXPECT_TRUE(inside(field->GetBounds(), panel));
    for (Widget* key : pad->keys) {
        const Rect b = key->GetBounds();
        EXPECT_TRUE(inside(b, panel)) << text(b);
        EXPECT_LE(message->GetBounds().bottom, b.top);
        if (key == field)
            continue;
        // Centres on the 16-pixel grid from (50, top + 54).
        EXPECT_EQ((b.left + 7 - 50) % 16, 0) << text(b);
        EXPECT_EQ((b.top + 7 - top - 54) % 16, 0) << text(b);
    }
    EXPECT_TRUE(inside(okButton->GetBounds(), panel));

    tapOk();
    screen->keyboard = nullptr;
    pad->destroyKeyboard();
}

TEST_F(GalleryTest, LetterKeyboardWithAField)
{
    const Rect panel = openFrame("Save the picture", 236, 200);
    const int32_t top = panel.top - 16;
    auto* message = new TextBlock(WString("The picture gets the name below. Change it with the keys if you like, "
                                          "then tap Ok."),
                                  GetFont(ImageId::TextFont), 10, top + 23, 5, 216, 200, true, false);
    screen->addWidget(message);
    auto keyboard = std::make_unique<OnScreenKeyboard>();
    keyboard->buildKeyboard(ImageId::EntryFont, 0xA0A0A0, kBaseId, 10, top + 120, 5, 15, 1);
    keyboard->deleteCode = 120;
    TextEntryField* field = keyboard->addEntryField(ImageId::TextFont, 0x787878, 10, top + 84, 5, 219, 20,
                                                    WString("QUILLCASE1"), 30);
    field->setBackground(0xFFFFFF, 0x787878);
    focusedEntryField = field;
    field->setCaret(true, 0x808080, 6, 2);
    screen->keyboard = keyboard.get();

    typeOnScreen(*keyboard, "x2CATSx");
    EXPECT_EQ(field->text.toUtf8(), "QUILLCASE2CAT");
    capture("keyboard");

    EXPECT_TRUE(inside(message->GetBounds(), panel)) << text(message->GetBounds());
    EXPECT_TRUE(inside(field->GetBounds(), panel));
    EXPECT_LE(message->GetBounds().bottom, field->GetBounds().top);
    const int32_t indents[] = {0, 0, 7, 15};
    for (Widget* key : keyboard->keys) {
        const Rect b = key->GetBounds();
        EXPECT_TRUE(inside(b, panel)) << text(b);
        if (key == field)
            continue;
        EXPECT_GE(b.top, field->GetBounds().bottom);
        const int32_t row = (b.top - top - 120) / 16;
        ASSERT_TRUE(row >= 0 && row < 4) << text(b);
        EXPECT_EQ((b.top - top - 120) % 16, 0) << text(b);
        EXPECT_EQ((b.left - 10 - indents[row]) % 16, 0) << text(b);
        const Rect ok = okButton->GetBounds();
        EXPECT_TRUE(b.right <= ok.left || b.bottom <= ok.top) << text(b) << " under Ok";
    }

    tapOk();
    screen->keyboard = nullptr;
    keyboard->destroyKeyboard();
}

} // namespace
