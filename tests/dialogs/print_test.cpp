// Printing from the dialogs against a printing system of the test's own (a
// private cupsd with a capture queue): "Print" of the save picture dialog
// (the current page) and of the open picture dialog (a saved picture), case
// by case with the notice or the message each gives, and for a job that
// went, exactly one job in colour whose image is the picture enlarged.

#include "tests/dialogs/dialog_session.h"
#include "tests/support/private_cupsd.h"
#include "tests/support/surfaces.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "document/settings_store.h"
#include "drawing/open_picture_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "platform/image_file.h"
#include "platform/print_job.h"
#include "platform/registry.h"
#include "raster/png_encoder.h"

namespace dialogs_test {
namespace {

// Whether png is picture enlarged by PrintJob::kScale, pixel for pixel.
::testing::AssertionResult IsEnlarged(const std::vector<uint8_t>& bytes, const Surface& picture)
{
    DecodedPng png;
    if (!DecodePng(bytes, png))
        return ::testing::AssertionFailure() << "the job is no PNG (" << bytes.size() << " bytes)";
    const int32_t scale = PrintJob::kScale;
    if (png.width != picture.width * scale || png.height != picture.height * scale)
        return ::testing::AssertionFailure() << "size " << png.width << " x " << png.height;
    for (int32_t y = 0; y < png.height; ++y)
        for (int32_t x = 0; x < png.width; ++x) {
            const RgbColor c = FromRgb565(picture.row(y / scale)[x / scale]);
            const uint8_t* p =
                &png.rgba[4 * (static_cast<size_t>(y) * static_cast<size_t>(png.width) + static_cast<size_t>(x))];
            if (p[0] != (c & 0xFF) || p[1] != (c >> 8 & 0xFF) || p[2] != (c >> 16 & 0xFF))
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
        }
    return ::testing::AssertionSuccess();
}

class Print : public DialogSession {
protected:
    void SetUp() override
    {
        if (const std::string why = PrivateCupsd::unavailable(); !why.empty())
            GTEST_SKIP() << why;
        DialogSession::SetUp();
        // The settings file is this test's own, for its printer= line.
        SetRegistryFolder(root + "/config");
    }

    void TearDown() override
    {
        DialogSession::TearDown();
        SetRegistryFolder("/dev/null/quillcase-tests"); // document/settings_test_instance.cpp
    }

    // printer="NAME" in the settings file, as a parent writes it.
    void SetPrinter(const std::string& name)
    {
        std::filesystem::create_directories(theSettings().folder());
        std::ofstream(theSettings().folder() + "/Quillcase.conf", std::ios::app)
            << "[General]\nprinter=\"" << name << "\"\n";
    }

    std::string Notice() const
    {
        const BoxWidget* notice = screen->boxes().notice();
        return notice->visible ? notice->caption.toUtf8() : std::string();
    }
};

struct Case {
    const char* what;
    // Sets the printing system up; false skips the case.
    std::function<bool(PrivateCupsd&)> prepare;
    const char* printer; // printer= in the settings, or null
    std::string notice;
    std::string message;
    size_t jobs;
};

const Case kCases[] = {
    {"the default printer", [](PrivateCupsd& cups) { return cups.addCaptureQueue("fridge"); }, nullptr,
     "Sent to the printer.", "", 1},
    {"the printer of the settings",
     [](PrivateCupsd& cups) { return cups.addCaptureQueue("fridge") && cups.addCaptureQueue("kitchen"); }, "kitchen",
     "Sent to the printer.", "", 1},
    {"a printer of the settings that is not set up", [](PrivateCupsd& cups) { return cups.addCaptureQueue("fridge"); },
     "attic", "", "No printer is set up.", 0},
    {"no printer set up", [](PrivateCupsd&) { return true; }, nullptr, "", "No printer is set up.", 0},
    {"a printer that refuses jobs",
     [](PrivateCupsd& cups) { return cups.addCaptureQueue("fridge") && cups.admin("/usr/sbin/cupsreject fridge"); },
     nullptr, "", "The printer did not take the picture.", 0},
    {"no printing system running",
     [](PrivateCupsd& cups) {
         cups.stop();
         return true;
     },
     nullptr, "", "Printing is not running on this computer.", 0},
};

TEST_F(Print, ThePageFromTheSavePictureDialog)
{
    Start();
    Stroke(20, 20, 200, 280);
    const Surface& page = *screen->sketchbook().currentPage();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        PrivateCupsd cups;
        ASSERT_TRUE(cups.running()) << cups.log();
        ASSERT_TRUE(c.prepare(cups)) << cups.log();
        std::error_code error;
        std::filesystem::remove(theSettings().folder() + "/Quillcase.conf", error);
        if (c.printer)
            SetPrinter(c.printer);
        messages.clear();
        Tap(screen->parts().saveButton);
        auto* save = Open<SavePictureDialog>();
        ASSERT_NE(save, nullptr);
        Tap(save->printButton());
        EXPECT_EQ(Kind(), DialogKind::SavePicture) << "the dialog stays";
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty()) << messages[0];
            EXPECT_EQ(Notice(), c.notice);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
            EXPECT_EQ(Notice(), "");
        }
        TapCancel();
        Run(2500);
        const std::vector<PrivateCupsd::Job> jobs = cups.captured(c.jobs ? 10000 : 300);
        ASSERT_EQ(jobs.size(), c.jobs);
        for (const PrivateCupsd::Job& job : jobs) {
            EXPECT_NE(job.options.find("print-color-mode=color"), std::string::npos) << job.options;
            EXPECT_NE(job.options.find("orientation-requested=3"), std::string::npos) << job.options;
            EXPECT_TRUE(IsEnlarged(job.data, page));
        }
    }
}

