// The dialogs without the main screen: each is opened on a plain screen and
// given a fake context and a fake view, the drawing's own objects and a
// store of its own, and driven as the main screen drives it (its widgets
// tapped, its replies read). What it asks of its host is recorded, so a
// dialog that forgot to tell the toolbar, or told it too much, shows.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/settings_store.h"
#include "document/sketchbook.h"
#include "document/tool_state.h"
#include "drawing/colour_picker_dialog.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/paper_picker_dialog.h"
#include "drawing/pencil_sets_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "drawing/toolbar_icons.h"
#include "platform/game.h"
#include "platform/image_file.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/widget_fixture.h"
#include "ui/image_widgets.h"

namespace {

// Every request of a dialog, in the order it came, as a line of text.
using Requests = std::vector<std::string>;

class FakeContext : public DialogContext {
public:
    int32_t displayWidth() const override { return kDisplayWidth; }
    int32_t displayHeight() const override { return kDisplayHeight; }
    void showNotice(const WString& text) override { asked.push_back("notice " + text.toUtf8()); }
    void showWorkingBox(const WString& caption) override { asked.push_back("working " + caption.toUtf8()); }
    void hideWorkingBox() override { asked.push_back("working gone"); }

    Requests asked;
};

class FakeView : public DrawingView {
public:
    void pencilColourChanged(int32_t pencil) override { asked.push_back("pencil " + std::to_string(pencil)); }
    void pencilColoursChanged() override { asked.push_back("pencils"); }
    void paperChanged() override { asked.push_back("paper"); }
    void historyChanged() override { asked.push_back("history"); }

    Requests asked;
};

class DialogDouble : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        book.name(std::string(), kDisplayWidth, kDisplayHeight);
        book.load();
        icons.takePencilImages();
        ASSERT_NE(icons.makePaperIcon(), nullptr);
        widgetsBefore = screen->widgets.count();
    }
    void TearDown() override
    {
        icons.release();
        WidgetTest::TearDown();
    }

    // The reply to a tap in the middle of the widget.
    static DialogReply TapOn(Dialog& dialog, Widget* widget)
    {
        const Rect r = widget->GetBounds();
        return dialog.widgetTapped(*widget, r.left + r.width() / 2, r.top + r.height() / 2);
    }

    // "Ok" closes the dialog, and closing takes every widget it added.
    void OkCloses(Dialog& dialog)
    {
        Widget* ok = nullptr;
        for (Widget* widget : screen->widgets)
            if (widget->id == IdOk && widget->visible)
                ok = widget;
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(TapOn(dialog, ok).action, DialogAction::Close);
        dialog.close();
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    }

    // The page's pixels all of one colour.
    static bool Filled(const Surface& page, RgbColor colour)
    {
        const Pixel565 pixel = ToRgb565(colour);
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x)
                if (page.row(y)[x] != pixel)
                    return false;
        return true;
    }

    FakeContext context;
    FakeView view;
    Sketchbook book;
    ToolState tools;
    SettingsStore store;
    ToolbarIcons icons;
    int32_t widgetsBefore = 0;
};

TEST_F(DialogDouble, APaperTappedBecomesTheToolsPaperAndOnlyThePaperButtonHears)
{
    tools.paper = 4;
    PaperPickerDialog dialog(context, tools, icons, view);
    dialog.open(*screen);
    // The ring starts around the paper in use.
    const Rect four = dialog.thumbnail(4)->GetBounds();
    const Rect ring = dialog.marker()->GetBounds();
    EXPECT_TRUE(ring.left < four.left && ring.right > four.right && ring.top < four.top && ring.bottom > four.bottom);

    for (const int32_t paper : {9, 0, 14}) {
        SCOPED_TRACE(paper);
        view.asked.clear();
        const DialogReply reply = TapOn(dialog, dialog.thumbnail(paper));
        EXPECT_TRUE(reply.consumed);
        EXPECT_EQ(reply.action, DialogAction::StayOpen);
        EXPECT_EQ(tools.paper, paper);
        EXPECT_EQ(view.asked, Requests{"paper"});
    }
    EXPECT_TRUE(context.asked.empty());
    EXPECT_FALSE(book.modified(0)) << "choosing a paper changed a page";
    OkCloses(dialog);
}

