// Texts that fit, in every language: every dialog, message box and notice is
// shown in English, in each built-in catalogue and in the pseudo-language
// en-XA, and every text on screen must stand whole (a text block's lines
// within its box, a caption within its button or box), inside the panel it
// belongs to, on the screen, and clear of every other text and button of
// that panel. Each language's views go onto one contact sheet,
// text_fit/<language>.png in the build folder, for a reviewer's eyes.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "document/settings_store.h"
#include "drawing/dialog_frame.h"
#include "drawing/enter_password_dialog.h"
#include "drawing/layer.h"
#include "drawing/open_picture_dialog.h"
#include "i18n/catalog.h"
#include "i18n/language_choice.h"
#include "i18n/translate.h"
#include "platform/atomic_file.h"
#include "platform/picture_folder.h"
#include "raster/font.h"
#include "raster/png_encoder.h"
#include "tests/dialogs/dialog_session.h"
#include "ui/dialog_builder.h"

namespace dialogs_test {
namespace {

constexpr int32_t kMessagePanelLayer = 1001; // ui/dialog_builder.cpp
constexpr Rect kScreen{0, 0, 240, 320};

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Show(const Rect& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d) - (%d, %d)", r.left, r.top, r.right, r.bottom);
    return text;
}

// One thing on screen that shows text or takes a tap, as the checks see it.
struct Item {
    std::string what;  // "button \"Ok\""
    Rect area;         // where it draws
    bool clipped;      // its text needs more room than it has
    std::string needs; // what the clipped text needs
    bool titleTab;     // a dialog's title, above its panel
    int32_t group;     // 0: the main screen, 1: the dialog, 2: a message box, 3: a notice box
    const Widget* widget;
};

int32_t GroupOf(const Widget& widget, bool dialogOpen)
{
    if (widget.layer >= kMessagePanelLayer)
        return 2;
    if (widget.layer == Layer::WorkingBox && dynamic_cast<const BoxWidget*>(&widget))
        return 3;
    if (dialogOpen && (widget.layer == Layer::DialogContents || widget.layer == Layer::TitleTab))
        return 1;
    return 0;
}

std::vector<Item> ItemsOnScreen(const Screen& screen, bool dialogOpen)
{
    std::vector<Item> items;
    for (Widget* widget : screen.widgets) {
        if (!widget->visible)
            continue;
        const int32_t group = GroupOf(*widget, dialogOpen);
        if (dynamic_cast<TextEntryField*>(widget)) {
            items.push_back({"entry field", widget->GetBounds(), false, "", false, group, widget});
        } else if (auto* block = dynamic_cast<TextBlock*>(widget)) {
            if (block->text.empty())
                continue;
            const Rect area{block->x, block->y, block->x + block->measuredWidth, block->y + block->measuredHeight};
            const bool clipped = block->measuredWidth > block->boxWidth || block->measuredHeight > block->boxHeight;
            items.push_back({"text \"" + block->text.toUtf8() + "\"", area, clipped,
                             std::to_string(block->measuredWidth) + " x " + std::to_string(block->measuredHeight) +
                                 " in a box of " + std::to_string(block->boxWidth) + " x " +
                                 std::to_string(block->boxHeight),
                             false, group, widget});
        } else if (auto* label = dynamic_cast<TextWidget*>(widget)) {
            if (label->text.empty())
                continue;
            const Rect area{label->x, label->y, label->x + label->measuredWidth, label->y + label->measuredHeight};
            items.push_back({"label \"" + label->text.toUtf8() + "\"", area, false, "", false, group, widget});
        } else if (auto* button = dynamic_cast<CaptionButton*>(widget)) {
            const Rect area = button->GetBounds();
            const int32_t content = button->font ? button->contentWidth() : 0;
            const bool title = widget->layer == Layer::TitleTab;
            const bool clipped = content + (button->caption.empty() ? 0 : 2) > area.width();
            items.push_back({(title ? "title \"" : "button \"") + button->caption.toUtf8() + "\"", area, clipped,
                             std::to_string(content) + " px of caption on a face of " + std::to_string(area.width()),
                             title, group, widget});
        } else if (auto* box = dynamic_cast<BoxWidget*>(widget)) {
            // The keyboards' delete key shows an arrow in place of its "x".
            if (!box->showCaption || !box->captionFont || box->caption.empty() ||
                (box->id == IdFirstKey + kDeleteKeyCharacter))
                continue;
            const Rect area = box->GetBounds();
            const int32_t inner = area.width() - 2 * box->borderRings;
            const int32_t width = TextWidth(*box->captionFont, box->caption);
            items.push_back({"box \"" + box->caption.toUtf8() + "\"", area, width > inner,
                             std::to_string(width) + " px of caption in " + std::to_string(inner), false, group,
                             widget});
        } else if (widget->tappable && group != 0) {
            items.push_back({"tappable widget", widget->GetBounds(), false, "", false, group, widget});
        }
    }
    return items;
}

// The first pixel a widget draws outside its bounds (nothing when none),
// looked for in a margin around them: a repaint of what lies there would
// paint over it.
std::optional<std::pair<int32_t, int32_t>> InkOutsideBounds(Widget& widget)
{
    constexpr Pixel565 kUntouched = 0x1234;
    SurfacePtr target = CreateSurface(240, 320);
    if (!target)
        return std::nullopt;
    DrawContext(*target).FillRect(kScreen, kUntouched);
    widget.Draw(*target);
    const Rect bounds = widget.GetBounds();
    const Rect around = Intersect(Rect{bounds.left - 8, bounds.top - 8, bounds.right + 8, bounds.bottom + 8}, kScreen);
    for (int32_t y = around.top; y < around.bottom; ++y)
        for (int32_t x = around.left; x < around.right; ++x)
            if (target->row(y)[x] != kUntouched && !bounds.contains(x, y))
                return std::make_pair(x, y);
    return std::nullopt;
}

// The panel a group's items must stay in: the dialog's, the message box's.
const Widget* PanelOf(const Screen& screen, int32_t group)
{
    for (Widget* widget : screen.widgets) {
        if (!widget->visible || !dynamic_cast<BoxWidget*>(widget))
            continue;
        if (group == 1 && widget->layer == Layer::DialogPanel)
            return widget;
        if (group == 2 && widget->layer == kMessagePanelLayer)
            return widget;
    }
    return nullptr;
}

class TextFit : public DialogSession, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        DialogSession::SetUp();
        const std::string& code = GetParam();
        const std::optional<const Catalog*> catalog = LanguageChoice().find(code, true);
        ASSERT_TRUE(catalog.has_value() && (code == "en") == !*catalog) << code;
        SetCurrentCatalog(*catalog);
    }

    void TearDown() override
    {
        WriteSheet();
        SetCurrentCatalog(nullptr);
        DialogSession::TearDown();
    }

    // Checks the screen as it stands and puts it on the sheet.
    void View(const std::string& name)
    {
        ++views;
        const bool dialogOpen = Kind() != DialogKind::None;
        const std::vector<Item> items = ItemsOnScreen(*currentScreen(), dialogOpen);
        for (const Item& item : items) {
            if (item.group == 0)
                continue;
            const std::string where = GetParam() + ", " + name + ": " + item.what + " at " + Show(item.area);
            EXPECT_FALSE(item.clipped) << where << " is cut off: " << item.needs;
            if (const auto ink = InkOutsideBounds(*const_cast<Widget*>(item.widget)))
                ADD_FAILURE() << where << " draws outside its bounds, at (" << ink->first << ", " << ink->second << ")";
            EXPECT_TRUE(Inside(item.area, kScreen)) << where << " is off the screen";
            if (const Widget* panel = PanelOf(*currentScreen(), item.group)) {
                Rect allowed = panel->GetBounds();
                if (item.titleTab)
                    allowed.top -= item.area.height(); // the tab stands on the panel's top edge
                EXPECT_TRUE(Inside(item.area, allowed))
                    << where << " is outside its panel " << Show(panel->GetBounds());
            }
            for (const Item& other : items) {
                if (&other <= &item || other.group != item.group)
                    continue;
                EXPECT_FALSE(Overlap(item.area, other.area))
                    << where << " overlaps " << other.what << " at " << Show(other.area);
            }
        }
        // Every letter of the view has its glyph: none drawn as the box.
        ResetMissingGlyphCount();
        SurfacePtr shot = CreateSurface(240, 320);
        ASSERT_TRUE(shot);
        DrawContext(*shot).FillRect(kScreen, 0);
        currentScreen()->drawWidgets(*shot);
        EXPECT_EQ(MissingGlyphCount(), 0) << GetParam() << ", " << name << ": letters without a glyph";
        if (std::find(std::begin(kMainDialogs), std::end(kMainDialogs), name) != std::end(kMainDialogs))
            mainShots.push_back(shot.get());
        shots.push_back(std::move(shot));
    }

    void ViewMessagesAs(const std::string& name)
    {
        onMessage = [this, name](const std::string&) { View(name); };
    }

    // Every view on <language>.png, the main dialogs also on
    // <language>-main.png (the pictures of docs/languages.md).
    void WriteSheet()
    {
        std::vector<const Surface*> all;
        for (const SurfacePtr& shot : shots)
            all.push_back(shot.get());
        WriteSheet(all, 6, GetParam() + sheetSuffix);
        WriteSheet(mainShots, 3, GetParam() + "-main");
    }

    void WriteSheet(const std::vector<const Surface*>& views, int32_t columns, const std::string& name)
    {
        if (views.empty())
            return;
        constexpr int32_t kGap = 4;
        const auto count = static_cast<int32_t>(views.size());
        const int32_t rows = (count + columns - 1) / columns;
        SurfacePtr sheet = CreateSurface(columns * (240 + kGap) + kGap, rows * (320 + kGap) + kGap);
        ASSERT_TRUE(sheet);
        DrawContext context(*sheet);
        context.FillRect(sheet->bounds(), ToRgb565(0x808080));
        for (int32_t i = 0; i < count; ++i)
            context.Blit(kGap + (i % columns) * (240 + kGap), kGap + (i / columns) * (320 + kGap), *views[i]);
        const std::string folder = QC_TEXT_FIT_DIR;
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name + ".png";
        const std::vector<uint8_t> png = EncodePng(*sheet);
        EXPECT_TRUE(WriteFileAtomically(path, png)) << path;
        std::printf("%s: %d views on %s\n", GetParam().c_str(), count, path.c_str());
    }

    // The views of the smaller sheet, in the order they are shown.
    static constexpr const char* kMainDialogs[] = {"pencil colour", "pencil sets",     "exit confirmation",
                                                   "choose a code", "clear the page?", "save picture"};

    int32_t views = 0;
    // Said by a test whose views go on a sheet of their own.
    std::string sheetSuffix;
    std::vector<SurfacePtr> shots;
    std::vector<const Surface*> mainShots;
};

