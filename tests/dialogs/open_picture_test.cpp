// The open picture dialog in whole sessions: reached from the save picture
// dialog, the grid of the documents folder's pictures a page at a time,
// putting one onto the page as an undo step that the autosave writes, and
// the folder that has none, thousands or one gone bad.

#include "tests/dialogs/dialog_session.h"
#include "tests/support/surfaces.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/settings_store.h"
#include "drawing/open_picture_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "platform/picture_folder.h"
#include "raster/bitmap_codec.h"
#include "raster/font.h"
#include "raster/png_encoder.h"

namespace dialogs_test {
namespace {

const char* const kPutQuestion = "Put the picture on this page? Undo brings the drawing back.";

constexpr Pixel565 kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kYellow = 0xFFE0;

// A 240 x 320 picture in four quarters of their own colour.
SurfacePtr Quarters(Pixel565 topLeft, Pixel565 topRight, Pixel565 bottomLeft, Pixel565 bottomRight)
{
    SurfacePtr s = CreateSurface(240, 320);
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            s->row(y)[x] = y < 160 ? (x < 120 ? topLeft : topRight) : (x < 120 ? bottomLeft : bottomRight);
    return s;
}

SurfacePtr Copy(const Surface& s)
{
    SurfacePtr c = CreateSurface(s.width, s.height);
    std::copy_n(s.pixels.get(), static_cast<size_t>(s.width) * s.height, c->pixels.get());
    return c;
}

class OpenPicture : public DialogSession {
protected:
    void SetUp() override
    {
        DialogSession::SetUp();
        std::filesystem::create_directories(documents);
    }

    // A picture in the documents folder, modified at the given second.
    void Save(const std::string& name, const Surface& picture, time_t modified)
    {
        ASSERT_TRUE(SaveImageFile(picture, PicturePath(name)));
        Age(name, modified);
    }

    void Age(const std::string& name, time_t modified)
    {
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, PicturePath(name).c_str(), times, 0), 0);
    }