// A pencil's colour goes into the store and its toolbar picture; with the
// eraser chosen no pencil takes it. A page's colour is a fill through the
// sketchbook, which notes the whole page as changed, and the fills of one
// picker are one undo step.
TEST_F(DialogDouble, APickedColourGoesWhereTheTargetSaysAndTheScreenHearsOfIt)
{
    struct Case {
        const char* name;
        ColourPickerDialog::Target target;
        int32_t activePencil;
        Requests asked;
    };
    const Case cases[] = {
        {"the active pencil", ColourPickerDialog::Target::Pencil, 3, {"pencil 3", "pencil 3"}},
        {"the eraser chosen", ColourPickerDialog::Target::Pencil, -1, {}},
        {"the page", ColourPickerDialog::Target::Page, 0, {"history", "history"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore fresh;
        book.load();
        // As the screen does when it shows a page: its history follows it.
        book.history().track(0, *book.page(0));
        book.page(0)->takeChanged();
        // The store's ToolState part is the one copy of the choice and the
        // colours.
        fresh.activePencil = c.activePencil;
        view.asked.clear();
        ColourPickerDialog dialog(context, book, fresh, view, c.target);
        dialog.open(*screen);

        // Two swatches of the grid, the first of its top row and the last of
        // its bottom row: the second pick is what stays.
        const Rect grid = dialog.grid()->GetBounds();
        const Surface& image = *dialog.grid()->image;
        const int32_t x = 2 + 24 * 7 + 11, y = 3 + 23 * 9 + 10;
        const RgbColor last = FromRgb565(image.row(y)[x]);
        ASSERT_NE(last, FromRgb565(image.row(13)[13]));
        EXPECT_TRUE(dialog.widgetTapped(*dialog.grid(), grid.left + 13, grid.top + 13).consumed);
        EXPECT_TRUE(dialog.widgetTapped(*dialog.grid(), grid.left + x, grid.top + y).consumed);

        EXPECT_EQ(view.asked, c.asked);
        EXPECT_TRUE(context.asked.empty());
        const SettingsStore defaults;
        for (int32_t i = 0; i < kPencilCount; ++i)
            EXPECT_EQ(fresh.pencilColours[i], i == c.activePencil && c.target == ColourPickerDialog::Target::Pencil
                                                  ? last
                                                  : defaults.pencilColours[i])
                << "pencil " << i;
        if (c.target == ColourPickerDialog::Target::Page) {
            EXPECT_EQ(fresh.canvasColours[0], last);
            EXPECT_TRUE(Filled(*book.page(0), last));
            EXPECT_EQ(book.page(0)->changed, book.page(0)->bounds());
            EXPECT_TRUE(book.modified(0));
            EXPECT_EQ(book.history().undoSteps(0), 1u);
        } else {
            EXPECT_EQ(fresh.canvasColours[0], defaults.canvasColours[0]);
            EXPECT_FALSE(book.modified(0));
            EXPECT_TRUE(book.page(0)->changed.empty());
        }
        OkCloses(dialog);
    }
}

// "Load" and "Exchange" give the main set new colours, which the toolbar
// must show; "Save" only fills the slot.
TEST_F(DialogDouble, OnlyTheButtonsThatChangeTheMainSetTellTheToolbar)
{
    struct Case {
        const char* name;
        int32_t id;
        Requests asked;
        bool mainFromSlot, slotFromMain;
    };
    const Case cases[] = {
        {"Save", IdSetsSave, {}, false, true},
        {"Load", IdSetsLoad, {"pencils"}, true, false},
        {"Exchange", IdSetsExchange, {"pencils"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore fresh;
        RgbColor main[kPencilCount], slot[kPencilCount];
        for (int32_t i = 0; i < kPencilCount; ++i) {
            main[i] = fresh.pencilColours[i] = 0x010101u * static_cast<RgbColor>(i + 1);
            slot[i] = fresh.storedSets[1][i] = 0x200000u + static_cast<RgbColor>(i);
        }
        view.asked.clear();
        PencilSetsDialog dialog(context, fresh, icons, view);
        dialog.open(*screen);
        const Rect row = dialog.slotRect(1);
        EXPECT_TRUE(dialog.stylusDown(row.left + 4, row.top + 4).consumed);
        ASSERT_EQ(dialog.selectedSlot(), 1);
        Widget* button = c.id == IdSetsSave   ? static_cast<Widget*>(dialog.saveButton())
                         : c.id == IdSetsLoad ? static_cast<Widget*>(dialog.loadButton())
                                              : static_cast<Widget*>(dialog.exchangeButton());
        EXPECT_TRUE(TapOn(dialog, button).consumed);

        EXPECT_EQ(view.asked, c.asked);
        for (int32_t i = 0; i < kPencilCount; ++i) {
            EXPECT_EQ(fresh.pencilColours[i], c.mainFromSlot ? slot[i] : main[i]) << "pencil " << i;
            EXPECT_EQ(fresh.storedSets[1][i], c.slotFromMain ? main[i] : slot[i]) << "pencil " << i;
        }
        OkCloses(dialog);
    }
}

// "Ok" writes the page under its name in the documents folder: the working
// box stands while it does, and the notice says where it went.
TEST_F(DialogDouble, SavingAPictureShowsTheWorkingBoxThenTheNotice)
{
    const std::string home = MakeTempFolder("qc-dialog-double");
    ASSERT_FALSE(home.empty());
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    unsetenv("XDG_CONFIG_HOME");

    RgbColor canvas = 0xFFFFFF;
    book.clear(0x3060C0, canvas, false);
    SavePictureDialog dialog(context, book);
    dialog.open(*screen);
    Widget* ok = nullptr;
    for (Widget* widget : screen->widgets)
        if (widget->id == IdOk && widget->visible)
            ok = widget;
    ASSERT_NE(ok, nullptr);
    const DialogReply reply = TapOn(dialog, ok);

    EXPECT_EQ(reply.action, DialogAction::Close);
    EXPECT_TRUE(reply.message.empty());
    ASSERT_EQ(context.asked.size(), 3u);
    EXPECT_EQ(context.asked[0], "working Saving the picture...");
    EXPECT_EQ(context.asked[1], "working gone");
    EXPECT_EQ(context.asked[2].rfind("notice Saved as ", 0), 0u) << context.asked[2];
    EXPECT_TRUE(view.asked.empty());
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    size_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home + "/Documents")) {
        const SurfacePtr saved = LoadImageFile(entry.path().string());
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(Filled(*saved, 0x3060C0));
        ++pictures;
    }
    EXPECT_EQ(pictures, 1u);

    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    RemoveFolder(home);
}

} // namespace
