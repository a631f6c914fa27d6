// The save picture dialog in whole sessions: the proposed name, typing on
// the letter keyboard, where the picture goes, and the outcomes that must
// never lose a picture or write somewhere unexpected: an existing name, an
// empty name, a name no keyboard can type, and a folder that cannot be
// written.

#include "tests/dialogs/dialog_session.h"

#include <cstdio>
#include <cstdlib>

#include "drawing/save_picture_dialog.h"
#include "platform/image_file.h"
#include "raster/font.h"

namespace dialogs_test {
namespace {

class SavePicture : public DialogSession {
protected:
    void OpenSave()
    {
        Tap(screen->parts().saveButton);
        ASSERT_EQ(Kind(), DialogKind::SavePicture);
        dialog = Open<SavePictureDialog>();
        ASSERT_NE(dialog, nullptr);
    }

    std::string FieldText() const { return dialog->fileNameField()->GetText().toUtf8(); }

    void Touch(const std::string& name)
    {
        std::filesystem::create_directories(documents);
        std::ofstream(PicturePath(name)) << "an earlier picture";
    }

    // The current page equals the bitmap file at path.
    ::testing::AssertionResult HoldsThePage(const std::string& path) const
    {
        SurfacePtr read = LoadImageFile(path);
        if (!read)
            return ::testing::AssertionFailure() << path << " is not a bitmap";
        const Surface& page = *screen->sketchbook().page(screen->sketchbook().current());
        if (read->width != page.width || read->height != page.height)
            return ::testing::AssertionFailure() << "size " << read->width << " x " << read->height;
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x)
                if (read->row(y)[x] != page.row(y)[x])
                    return ::testing::AssertionFailure() << "differs at " << x << ", " << y;
        return ::testing::AssertionSuccess();
    }

    // The open save picture dialog; only valid until it closes.
    SavePictureDialog* dialog = nullptr;
};

TEST_F(SavePicture, ProposesTheFirstFreeNumber)
{
    struct Case {
        std::vector<std::string> present;
        std::string proposal;
    };
    const Case cases[] = {
        {{}, "QUILLCASE1"},
        {{"QUILLCASE1", "QUILLCASE2"}, "QUILLCASE3"},
        {{"QUILLCASE1", "QUILLCASE3"}, "QUILLCASE2"},
        {{"QUILLCASE2", "OTHER"}, "QUILLCASE1"},
    };
    Start();
    for (const Case& c : cases) {
        std::filesystem::remove_all(documents);
        for (const std::string& name : c.present)
            Touch(name);
        OpenSave();
        EXPECT_EQ(FieldText(), c.proposal);
        TapCancel();
        EXPECT_EQ(Kind(), DialogKind::None);
    }
}

TEST_F(SavePicture, LayoutOfTheDialog)
{
    Start();
    OpenSave();
    EXPECT_EQ(dialog->fileNameField()->GetBounds(), (Rect{10, 130, 229, 150}));
    EXPECT_EQ(dialog->fileNameField()->maxLength, 30);
    EXPECT_EQ(focusedEntryField, dialog->fileNameField());
    EXPECT_EQ(dialog->instructions()->x, 10);
    EXPECT_EQ(dialog->instructions()->y, 69);
    const Rect ok = dialog->frame().ok()->GetBounds();
    const Rect cancel = dialog->frame().cancel()->GetBounds();
    EXPECT_EQ(ok.top, 225);
    EXPECT_EQ(cancel.top, 208);
    EXPECT_EQ(cancel.right, ok.right);
    // The first key of each keyboard row.
    struct Key {
        char c;
        int32_t x, y;
    };
    for (const Key& k : {Key{'1', 10, 166}, Key{'Q', 10, 182}, Key{'A', 17, 198}, Key{'Z', 25, 214}}) {
        const Widget* key = WidgetWithId(IdFirstKey + k.c);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetBounds().left, k.x) << k.c;
        EXPECT_EQ(key->GetBounds().top, k.y) << k.c;
    }
    TapCancel();
}

TEST_F(SavePicture, CancelWritesNothing)
{
    Start();
    Stroke(20, 20, 100, 100);
    const int32_t widgetsBefore = screen->widgets.count();
    OpenSave();
    Type("CAT");
    TapCancel();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(focusedEntryField, nullptr);
    EXPECT_EQ(WidgetWithId(IdFirstKey + 'C'), nullptr);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    EXPECT_TRUE(PicturesAnywhere().empty());
    EXPECT_TRUE(messages.empty());
}

