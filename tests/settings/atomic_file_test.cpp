// Reading and writing files whole: what a reader does with every kind of
// thing that can stand at a path, the modes new files get, and the
// temporary files that a write killed half way leaves behind.

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("qc-files");
        ASSERT_FALSE(folder.empty());
        // A reader that blocks fails the test instead of hanging it.
        alarm(10);
    }
    void TearDown() override
    {
        alarm(0);
        RemoveFolder(folder);
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    void writeFile(const std::string& name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
    }

    static mode_t modeOf(const std::string& file)
    {
        struct stat st { };
        return stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }

    std::string folder;
};

TEST_F(AtomicFileTest, OnlyARegularFileIsRead)
{
    writeFile("page", "pixels");
    writeFile("big", std::string(2000, 'x'));
    ASSERT_EQ(symlink(path("page").c_str(), path("link").c_str()), 0);
    for (const auto& [name, make] : kSpecialFiles) {
        ASSERT_TRUE(make(path(name))) << name;
        std::string contents = "old";
        EXPECT_EQ(ReadRegularFile(path(name), contents, 1000), ReadOutcome::NotRegular) << name;
        EXPECT_EQ(contents, "") << name;
        EXPECT_FALSE(ReadWholeFile(path(name), contents, 1000)) << name;
        uint64_t size = 7;
        contents = "old";
        EXPECT_EQ(ReadRegularFileStart(path(name), contents, 3, 1000, size), ReadOutcome::NotRegular) << name;
        EXPECT_EQ(contents, "") << name;
        EXPECT_EQ(size, 0u) << name;
    }

    // The start of a file: its first three bytes, and the whole size.
    struct Case {
        const char* name;
        ReadOutcome outcome;
        const char* contents;
        const char* start;
        uint64_t size;
    };
    const Case cases[] = {
        {"page", ReadOutcome::Read, "pixels", "pix", 6}, {"link", ReadOutcome::Read, "pixels", "pix", 6},
        {"missing", ReadOutcome::Missing, "", "", 0},    {"page/below", ReadOutcome::Missing, "", "", 0},
        {"big", ReadOutcome::TooLarge, "", "", 0},
    };
    for (const Case& c : cases) {
        std::string contents = "old";
        EXPECT_EQ(ReadRegularFile(path(c.name), contents, 1000), c.outcome) << c.name;
        EXPECT_EQ(contents, c.contents) << c.name;
        EXPECT_EQ(ReadWholeFile(path(c.name), contents, 1000), c.outcome == ReadOutcome::Read) << c.name;
        uint64_t size = 7;
        contents = "old";
        EXPECT_EQ(ReadRegularFileStart(path(c.name), contents, 3, 1000, size), c.outcome) << c.name;
        EXPECT_EQ(contents, c.start) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }
    // A file shorter than asked for is read whole.
    std::string contents;
    uint64_t size = 0;
    EXPECT_EQ(ReadRegularFileStart(path("page"), contents, 100, 1000, size), ReadOutcome::Read);
    EXPECT_EQ(contents, "pixels");
}

TEST_F(AtomicFileTest, SharedFilesFollowTheUmaskAndPrivateOnesDoNot)
{
    const uint8_t bytes[] = {1, 2, 3};
    struct Case {
        mode_t umask;
        FileAccess access;
        mode_t expected;
    };
    const Case cases[] = {
        {022, FileAccess::Shared, 0644}, {002, FileAccess::Shared, 0664}, {077, FileAccess::Shared, 0600},
        {0, FileAccess::Shared, 0666},   {0, FileAccess::Private, 0600},  {077, FileAccess::Private, 0600},
    };
    const mode_t before = umask(0);
    for (const Case& c : cases) {
        umask(c.umask);
        const std::string file = path("f");
        ASSERT_TRUE(WriteFileAtomically(file, bytes, c.access));
        EXPECT_EQ(modeOf(file), c.expected) << std::oct << c.umask;
        unlink(file.c_str());
    }
    umask(before);
}

TEST_F(AtomicFileTest, TemporaryNamesAreHiddenAndMarked)
{
    EXPECT_EQ(TemporaryNameFor("/a/b/Quillcase.conf"), "/a/b/.Quillcase.conf.quillcase-tmp.XXXXXX");
    EXPECT_EQ(TemporaryNameFor("SUN.BMP"), ".SUN.BMP.quillcase-tmp.XXXXXX");
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".SUN.BMP.quillcase-tmp.a1B2c3", true}, {".x.quillcase-tmp.AAAAAA", true},
        {"SUN.BMP.quillcase-tmp.a1B2c3", false}, {".SUN.BMP.quillcase-tmp.a1B2c", false},
        {"..quillcase-tmp.a1B2c3", false},       {"SUN.BMP.a1B2c3", false},
        {"Quillcase_240x320_1.bmp", false},      {".quillcase-tmp.a1B2c3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
}

TEST_F(AtomicFileTest, OnlyOldMarkedLeftoversAreRemoved)
{
    const std::string old = ".SUN.BMP.quillcase-tmp.abcdef";
    const std::string fresh = ".MOON.BMP.quillcase-tmp.abcdef";
    const std::vector<std::string> kept = {fresh, "SUN.BMP", "SUN.BMP.abcdef", ".hidden", "notes.txt"};
    writeFile(old, "half");
    for (const std::string& name : kept)
        writeFile(name, "keep");
    ASSERT_EQ(mkdir(path(".DIR.quillcase-tmp.abcdef").c_str(), 0700), 0);
    const timeval past[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimes(path(old).c_str(), past), 0);
    ASSERT_EQ(utimes(path(".DIR.quillcase-tmp.abcdef").c_str(), past), 0);

    RemoveTemporaryFiles(folder, 2000);

    EXPECT_NE(access(path(old).c_str(), F_OK), 0);
    for (const std::string& name : kept)
        EXPECT_EQ(access(path(name).c_str(), F_OK), 0) << name;
    EXPECT_EQ(access(path(".DIR.quillcase-tmp.abcdef").c_str(), F_OK), 0);
}

TEST_F(AtomicFileTest, AWriteLeavesNoTemporaryFile)
{
    const uint8_t bytes[] = {7};
    ASSERT_TRUE(WriteFileAtomically(path("out"), bytes));
    ASSERT_FALSE(WriteFileAtomically(path("nowhere/out"), bytes));
    int names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++names;
        EXPECT_EQ(entry.path().filename(), "out");
    }
    EXPECT_EQ(names, 1);
}

} // namespace
