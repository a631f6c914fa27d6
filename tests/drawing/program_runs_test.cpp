// The real program across runs, each in a home folder of its own: the
// scenario runner quillcase-headless for drawing, closing and starting again,
// the notice after a save, and a second copy started while the first holds the data folder.

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

uint32_t Le32(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// Every file below the folder, by path relative to it.
std::set<std::string> FilesBelow(const fs::path& folder)
{
    std::set<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error))
            files.insert(fs::relative(it->path(), folder).string());
    return files;
}

class ProgramRuns : public TempFolderTest {
protected:
    ProgramRuns() : TempFolderTest("qc-runs") { }

    int RunScript(const std::string& script) { return RunHeadlessScript(folder, script); }

    fs::path DataFolder() const { return folder / ".local/share/Orvanta/Quillcase"; }
    fs::path PagePath(int n) const { return DataFolder() / ("Quillcase_240x320_" + std::to_string(n) + ".bmp"); }
};

// "Ok" of the exit confirmation on a 240 x 320 display.
constexpr const char* kConfirmExit = "close\nwait 400\ntap 205 222\nexpect-exit 3000\n";

TEST_F(ProgramRuns, OnlyTheDrawnPageIsWrittenAndTheNextRunShowsIt)
{
    const std::string first = folder.string() + "/first.png";
    const std::string second = folder.string() + "/second.png";
    ASSERT_EQ(RunScript("wait 1700\nkey up\nkey up\n"
                        "drag 30 40 200 250 24\nwait 100\ndrag 200 40 40 200 24\nwait 100\n"
                        "key left\nwait 400\nshot " +
                        first + "\n" + kConfirmExit),
              0);
    const std::set<std::string> expected{"Quillcase_240x320_3.bmp", "Quillcase.lock"};
    std::set<std::string> pages;
    for (const std::string& name : FilesBelow(DataFolder()))
        pages.insert(name);
    EXPECT_EQ(pages, expected);

    const std::string bytes = ReadBytes(PagePath(3));
    ASSERT_EQ(bytes.size(), 230454u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bytes, 2), 230454u);
    EXPECT_EQ(Le32(bytes, 10), 54u);
    EXPECT_EQ(Le32(bytes, 14), 40u);
    EXPECT_EQ(Le32(bytes, 18), 240u);
    EXPECT_EQ(Le32(bytes, 22), 320u);
    EXPECT_EQ(bytes[28], 24);
    EXPECT_EQ(Le32(bytes, 30), 0u);
    // The first stored row is the page's bottom row, still white there.
    EXPECT_EQ(bytes.substr(54, 3), std::string("\xF8\xFC\xF8", 3));

    const std::string settings = ReadBytes(folder / ".config/Orvanta/Quillcase.conf");
    EXPECT_NE(settings.find("\npage=2\n"), std::string::npos);

    // The next run starts on page 3 with the same picture; it stops as if
    // killed, so it writes nothing. Both shots are taken with the toolbar
    // put away, since the undo button beside it is lit only in the run that
    // drew.
    ASSERT_EQ(RunScript("wait 1700\nkey left\nwait 400\nshot " + second + "\n"), 0);
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    EXPECT_EQ(ReadBytes(PagePath(3)), bytes);
}

TEST_F(ProgramRuns, TheSavedNoticeAppearsAndGoesByItself)
{
    // Save the drawing under the proposed name ("Ok" of the save picture
    // dialog at its bottom right); no tap after that.
    const std::string before = folder.string() + "/before.png";
    const std::string during = folder.string() + "/during.png";
    const std::string after = folder.string() + "/after.png";
    ASSERT_EQ(RunScript("wait 1700\ndrag 30 40 200 250 24\nwait 100\nshot " + before +
                        "\ntap-widget save\nwait 400\ntap 207 232\nwait 300\nshot " + during + "\nwait 1600\nshot " +
                        after + "\n"),
              0);
    EXPECT_TRUE(fs::exists(folder / "Documents/QUILLCASE1.BMP"));
    EXPECT_NE(ReadBytes(during), ReadBytes(before)) << "no notice after the save";
    EXPECT_EQ(ReadBytes(after), ReadBytes(before)) << "the notice is still up two seconds after the save";
}

TEST_F(ProgramRuns, AnExitDuringTheToolbarsSlideEndsWithStatusZeroAndWritesPagesAndSettings)
{
    // The exit confirmation answered by Left (the toolbar starts to slide
    // away) and at once Enter: the program ends while the slide runs.
    ASSERT_EQ(RunScript("wait 1700\nkey up\ndrag 20 40 200 200 10\nwait 100\ntap-widget close\nwait 400\n"
                        "key left\nkey return\nexpect-exit 3000\n"),
              0);
    EXPECT_TRUE(fs::exists(PagePath(2)));
    const std::string settings = ReadBytes(folder / ".config/Orvanta/Quillcase.conf");
    EXPECT_NE(settings.find("\npage=1\n"), std::string::npos) << settings;
}

TEST_F(ProgramRuns, ASecondCopyShowsANoticeAndChangesNoFile)
{
    fs::create_directories(DataFolder());
    const fs::path lockPath = DataFolder() / "Quillcase.lock";
    const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_NE(held, -1);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::ofstream(PagePath(1), std::ios::binary) << "the first copy's page";
    const std::set<std::string> before = FilesBelow(folder);

    // The notice's "Ok", then the program must be gone.
    const std::string shot = folder.string() + "/notice.png";
    EXPECT_EQ(RunScript("wait 300\nshot " + shot + "\ntap 119 296\nexpect-exit 2000\n"), 0);
    std::set<std::string> after = FilesBelow(folder);
    after.erase("notice.png");
    after.erase("script.txt");
    std::set<std::string> expected = before;
    expected.erase("script.txt");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(ReadBytes(PagePath(1)), "the first copy's page");
    EXPECT_FALSE(fs::exists(folder / ".config/Orvanta/Quillcase.conf"));
    ::close(held);
}

} // namespace