// The keyboard takes every id from its first key on; a toolbar control in
// that range would type into the name (the undo button once typed an
// invisible character, and the picture could then not be saved).
TEST_F(SavePicture, ControlsBesideTheKeyboardTypeNothing)
{
    Start();
    Stroke(20, 20, 100, 100);
    OpenSave();
    Type("xxxxxxxxxxCAT");
    Tap(screen->canvasButtons().undoButton());
    EXPECT_EQ(Kind(), DialogKind::SavePicture);
    EXPECT_EQ(FieldText(), "CAT");
    TapOk();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PicturesAnywhere(), std::vector<std::string>{PicturePath("CAT")});
}

TEST_F(SavePicture, TypedNameGivesThatBitmapInTheDocumentsFolder)
{
    Start();
    Stroke(20, 20, 200, 150);
    OpenSave();
    Type("xxxxxxxxxxCAT7");
    EXPECT_EQ(FieldText(), "CAT7");
    TapOk();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_FALSE(screen->boxes().working()->visible);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PicturesAnywhere(), std::vector<std::string>{PicturePath("CAT7")});
    EXPECT_TRUE(HoldsThePage(PicturePath("CAT7")));
    EXPECT_EQ(ReadBytes(PicturePath("CAT7")).size(), 230454u);

    // Another image tool (ImageMagick, a test dependency) reads it as the
    // same 240 x 320 picture.
    const std::string command = "identify -format '%m %w %h %[pixel:p{0,0}]\\n' '" + PicturePath("CAT7") + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    ASSERT_TRUE(got);
    EXPECT_STREQ(line, "BMP3 240 320 srgb(248,252,248)\n");

    // The next proposal is made afresh.
    OpenSave();
    EXPECT_EQ(FieldText(), "QUILLCASE1");
    TapCancel();
}