    // A black picture that takes no room on the disk.
    void SaveSparse(const std::string& name, time_t modified)
    {
        const std::vector<uint8_t> bytes = EncodeBitmap(*CreateSurface(240, 320));
        const int fd = open(PicturePath(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), kBitmapHeadersSize), static_cast<ssize_t>(kBitmapHeadersSize));
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
        close(fd);
        Age(name, modified);
    }

    // Save picture, then its "Open".
    void OpenTheGrid()
    {
        Tap(screen->parts().saveButton);
        auto* save = Open<SavePictureDialog>();
        ASSERT_NE(save, nullptr);
        Tap(save->openButton());
        ASSERT_EQ(Kind(), DialogKind::OpenPicture);
        dialog = Open<OpenPictureDialog>();
        ASSERT_NE(dialog, nullptr);
    }

    const Surface& Page() const { return *screen->sketchbook().page(screen->sketchbook().current()); }

    std::vector<int32_t> VisibleCells() const
    {
        std::vector<int32_t> slots;
        for (int32_t slot = 0; slot < kPicturesPerPage; ++slot)
            if (dialog->thumbnailWidget(slot)->visible)
                slots.push_back(slot);
        return slots;
    }

    std::string Label() const { return dialog->pageLabel()->GetText().toUtf8(); }

    // A tmpfs of its own over the documents folder (root only), what was
    // there copied in: read-only, small, or small and filled to the last
    // block. False when it cannot be mounted.
    enum class Disk { ReadOnly, Small, Full };
    bool MountTmpfs(const char* size, Disk disk)
    {
        const std::string saved = root + "/saved";
        std::filesystem::remove_all(saved);
        std::filesystem::copy(documents, saved);
        if (mount("tmpfs", documents.c_str(), "tmpfs", 0, (std::string("size=") + size + ",mode=0755").c_str()) != 0)
            return false;
        mounted_ = documents;
        std::filesystem::copy(saved, documents, std::filesystem::copy_options::recursive);
        if (disk == Disk::Full) {
            std::ofstream fill(documents + "/FILL", std::ios::binary);
            const std::string block(4096, 'x');
            while (fill.write(block.data(), static_cast<std::streamsize>(block.size())))
                ;
        }
        return disk != Disk::ReadOnly ||
               mount(nullptr, documents.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    void Unmount()
    {
        if (!mounted_.empty())
            umount2(mounted_.c_str(), MNT_DETACH);
        mounted_.clear();
    }

    void TearDown() override
    {
        Unmount();
        DialogSession::TearDown();
    }

    // The open dialog; only valid until it closes.
    OpenPictureDialog* dialog = nullptr;

private:
    std::string mounted_;
};

TEST_F(OpenPicture, OpenStandsAboveCancelClearOfTheKeys)
{
    Start();
    Tap(screen->parts().saveButton);
    auto* save = Open<SavePictureDialog>();
    ASSERT_NE(save, nullptr);
    const Rect open = save->openButton()->GetBounds();
    const Rect cancel = save->frame().cancel()->GetBounds();
    EXPECT_EQ(open.right, cancel.right);
    EXPECT_EQ(open.top, cancel.top - 2 - 15);
    for (Widget* widget : screen->widgets) {
        if (widget->id < IdFirstKey || widget->id >= IdFirstKey + 500 || !widget->visible)
            continue;
        const Rect key = widget->GetBounds();
        const bool apart = key.right <= open.left || open.right <= key.left || key.bottom <= open.top ||
                           open.bottom <= key.top;
        EXPECT_TRUE(apart) << "key " << static_cast<char>(widget->id - IdFirstKey);
    }
    // The rest of the layout stays as it was.
    EXPECT_EQ(cancel.top, 208);
    EXPECT_EQ(save->frame().ok()->GetBounds().top, 225);
    EXPECT_EQ(save->fileNameField()->GetBounds(), (Rect{10, 130, 229, 150}));
    TapCancel();
}

TEST_F(OpenPicture, AnEmptyFolderSaysSoAndCancelChangesNothing)
{
    Start();
    Stroke(20, 20, 200, 200);
    const SurfacePtr before = Copy(Page());
    const size_t steps = screen->sketchbook().history().undoSteps(screen->sketchbook().current());
    const int32_t widgetsBefore = screen->widgets.count();
    std::filesystem::remove_all(documents);

    OpenTheGrid();
    // The save picture dialog is gone, keys and field with it.
    EXPECT_EQ(WidgetWithId(IdFirstKey + 'Q'), nullptr);
    EXPECT_EQ(focusedEntryField, nullptr);
    EXPECT_TRUE(dialog->emptyNotice()->visible);
    EXPECT_EQ(dialog->emptyNotice()->GetText().toUtf8(),
              "There are no saved pictures yet. The pictures you save will be shown here.");
    EXPECT_TRUE(VisibleCells().empty());
    EXPECT_FALSE(dialog->previousButton()->visible || dialog->nextButton()->visible || dialog->pageLabel()->visible);
    EXPECT_FALSE(dialog->frame().ok()->visible);
    EXPECT_TRUE(dialog->frame().cancel()->visible);

    TapCancel();
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(screen->widgets.count(), widgetsBefore);
    EXPECT_TRUE(SamePixels(Page(), *before));
    EXPECT_EQ(screen->sketchbook().history().undoSteps(screen->sketchbook().current()), steps);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OpenPicture, ATappedPictureGoesOntoThePageAsOneUndoStep)
{
    const SurfacePtr sun = Quarters(kRed, kGreen, kBlue, kYellow);
    const SurfacePtr old = Quarters(kBlue, kBlue, kGreen, kGreen);
    Save("OLD", *old, 1000);
    Save("SUN", *sun, 2000);
    // Not a page's size: never shown.
    ASSERT_TRUE(SaveImageFile(*CreateSurface(320, 240), PicturePath("WIDE")));

    Start();
    Stroke(20, 20, 200, 200);
    const SurfacePtr drawn = Copy(Page());
    const size_t steps = screen->sketchbook().history().undoSteps(screen->sketchbook().current());
    OpenTheGrid();

    // Newest first, each as a 48 x 64 thumbnail in its cell.
    EXPECT_EQ(VisibleCells(), (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(dialog->emptyNotice()->visible);
    EXPECT_FALSE(dialog->nextButton()->visible);
    const Surface* first = dialog->thumbnail(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->width, 48);
    ASSERT_EQ(first->height, 64);
    struct Probe {
        int32_t x, y;
        Pixel565 colour;
    };
    for (const Probe& p :
         {Probe{0, 0, kRed}, Probe{23, 31, kRed}, Probe{24, 0, kGreen}, Probe{0, 32, kBlue}, Probe{47, 63, kYellow}})
        EXPECT_EQ(first->row(p.y)[p.x], p.colour) << p.x << ", " << p.y;
    ASSERT_NE(dialog->thumbnail(1), nullptr);
    EXPECT_EQ(dialog->thumbnail(1)->row(0)[0], kBlue);
    EXPECT_EQ(dialog->thumbnailWidget(0)->GetBounds(), (Rect{12, 36, 60, 100}));
    EXPECT_EQ(dialog->thumbnailWidget(1)->GetBounds(), (Rect{68, 36, 116, 100}));

    // The names stand under the thumbnails, centred.
    EXPECT_EQ(dialog->nameLabel(0)->GetText().toUtf8(), "SUN");
    EXPECT_EQ(dialog->nameLabel(1)->GetText().toUtf8(), "OLD");
    const Rect name = dialog->nameLabel(0)->GetBounds();
    EXPECT_GE(name.top, 100);
    EXPECT_EQ(name.left + name.right, 12 + 60);

    // The first tap chooses: the ring and the actions, nothing opened yet.
    EXPECT_FALSE(dialog->openButton()->visible || dialog->shareButton()->visible);
    Tap(dialog->thumbnailWidget(1));
    EXPECT_EQ(dialog->chosen(), 1);
    Tap(dialog->thumbnailWidget(0));
    EXPECT_EQ(dialog->chosen(), 0);
    EXPECT_TRUE(dialog->choiceRing().outer()->visible);
    EXPECT_TRUE(dialog->openButton()->visible && dialog->shareButton()->visible);
    EXPECT_TRUE(SamePixels(Page(), *drawn));
    // The second tap on it opens it, once the child has said yes to putting
    // it over the drawing.
    Answer({kYes});
    Tap(dialog->thumbnailWidget(0));
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(messages, std::vector<std::string>{kPutQuestion});
    EXPECT_TRUE(SamePixels(Page(), *sun));
    EXPECT_TRUE(screen->sketchbook().modified(screen->sketchbook().current()));
    EXPECT_EQ(screen->sketchbook().history().undoSteps(screen->sketchbook().current()), steps + 1);

    // Undo puts the drawing back, redo the picture again.
    EXPECT_TRUE(screen->Undo());
    EXPECT_TRUE(SamePixels(Page(), *drawn));
    EXPECT_TRUE(screen->Redo());
    EXPECT_TRUE(SamePixels(Page(), *sun));

    // The autosave writes it as it writes a stroke.
    Run(2500);
    const SurfacePtr written = LoadImageFile(PagePath(1));
    ASSERT_TRUE(written);
    EXPECT_TRUE(SamePixels(*written, *sun));
    EXPECT_FALSE(screen->sketchbook().modified(screen->sketchbook().current()));
}

// Thousands of pictures: the dialog opens within one tap, reads whole only
// the eight of the grid page it shows, and pages on and back.
TEST_F(OpenPicture, ThousandsOfPicturesArePagedAndOnlyTheShownPageIsRead)
{
    for (int32_t i = 0; i < 3000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%04i", i);
        SaveSparse(name, 10000 + i);
    }
    // The newest one in colour.
    Save("NEWEST", *Quarters(kRed, kRed, kRed, kRed), 20000);

    Start();
    OpenTheGrid();
    const PictureFolder::Limits limits;
    EXPECT_EQ(dialog->folder()->pictures().size(), limits.listed);
    EXPECT_EQ(dialog->gridPages(), 30);
    EXPECT_EQ(dialog->folder()->work().loads, 8u);
    EXPECT_EQ(dialog->folder()->work().headers, limits.listed);
    EXPECT_EQ(VisibleCells().size(), 8u);
    ASSERT_NE(dialog->thumbnail(0), nullptr);
    EXPECT_EQ(dialog->thumbnail(0)->row(10)[10], kRed);
    ASSERT_NE(dialog->thumbnail(1), nullptr);
    EXPECT_EQ(dialog->thumbnail(1)->row(10)[10], 0);
    EXPECT_EQ(Label(), "1 / 30");
    EXPECT_TRUE(dialog->previousButton()->visible);
    EXPECT_FALSE(dialog->previousButton()->tappable);
    EXPECT_TRUE(dialog->nextButton()->tappable);

    Tap(dialog->nextButton());
    EXPECT_EQ(dialog->gridPage(), 1);
    EXPECT_EQ(Label(), "2 / 30");
    EXPECT_EQ(dialog->folder()->work().loads, 16u);
    EXPECT_TRUE(dialog->previousButton()->tappable);
    Tap(dialog->previousButton());
    EXPECT_EQ(dialog->gridPage(), 0);
    EXPECT_EQ(dialog->folder()->work().loads, 24u);

    // To the last page, where "next" goes dim.
    for (int32_t i = 0; i < 29; ++i)
        Tap(dialog->nextButton());
    EXPECT_EQ(Label(), "30 / 30");
    EXPECT_FALSE(dialog->nextButton()->tappable);
    EXPECT_EQ(dialog->folder()->work().loads, 24u + 29u * 8u);
    TapCancel();
    EXPECT_EQ(Kind(), DialogKind::None);
}

TEST_F(OpenPicture, TheLastGridPageShowsWhatIsLeft)
{
    for (int32_t i = 0; i < 10; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%i", 100 + i);
        SaveSparse(name, 1000 + i);
    }
    Start();
    OpenTheGrid();
    EXPECT_EQ(dialog->gridPages(), 2);
    Tap(dialog->nextButton());
    EXPECT_EQ(VisibleCells(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Label(), "2 / 2");
    // The page key turns the page under the dialog: the picture goes onto
    // the page shown when it is tapped, and only there.
    Key(0x26);
    ASSERT_EQ(screen->sketchbook().current(), 1);
    Tap(dialog->thumbnailWidget(1));
    Tap(dialog->openButton());
    EXPECT_EQ(Kind(), DialogKind::None);
    EXPECT_EQ(Page().row(0)[0], 0);
    EXPECT_EQ(screen->sketchbook().page(0)->row(0)[0], 0xFFFF);
    EXPECT_FALSE(screen->sketchbook().modified(0));
    EXPECT_TRUE(screen->Undo());
    EXPECT_EQ(Page().row(0)[0], 0xFFFF);
}

TEST_F(OpenPicture, APictureSpoiledAfterListingIsReportedAndChangesNothing)
{
    Save("SUN", *Quarters(kRed, kGreen, kBlue, kYellow), 2000);
    Start();
    Stroke(20, 20, 200, 200);
    const SurfacePtr drawn = Copy(Page());
    const size_t steps = screen->sketchbook().history().undoSteps(screen->sketchbook().current());
    OpenTheGrid();
    ASSERT_EQ(VisibleCells(), std::vector<int32_t>{0});

    // Another program cuts the file short while the grid is up.
    Tap(dialog->thumbnailWidget(0));
    ASSERT_EQ(truncate(PicturePath("SUN").c_str(), 5000), 0);
    Tap(dialog->thumbnailWidget(0));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This picture could not be opened.");
    EXPECT_EQ(Kind(), DialogKind::OpenPicture);
    EXPECT_TRUE(VisibleCells().empty()) << "its thumbnail is gone";
    EXPECT_EQ(dialog->chosen(), -1);
    EXPECT_FALSE(dialog->openButton()->visible);
    EXPECT_TRUE(SamePixels(Page(), *drawn));
    EXPECT_EQ(screen->sketchbook().history().undoSteps(screen->sketchbook().current()), steps);
    TapCancel();
    EXPECT_EQ(Kind(), DialogKind::None);
}

// A picture whose neighbouring pixels differ: its PNG does not shrink to
// nothing, so that a small disk fills up.
SurfacePtr Noise()
{
    SurfacePtr s = CreateSurface(240, 320);
    for (int32_t i = 0; i < 240 * 320; ++i)
        s->pixels[static_cast<size_t>(i)] = static_cast<Pixel565>(i * 2654435761u >> 16);
    return s;
}

// Whether the PNG at path is picture enlarged by 4, pixel for pixel.
::testing::AssertionResult IsEnlarged(const std::string& path, const Surface& picture)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DecodedPng png;
    if (!DecodePng(bytes, png))
        return ::testing::AssertionFailure() << path << " is no PNG";
    if (png.width != 960 || png.height != 1280)
        return ::testing::AssertionFailure() << "size " << png.width << " x " << png.height;
    for (int32_t y = 0; y < 1280; ++y)
        for (int32_t x = 0; x < 960; ++x) {
            const RgbColor c = FromRgb565(picture.row(y / 4)[x / 4]);
            const uint8_t* p = &png.rgba[4 * (static_cast<size_t>(y) * 960 + static_cast<size_t>(x))];
            if (p[0] != (c & 0xFF) || p[1] != (c >> 8 & 0xFF) || p[2] != (c >> 16 & 0xFF) || p[3] != 0xFF)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
        }
    return ::testing::AssertionSuccess();
}

// Share, case by case: what the notice or the message says, and that the
// PNG is either whole beside the picture or not there at all, with no
// temporary file left.
TEST_F(OpenPicture, ShareWritesTheEnlargedPngBesideThePictureOrSaysWhyNot)
{
    struct Case {
        const char* what;
        std::string name;
        // Run with the grid up and the picture chosen; false skips the case.
        std::function<bool()> spoil;
        std::string notice; // the start of the notice, or empty
        std::string noticeEnd;
        std::string message; // the message, or empty
    };
    const bool asRoot = geteuid() == 0;
    const std::string wide(30, 'W');
    const Case cases[] = {
        {"a short name", "SUN", nullptr, "Ready to send: SUN.PNG", "", ""},
        {"a long name", wide, nullptr, "Ready to send: WWW", "W...PNG", ""},
        {"a picture spoiled after listing", "SUN", [&] { return truncate(PicturePath("SUN").c_str(), 5000) == 0; }, "",
         "", "This picture could not be shared."},
        {"a folder without write permission", "SUN",
         [&] {
             if (asRoot)
                 return MountTmpfs("4m", Disk::ReadOnly); // as root only a read-only mount refuses
             return chmod(documents.c_str(), 0555) == 0;
         },
         "", "", "This folder cannot be written to. The picture could not be shared."},
        {"a full disk", "SUN", [&] { return asRoot && MountTmpfs("256k", Disk::Small); }, "", "",
         "The disk is full. The picture could not be shared."},
    };
    const SurfacePtr noise = Noise();
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        Save(c.name, *noise, 1000);
        messages.clear();
        OpenTheGrid();
        Tap(dialog->thumbnailWidget(0));
        ASSERT_TRUE(dialog->shareButton()->visible);
        if (c.spoil && !c.spoil()) {
            std::printf("[  SKIPPED ] %s: %s\n", c.what,
                        asRoot ? "no tmpfs can be mounted here" : "a full disk needs a tmpfs, which only root mounts");
            TapCancel();
            continue;
        }
        Tap(dialog->shareButton());
        EXPECT_EQ(Kind(), DialogKind::OpenPicture) << "the dialog stays for the next picture";
        const std::string png = documents + "/" + c.name + ".PNG";
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(IsEnlarged(png, *noise));
            BoxWidget* notice = screen->boxes().notice();
            EXPECT_TRUE(notice->visible);
            const std::string caption = notice->caption.toUtf8();
            EXPECT_EQ(caption.substr(0, c.notice.size()), c.notice);
            EXPECT_EQ(caption.substr(caption.size() - c.noticeEnd.size()), c.noticeEnd);
            EXPECT_LE(TextWidth(*notice->captionFont, notice->caption) + 2, notice->GetBounds().width());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
            EXPECT_FALSE(std::filesystem::exists(png));
        }
        for (const auto& entry : std::filesystem::directory_iterator(documents))
            EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
        TapCancel();
        chmod(documents.c_str(), 0755);
        Unmount();
        Run(2500);
    }
}

// Open, case by case: a blank page takes the picture at once, a drawing is
// asked about first and kept on "No", a long name opens as a short one, and
// a picture spoiled after listing says so and changes nothing.
TEST_F(OpenPicture, OpeningAsksOverADrawingAndOnlyThere)
{
    struct Case {
        const char* what;
        std::string name;
        // The page filled with a colour (a clear), and a stroke drawn on it.
        bool cleared, drawFirst;
        int32_t answer;
        // Run with the grid up and the picture chosen.
        std::function<bool()> spoil;
        std::vector<std::string> messages;
        bool opened;
    };
    const std::string wide(30, 'W');
    auto cutShort = [&] { return truncate(PicturePath("SUN").c_str(), 5000) == 0; };
    auto readOnly = [&] { return chmod(documents.c_str(), 0555) == 0; };
    const Case cases[] = {
        {"a blank page", "SUN", false, false, kNo, nullptr, {}, true},
        {"a page cleared to a colour is blank too", "SUN", true, false, kNo, nullptr, {}, true},
        {"a drawing on a coloured page, and no", "SUN", true, true, kNo, nullptr, {kPutQuestion}, false},
        {"a long name, and yes", wide, false, true, kYes, nullptr, {kPutQuestion}, true},
        {"a folder without write permission: opening only reads",
         "SUN",
         false,
         true,
         kYes,
         readOnly,
         {kPutQuestion},
         true},
        {"a picture spoiled after listing",
         "SUN",
         false,
         true,
         kYes,
         cutShort,
         {"This picture could not be opened."},
         false},
    };
    const SurfacePtr sun = Quarters(kRed, kGreen, kBlue, kYellow);
    Start();
    int32_t page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a page of its own, from a blank one.
        if (&c != cases) {
            Key(0x26);
            ASSERT_EQ(screen->sketchbook().current(), ++page);
        }
        if (c.cleared) {
            RgbColor canvas = 0xFFFFFF;
            screen->sketchbook().clear(0x00FF00, canvas, false);
        }
        if (c.drawFirst)
            Stroke(20, 20, 200, 200);
        const SurfacePtr before = Copy(Page());
        const size_t steps = screen->sketchbook().history().undoSteps(page);
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        Save(c.name, *sun, 1000);
        messages.clear();
        OpenTheGrid();
        Tap(dialog->thumbnailWidget(0));
        if (c.spoil) {
            ASSERT_TRUE(c.spoil());
        }
        Answer({c.answer});
        Tap(dialog->openButton());
        EXPECT_EQ(messages, c.messages);
        if (c.opened) {
            EXPECT_EQ(Kind(), DialogKind::None);
            EXPECT_TRUE(SamePixels(Page(), *sun));
            EXPECT_EQ(screen->sketchbook().history().undoSteps(page), steps + 1);
            EXPECT_TRUE(screen->Undo());
            EXPECT_TRUE(SamePixels(Page(), *before)) << "undo brings the page back";
        } else {
            EXPECT_EQ(Kind(), DialogKind::OpenPicture);
            EXPECT_TRUE(SamePixels(Page(), *before));
            EXPECT_EQ(screen->sketchbook().history().undoSteps(page), steps);
            TapCancel();
        }
        chmod(documents.c_str(), 0755);
        answers.clear();
    }
}