TEST_P(TextFit, EveryDialogMessageAndNoticeFitsItsWords)
{
    Start();

    Tap(screen->parts().pencilWidgets[screen->tools().activePencil]);
    ASSERT_EQ(Kind(), DialogKind::PencilColour);
    View("pencil colour");
    TapOk();

    ViewMessagesAs("clear the page?");
    Answer({kYes});
    Tap(screen->parts().clearButton);
    onMessage = nullptr;
    ASSERT_EQ(Kind(), DialogKind::PageColour);
    View("page colour");
    TapOk();

    Tap(screen->parts().paperButton);
    ASSERT_EQ(Kind(), DialogKind::Paper);
    View("paper");
    TapOk();

    Tap(screen->parts().setsButton);
    ASSERT_EQ(Kind(), DialogKind::PencilSets);
    Press(60, 60);
    View("pencil sets");
    TapOk();

    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::ConfirmExit);
    View("exit confirmation");
    Tap(WidgetWithId(IdSound));
    View("exit confirmation, sound off");
    Tap(WidgetWithId(IdSound));
    Tap(WidgetWithId(IdParentLock));
    ASSERT_EQ(Kind(), DialogKind::SetPassword);
    View("choose a code");
    Type("12");
    ViewMessagesAs("four digits");
    TapOk();
    Type("34");
    TapOk();
    View("the same code again");
    ViewMessagesAs("codes not the same");
    Type("9999");
    TapOk();
    onMessage = nullptr;

    // The lock set: its message, and the question at the next start.
    Tap(screen->parts().closeButton);
    Tap(WidgetWithId(IdParentLock));
    Type("2468");
    TapOk();
    Type("2468");
    ViewMessagesAs("lock on");
    TapOk();
    onMessage = nullptr;

    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    View("enter the code");
    Type("13");
    ViewMessagesAs("not the code");
    TapOk();
    for (int32_t i = 0; i < 2; ++i) {
        Tap(screen->parts().closeButton);
        Type("1111");
        TapOk();
    }
    onMessage = nullptr;
    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    View("wait, then try again");
    Keys({"escape"});
    theSettings().wrongCodes = 0;
    theSettings().codeWaitUntil = 0;
    screen->SetLockInForce(WString());

    Tap(screen->parts().saveButton);
    ASSERT_EQ(Kind(), DialogKind::SavePicture);
    View("save picture");
    // Print where no printing system answers: its message.
    setenv("CUPS_SERVER", (root + "/no-cupsd.sock").c_str(), 1);
    ViewMessagesAs("printing not running");
    Tap(WidgetWithId(IdPrintPage));
    onMessage = nullptr;
    unsetenv("CUPS_SERVER");
    ASSERT_EQ(Kind(), DialogKind::SavePicture);
    TapOk();
    ASSERT_EQ(Kind(), DialogKind::None);
    View("saved notice");
    Run(2000);

    // A drawing on the page, for the question before a picture goes on it.
    Stroke(40, 40, 120, 120);
    Tap(screen->parts().saveButton);
    Type("x");
    ViewMessagesAs("replace it?");
    Answer({kNo});
    Type("1");
    TapOk();
    onMessage = nullptr;
    Tap(WidgetWithId(IdOpenPicture));
    ASSERT_EQ(Kind(), DialogKind::OpenPicture);
    View("open picture");
    auto* open = Open<OpenPictureDialog>();
    ASSERT_NE(open, nullptr);
    Tap(open->thumbnailWidget(0));
    View("open picture, one chosen");
    Tap(open->shareButton());
    View("shared notice");
    Run(2000);
    ViewMessagesAs("put the picture on this page?");
    Answer({kNo});
    Tap(open->openButton());
    ASSERT_EQ(Kind(), DialogKind::OpenPicture);
    ViewMessagesAs("delete the picture?");
    Answer({kNo});
    Tap(open->deleteButton());
    ASSERT_EQ(Kind(), DialogKind::OpenPicture);
    // The other messages of printing, sharing and deleting, over the dialog
    // as they would stand.
    for (const char* message :
         {"No printer is set up.", "The printer does not answer. Please try again later.",
          "The printer did not take the picture.", "This picture could not be printed.",
          "The disk is full. The picture could not be shared.",
          "This folder cannot be written to. The picture could not be shared.", "This picture could not be deleted."}) {
        ViewMessagesAs(message);
        showMessage(WString::fromUtf8(Tr(message)));
    }
    const_cast<NoticeBoxes&>(screen->boxes()).showNotice(WString::fromUtf8(Tr("Sent to the printer.")));
    Run(50);
    View("printed notice");
    Run(2000);
    ViewMessagesAs("could not be shared");
    ASSERT_EQ(truncate(open->folder()->pictures()[0].path.c_str(), 5000), 0);
    Tap(open->shareButton());
    onMessage = nullptr;
    TapCancel();

    // The working box, with the captions saving gives it (the screen's
    // boxes, shown as its saving shows them).
    auto& boxes = const_cast<NoticeBoxes&>(screen->boxes());
    for (const std::string& caption : {std::string(Tr("Working, please wait!")), FormatText(Tr("Saving page %d"), {6}),
                                       std::string(Tr("Saving the picture...")), std::string(Tr("Printing..."))}) {
        boxes.showWorking(WString::fromUtf8(caption.c_str()));
        Run(50);
        View("working: " + caption);
    }
    boxes.hideWorking();

    EXPECT_GT(views, 15);
}

// The questions at the start and at the end: whether to keep the lock, and
// a page that cannot be written (on text_fit/<language>-questions.png).
TEST_P(TextFit, TheQuestionsAtTheStartAndTheEndFitTheirWords)
{
    sheetSuffix = "-questions";
    theSettings().setPassword(WString("1357"));
    ViewMessagesAs("keep the lock?");
    Answer({kYes});
    Start();
    onMessage = nullptr;
    ASSERT_FALSE(screen->LockInForce().empty());

    Stroke(40, 40, 120, 120);
    // A folder in the place of the page's file: renaming over it fails.
    std::filesystem::create_directories(PagePath(1));
    ViewMessagesAs("page not saved");
    Answer({kNo});
    Tap(screen->parts().closeButton);
    ASSERT_EQ(Kind(), DialogKind::EnterPassword);
    Type("1357");
    TapOk();
    onMessage = nullptr;
    ASSERT_TRUE(Running());
    EXPECT_EQ(views, 2);
}

std::vector<std::string> Languages()
{
    std::vector<std::string> codes = {"en"};
    for (const Catalog* catalog : BuiltInCatalogs())
        codes.emplace_back(catalog->code());
    return codes;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(Languages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace dialogs_test