TEST_F(SavePicture, EmptyNameSavesUnderTheProposedName)
{
    Start();
    Touch("QUILLCASE1");
    OpenSave();
    Type("xxxxxxxxxxx");
    EXPECT_EQ(FieldText(), "");
    TapOk();
    EXPECT_TRUE(HoldsThePage(PicturePath("QUILLCASE2")));
    EXPECT_FALSE(std::filesystem::exists(documents + "/.BMP"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SavePicture, AnExistingPictureIsOnlyReplacedWhenTheAnswerIsYes)
{
    Start();
    Stroke(20, 20, 100, 100);
    Touch("CAT");
    OpenSave();
    Type("xxxxxxxxxxxCAT");
    Answer({kNo});
    TapOk();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "A picture with this name already exists. Do you want to replace it?");
    EXPECT_EQ(ReadBytes(PicturePath("CAT")), "an earlier picture");
    // The dialog stays, with the name, for another one.
    EXPECT_EQ(Kind(), DialogKind::SavePicture);
    EXPECT_EQ(FieldText(), "CAT");

    Answer({kYes});
    TapOk();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_TRUE(HoldsThePage(PicturePath("CAT")));
}

// "Cancel" tapped while the replace question waits closes the dialog under
// the running Ok handler: the answer "Yes" then writes nothing.
TEST_F(SavePicture, CancelDuringTheReplaceQuestionWritesNothing)
{
    Start();
    Stroke(20, 20, 100, 100);
    Touch("CAT");
    const int32_t widgetsBefore = screen->widgets.count();
    OpenSave();
    Type("xxxxxxxxxxxCAT");
    onMessage = [this](const std::string&) { TapDuringMessage(WidgetWithId(IdCancel)); };
    Answer({kYes});
    TapOk();
    onMessage = nullptr;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(ReadBytes(PicturePath("CAT")), "an earlier picture");
    EXPECT_EQ(PicturesAnywhere(), std::vector<std::string>{PicturePath("CAT")});
    EXPECT_FALSE(screen->boxes().working()->visible);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
}

TEST_F(SavePicture, AFailedWriteIsReported)
{
    Start();
    // A plain file where the documents folder should be: nothing can be
    // written there, whoever runs the test.
    std::ofstream(documents) << "not a folder";
    OpenSave();
    TapOk();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The picture could not be saved.");
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_FALSE(screen->boxes().working()->visible);
    EXPECT_FALSE(screen->boxes().notice()->visible) << "no \"Saved as\" for a picture that was not saved";
    EXPECT_EQ(ReadBytes(documents), "not a folder");
}

TEST_F(SavePicture, TheInstructionsNameTheDocumentsFolderWhereTheFontsCan)
{
    // The documents folder as the desktop's user-dirs.dirs names it; the
    // instructions end in its last path component, or in "your documents
    // folder" where that has a character the fonts lack or does not fit.
    struct Case {
        std::string folder;
        std::string ending;
    };
    const Case cases[] = {
        {"Documents", "It goes into the Documents folder."},
        {"Dokumente", "It goes into the Dokumente folder."},
        {"My pictures_2", "It goes into the My pictures_2 folder."},
        {"Files/Drawings", "It goes into the Drawings folder."},
        {"Dokument\xC3\xA9", "It goes into the Dokument\xC3\xA9 folder."},
        {"\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B",
         "It goes into the \xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B folder."},
        {"\xE6\x96\x87\xE6\x9B\xB8", "It goes into your documents folder."}, // no glyphs for it
        {"Dok\xFF", "It goes into your documents folder."},                  // no UTF-8
        {std::string(60, 'W'), "It goes into your documents folder."},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::filesystem::create_directories(root + "/config");
        std::ofstream(root + "/config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/" << c.folder << "\"\n";
        OpenSave();
        const std::string text = dialog->instructions()->GetText().toUtf8();
        ASSERT_GE(text.size(), c.ending.size());
        EXPECT_EQ(text.substr(text.size() - c.ending.size()), c.ending);
        EXPECT_EQ(text.find('<'), std::string::npos);
        EXPECT_LE(dialog->instructions()->lines.count(), 4);
        TapCancel();
    }
}

TEST_F(SavePicture, ASavedPictureIsConfirmedByANoticeThatGoesByItself)
{
    struct Case {
        std::string typed;
        std::string start, end;
    };
    // Thirty wide capitals do not fit one line: the name is cut short.
    const Case cases[] = {
        {"CAT", "Saved as CAT.BMP", ""},
        {std::string(30, 'W'), "Saved as WWWWWWWWWW", "W...BMP"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenSave();
        Type(std::string(12, 'x') + c.typed);
        TapOk();
        ASSERT_EQ(Kind(), DialogKind::None);
        ASSERT_TRUE(std::filesystem::exists(PicturePath(c.typed)));
        BoxWidget* notice = screen->boxes().notice();
        EXPECT_TRUE(notice->visible);
        const std::string caption = notice->caption.toUtf8();
        EXPECT_EQ(caption.substr(0, c.start.size()), c.start);
        EXPECT_EQ(caption.substr(caption.size() - c.end.size()), c.end);
        EXPECT_LE(notice->GetBounds().width(), 240 - 8);
        const Rect box = notice->GetBounds();
        EXPECT_LE(std::abs(box.left + box.right - 240), 1) << "centred: " << box.left << " to " << box.right;
        EXPECT_LE(std::abs(box.top + box.bottom - 320), 1);
        EXPECT_LE(TextWidth(*notice->captionFont, notice->caption) + 2, notice->GetBounds().width());
        // Still there a second later, gone within two seconds, with no tap.
        Run(1000);
        EXPECT_TRUE(notice->visible);
        Run(1000);
        EXPECT_FALSE(notice->visible);
        EXPECT_TRUE(messages.empty());
    }

    // A dialog opened while the notice is up takes its place.
    OpenSave();
    Type("xxxxxxxxxxxxDOG");
    TapOk();
    ASSERT_TRUE(screen->boxes().notice()->visible);
    OpenSave();
    EXPECT_FALSE(screen->boxes().notice()->visible);
    TapCancel();
}

TEST_F(SavePicture, NamesNoKeyboardCanTypeAreRefused)
{
    Start();
    for (const char* name : {"../ESCAPED", ".HIDDEN", "A/B", "SPACE D", "small", "LONGERTHANTHIRTYCHARACTERSXXXXX"}) {
        messages.clear();
        OpenSave();
        dialog->fileNameField()->maxLength = 100;
        dialog->fileNameField()->SetText(WString(name));
        TapOk();
        EXPECT_EQ(Kind(), DialogKind::None) << name;
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0], "The picture could not be saved.") << name;
    }
    EXPECT_TRUE(PicturesAnywhere().empty());
    std::error_code error;
    EXPECT_FALSE(std::filesystem::exists(root + "/ESCAPED.BMP", error));
}

} // namespace
} // namespace dialogs_test