// Delete, case by case: the question with the picture's name, the code
// where a lock is in force, and where the file went: the trash with its
// .trashinfo, removed where no trash can take it, or left where it was with
// the message. Nothing half-written stays in the folder or the trashes.
TEST_F(OpenPicture, DeleteAsksThenMovesThePictureToTheTrashOrSaysWhyNot)
{
    enum class Then { Trashed, Removed, Kept };
    struct Case {
        const char* what;
        std::string name;
        int32_t answer;
        // The parent lock's code in force, or empty; the code typed.
        std::string lock, typed;
        // Run with the grid up and the picture chosen; false skips the case.
        std::function<bool()> spoil;
        std::vector<std::string> messages;
        Then then;
    };
    const bool asRoot = geteuid() == 0;
    const std::string wide(30, 'W');
    const std::string question = "Delete the picture SUN?";
    const Case cases[] = {
        {"a short name", "SUN", kYes, "", "", nullptr, {question}, Then::Trashed},
        {"a long name", wide, kYes, "", "", nullptr, {"Delete the picture " + wide + "?"}, Then::Trashed},
        {"no to the question", "SUN", kNo, "", "", nullptr, {question}, Then::Kept},
        {"the lock and its code", "SUN", kYes, "2580", "2580", nullptr, {question}, Then::Trashed},
        {"the lock and a wrong code",
         "SUN",
         kYes,
         "2580",
         "1111",
         nullptr,
         {question, "That is not the code."},
         Then::Kept},
        {"a picture spoiled after listing",
         "SUN",
         kYes,
         "",
         "",
         [&] { return truncate(PicturePath("SUN").c_str(), 5000) == 0; },
         {question},
         Then::Trashed},
        {"a picture gone after listing",
         "SUN",
         kYes,
         "",
         "",
         [&] { return std::filesystem::remove(PicturePath("SUN")); },
         {question, "This picture could not be deleted."},
         Then::Removed},
        {"a folder without write permission",
         "SUN",
         kYes,
         "",
         "",
         [&] { return asRoot ? MountTmpfs("4m", Disk::ReadOnly) : chmod(documents.c_str(), 0555) == 0; },
         {question, "This picture could not be deleted."},
         Then::Kept},
        {"a full disk",
         "SUN",
         kYes,
         "",
         "",
         [&] { return asRoot && MountTmpfs("4m", Disk::Full); },
         {question},
         Then::Removed},
    };
    const SurfacePtr sun = Quarters(kRed, kGreen, kBlue, kYellow);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(documents);
        std::filesystem::remove_all(root + "/data/Trash");
        std::filesystem::create_directories(documents);
        // Ten pictures, the one to delete the newest: the grid closes up
        // over its place when it goes.
        for (int32_t i = 0; i < 9; ++i)
            Save("OLD" + std::to_string(i), *sun, 1000 + i);
        Save(c.name, *sun, 5000);
        screen->SetLockInForce(c.lock.empty() ? WString() : SettingsStore::digestOf(WString::fromUtf8(c.lock)));
        messages.clear();
        OpenTheGrid();
        Tap(dialog->thumbnailWidget(0));
        ASSERT_TRUE(dialog->deleteButton()->visible);
        if (c.spoil && !c.spoil()) {
            std::printf("[  SKIPPED ] %s: %s\n", c.what,
                        asRoot ? "no tmpfs can be mounted here" : "a full disk needs a tmpfs, which only root mounts");
            TapCancel();
            continue;
        }
        Answer({c.answer});
        Tap(dialog->deleteButton());
        if (!c.lock.empty()) {
            ASSERT_EQ(Kind(), DialogKind::EnterPassword);
            Type(c.typed);
            TapOk();
        }
        // The open dialog stays (or is back after the code) with the grid as
        // the folder is now.
        ASSERT_EQ(Kind(), DialogKind::OpenPicture);
        dialog = Open<OpenPictureDialog>();
        EXPECT_EQ(messages, c.messages);
        const bool gone = c.then != Then::Kept;
        const std::string picture = PicturePath(c.name);
        EXPECT_EQ(std::filesystem::exists(picture), !gone);
        EXPECT_EQ(dialog->folder()->pictures().size(), gone ? 9u : 10u);
        if (gone) {
            EXPECT_EQ(dialog->chosen(), -1);
            for (int32_t slot = 0; slot < kPicturesPerPage; ++slot)
                EXPECT_EQ(dialog->nameLabel(slot)->GetText().toUtf8().substr(0, 3), "OLD") << "slot " << slot;
        }
        const std::string trashed = root + "/data/Trash/files/" + c.name + ".BMP";
        const std::string info = root + "/data/Trash/info/" + c.name + ".BMP.trashinfo";
        if (c.then == Then::Trashed) {
            const SurfacePtr back = LoadImageFile(trashed);
            if (!c.spoil) {
                ASSERT_TRUE(back) << "whole in the trash";
                EXPECT_TRUE(SamePixels(*back, *sun));
            }
            std::ifstream in(info);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_NE(text.find("Path=" + std::filesystem::canonical(documents).string() + "/" + c.name + ".BMP\n"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_FALSE(std::filesystem::exists(trashed));
            EXPECT_FALSE(std::filesystem::exists(info));
        }
        // Nothing half-written: no temporary, and no .trashinfo without its file.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(documents))
            EXPECT_FALSE(IsTemporaryName(entry.path().filename().string())) << entry.path();
        const std::string topTrash = documents + "/.Trash-" + std::to_string(getuid());
        if (std::filesystem::exists(topTrash + "/info")) {
            EXPECT_TRUE(std::filesystem::is_empty(topTrash + "/info"));
        }
        TapCancel();
        chmod(documents.c_str(), 0755);
        Unmount();
        Run(2500);
    }
    screen->SetLockInForce(WString());
}

} // namespace
} // namespace dialogs_test