// A saved picture, case by case: names short and long (the job is titled
// with the file's name), a folder that cannot be written to (printing only
// reads), a picture spoiled after listing and no printing system, each with
// its notice or message and the jobs that arrive.
TEST_F(Print, ASavedPictureFromTheOpenPictureDialog)
{
    struct PictureCase {
        const char* what;
        std::string name;
        // Run with the grid up and the picture chosen.
        std::function<bool(PrivateCupsd&)> spoil;
        std::string notice;
        std::string message;
        size_t jobs;
    };
    const std::string wide = "A VERY LONG NAME FOR A PICTURE OF GRANDMA";
    const PictureCase cases[] = {
        {"a short name", "SUN", nullptr, "Sent to the printer.", "", 1},
        {"a long name", wide, nullptr, "Sent to the printer.", "", 1},
        {"a folder without write permission", "SUN", [&](PrivateCupsd&) { return chmod(documents.c_str(), 0555) == 0; },
         "Sent to the printer.", "", 1},
        {"a picture spoiled after listing", "SUN",
         [&](PrivateCupsd&) { return truncate(PicturePath("SUN").c_str(), 5000) == 0; }, "",
         "This picture could not be printed.", 0},
        {"no printing system running", "SUN",
         [](PrivateCupsd& cups) {
             cups.stop();
             return true;
         },
         "", "Printing is not running on this computer.", 0},
    };
    SurfacePtr picture = CreateSurface(240, 320);
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x)
            picture->row(y)[x] = y < 160 ? (x < 120 ? 0xF800 : 0x07E0) : (x < 120 ? 0x001F : 0xFFE0);
    Start();
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateCupsd cups;
        ASSERT_TRUE(cups.running()) << cups.log();
        ASSERT_TRUE(cups.addCaptureQueue("fridge")) << cups.log();
        std::filesystem::remove_all(documents);
        std::filesystem::create_directories(documents);
        ASSERT_TRUE(SaveImageFile(*picture, PicturePath(c.name)));
        messages.clear();
        Tap(screen->parts().saveButton);
        Tap(Open<SavePictureDialog>()->openButton());
        auto* open = Open<OpenPictureDialog>();
        ASSERT_NE(open, nullptr);
        Tap(open->thumbnailWidget(0));
        ASSERT_TRUE(open->printButton()->visible);
        if (c.spoil) {
            ASSERT_TRUE(c.spoil(cups));
        }
        Tap(open->printButton());
        EXPECT_EQ(Kind(), DialogKind::OpenPicture) << "the dialog stays for the next picture";
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty()) << messages[0];
            EXPECT_EQ(Notice(), c.notice);
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            EXPECT_EQ(Notice(), "");
        }
        const std::vector<PrivateCupsd::Job> jobs = cups.captured(c.jobs ? 10000 : 300);
        ASSERT_EQ(jobs.size(), c.jobs);
        for (const PrivateCupsd::Job& job : jobs) {
            EXPECT_NE(job.options.find("print-color-mode=color"), std::string::npos) << job.options;
            EXPECT_EQ(job.title, "Quillcase " + c.name + ".BMP");
            EXPECT_TRUE(IsEnlarged(job.data, *picture));
        }
        TapCancel();
        chmod(documents.c_str(), 0755);
        Run(2500);
    }
}

} // namespace
} // namespace dialogs_test
