// The pictures of a folder that can go onto a page: only 240 x 320 bitmaps,
// whatever else the folder holds; newest first; the work bounded in a
// folder of thousands of files; and a second look at a file when it is
// loaded.

#include "platform/picture_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/image_file.h"
#include "raster/bitmap_codec.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int32_t kWidth = 240, kHeight = 320;

SurfacePtr Filled(int32_t w, int32_t h, Pixel565 p)
{
    SurfacePtr s = CreateSurface(w, h);
    std::fill_n(s->pixels.get(), static_cast<size_t>(w) * h, p);
    return s;
}

void Put32(std::string& b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

std::string NumberedName(int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof name, "P%i.BMP", n);
    return name;
}

class PictureFolderTest : public TempFolderTest {
protected:
    PictureFolderTest() : TempFolderTest("qc-pictures") { }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A scan that blocks on a FIFO fails the test instead of hanging it.
        alarm(60);
    }
    void TearDown() override
    {
        alarm(0);
        TempFolderTest::TearDown();
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const
    {
        const int fd = open(Path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }

    // A bitmap of this program's layout, of any size and one colour.
    void Picture(const std::string& name, Pixel565 colour, int32_t w = kWidth, int32_t h = kHeight) const
    {
        ASSERT_TRUE(SaveImageFile(*Filled(w, h, colour), Path(name))) << name;
    }

    static std::string Encoded(int32_t w, int32_t h, Pixel565 colour)
    {
        const std::vector<uint8_t> bytes = EncodeBitmap(*Filled(w, h, colour));
        return {bytes.begin(), bytes.end()};
    }

    // A black 240 x 320 picture that takes no room on the disk: the headers
    // and a hole of zero bytes up to the file's size.
    void SparsePicture(const std::string& name, off_t size = 230454) const
    {
        Write(name, Encoded(kWidth, kHeight, 0).substr(0, kBitmapHeadersSize));
        ASSERT_EQ(truncate(Path(name).c_str(), size), 0);
    }

    // The modification time, in seconds and nanoseconds since the epoch.
    void Age(const std::string& name, time_t seconds, long nanoseconds = 0) const
    {
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0) << name;
    }

    static std::vector<std::string> Names(const PictureFolder& pictures)
    {
        std::vector<std::string> names;
        for (const PictureFolder::Picture& p : pictures.pictures())
            names.push_back(p.name);
        return names;
    }
};

TEST_F(PictureFolderTest, OnlyPicturesOfThePageSizeAreListed)
{
    // Pictures: this program's, another program's (a version 5 header,
    // top-down rows, no data size), odd cases of the extension, a name that
    // is no UTF-8, and a link to a picture (with the time of what it leads to).
    Picture("OWN.BMP", 0xF800);
    std::string foreign(14 + 124 + 230400, '\x40');
    foreign[0] = 'B';
    foreign[1] = 'M';
    Put32(foreign, 2, static_cast<uint32_t>(foreign.size()));
    Put32(foreign, 10, 14 + 124);
    Put32(foreign, 14, 124);
    Put32(foreign, 18, kWidth);
    Put32(foreign, 22, static_cast<uint32_t>(-kHeight));
    Put32(foreign, 26, 1 | 24 << 16); // one plane, 24 bits
    Put32(foreign, 30, 0);            // no compression
    Put32(foreign, 34, 0);
    Write("foreign.bmp", foreign);
    Picture("Mixed.Bmp", 0x07E0);
    Picture("\xff\xfe.BMP", 0x001F);
    ASSERT_EQ(symlink(Path("OWN.BMP").c_str(), Path("link.BMP").c_str()), 0);
    Age("foreign.bmp", 6000);
    Age("OWN.BMP", 5000);
    Age("Mixed.Bmp", 4000);
    Age("\xff\xfe.BMP", 3000);

    // Bitmaps of other sizes and kinds, damaged ones and ones of a huge size.
    Picture("WIDE.BMP", 0, kHeight, kWidth);
    Picture("NARROW.BMP", 0, kWidth - 1, kHeight);
    Picture("TALL.BMP", 0, kWidth, kHeight + 1);
    Write("DAMAGED.BMP", std::string(230454, '\x55'));
    const std::string own = Encoded(kWidth, kHeight, 0x1234);
    Write("TRUNCATED.BMP", own.substr(0, own.size() - 1));
    Write("HEADERS.BMP", own.substr(0, kBitmapHeadersSize));
    std::string deep = own;
    deep[28] = 16;
    Write("DEEP.BMP", deep);
    std::string compressed = own;
    compressed[30] = 1;
    Write("COMPRESSED.BMP", compressed);
    SparsePicture("HUGE.BMP", off_t{1} << 30);
    Write("EMPTY.BMP", "");
    // Things that are no files, and links to them.
    for (const auto& [kind, make] : kSpecialFiles)
        ASSERT_TRUE(make(Path(std::string(kind) + ".BMP"))) << kind;
    ASSERT_EQ(symlink(Path("fifo.BMP").c_str(), Path("tofifo.BMP").c_str()), 0);
    ASSERT_EQ(symlink(Path("nowhere").c_str(), Path("dangling.BMP").c_str()), 0);
    // Pictures under names that are not a bitmap's, or hidden.
    Picture("picture.gif", 0);
    Picture("bmp", 0);
    Picture(".HIDDEN.BMP", 0);
    Picture("NOTE.BMP.txt", 0);

    PictureFolder pictures(folder.string(), kWidth, kHeight);
    pictures.scan();
    EXPECT_EQ(Names(pictures),
              (std::vector<std::string>{"foreign.bmp", "OWN.BMP", "link.BMP", "Mixed.Bmp", "\xff\xfe.BMP"}));
    EXPECT_FALSE(pictures.limited());
    // Nothing was read whole; only the regular files of a possible size had
    // their headers read: the five pictures and the eight bitmaps from
    // WIDE.BMP to COMPRESSED.BMP, not the huge or the empty one.
    EXPECT_EQ(pictures.work().loads, 0u);
    EXPECT_EQ(pictures.work().headers, 5u + 8u);

    // Each loads as the picture it is.
    const Pixel565 expected[] = {ToRgb565(0x404040), 0xF800, 0xF800, 0x07E0, 0x001F};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SurfacePtr picture = pictures.load(i);
        ASSERT_TRUE(picture) << pictures.pictures()[i].name;
        EXPECT_EQ(picture->width, kWidth);
        EXPECT_EQ(picture->height, kHeight);
        EXPECT_EQ(picture->row(0)[0], expected[i]) << pictures.pictures()[i].name;
        EXPECT_EQ(picture->row(kHeight - 1)[kWidth - 1], expected[i]) << pictures.pictures()[i].name;
    }
    EXPECT_EQ(pictures.pictures()[1].path, Path("OWN.BMP"));
}

TEST_F(PictureFolderTest, UnreadablePicturesAreLeftOut)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    Picture("LOCKED.BMP", 0);
    chmod(Path("LOCKED.BMP").c_str(), 0);
    Picture("OPEN.BMP", 0);
    PictureFolder pictures(folder.string(), kWidth, kHeight);
    pictures.scan();
    EXPECT_EQ(Names(pictures), std::vector<std::string>{"OPEN.BMP"});
}

TEST_F(PictureFolderTest, NewestFirstAndTiesByName)
{
    struct Case {
        const char* name;
        time_t seconds;
        long nanoseconds;
    };
    const Case cases[] = {
        {"B.BMP", 100, 0}, {"A.BMP", 100, 0}, {"C.BMP", 100, 1}, {"D.BMP", 99, 999999999}, {"a.BMP", 100, 0},
    };
    for (const Case& c : cases) {
        SparsePicture(c.name);
        Age(c.name, c.seconds, c.nanoseconds);
    }
    PictureFolder pictures(folder.string(), kWidth, kHeight);
    pictures.scan();
    EXPECT_EQ(Names(pictures), (std::vector<std::string>{"C.BMP", "A.BMP", "B.BMP", "a.BMP", "D.BMP"}));
}

// Three thousand pictures: one time query each, the headers of the newest
// only up to the listing's limit, and no picture read whole.
TEST_F(PictureFolderTest, ThousandsOfFilesCostBoundedWork)
{
    constexpr int32_t kFiles = 3000;
    for (int32_t i = 0; i < kFiles; ++i) {
        const std::string name = NumberedName(i);
        SparsePicture(name);
        Age(name, 1000 + i);
    }
    PictureFolder pictures(folder.string(), kWidth, kHeight);
    pictures.scan();
    const PictureFolder::Limits defaults;
    ASSERT_EQ(pictures.pictures().size(), defaults.listed);
    EXPECT_EQ(pictures.pictures().front().name, "P2999.BMP");
    EXPECT_EQ(pictures.pictures().back().name, NumberedName(kFiles - static_cast<int32_t>(defaults.listed)));
    EXPECT_TRUE(pictures.limited());
    EXPECT_EQ(pictures.work().names, kFiles + 2u) << "with . and ..";
    EXPECT_EQ(pictures.work().stats, size_t{kFiles});
    EXPECT_EQ(pictures.work().headers, defaults.listed);
    EXPECT_EQ(pictures.work().loads, 0u);

    // Each limit holds on its own. The first hundred names may or may not
    // hold "." and "..", so that limit leaves 98 to 100 bitmap names.
    struct Case {
        const char* name;
        PictureFolder::Limits limits;
        size_t names, fewestStats, mostStats, listed;
    };
    const Case cases[] = {
        {"names", {100, 4096, 240}, 100, 98, 100, 0},
        {"time queries", {20000, 50, 240}, 0, 50, 50, 50},
        {"listed", {20000, 4096, 12}, kFiles + 2, kFiles, kFiles, 12},
    };
    for (const Case& c : cases) {
        PictureFolder limited(folder.string(), kWidth, kHeight, c.limits);
        limited.scan();
        const PictureFolder::Work& work = limited.work();
        EXPECT_TRUE(limited.limited()) << c.name;
        if (c.names) {
            EXPECT_EQ(work.names, c.names) << c.name;
        }
        EXPECT_GE(work.stats, c.fewestStats) << c.name;
        EXPECT_LE(work.stats, c.mostStats) << c.name;
        const size_t listed = c.listed ? c.listed : work.stats;
        EXPECT_EQ(work.headers, listed) << c.name;
        EXPECT_EQ(limited.pictures().size(), listed) << c.name;
    }
}

// Names that are never pictures but can only be told apart by asking: every
// time query counts against the bound, so a folder full of them costs no
// more queries than one full of pictures.
TEST_F(PictureFolderTest, NamesThatAreNoPicturesCountAgainstTheTimeQueries)
{
    struct Kind {
        const char* what;
        std::function<void(const std::string& name)> make;
    };
    const Kind kinds[] = {
        {"links leading nowhere",
         [this](const std::string& name) { ASSERT_EQ(symlink("missing/nowhere.bmp", Path(name).c_str()), 0); }},
        {"links to a folder", [this](const std::string& name) { ASSERT_EQ(symlink(".", Path(name).c_str()), 0); }},
        {"files too short", [this](const std::string& name) { Write(name, "BM"); }},
    };
    constexpr int32_t kNames = 2000;
    PictureFolder::Limits limits;
    limits.stats = 300;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (int32_t i = 0; i < kNames; ++i)
            kind.make(NumberedName(i));
        PictureFolder limited(folder.string(), kWidth, kHeight, limits);
        limited.scan();
        EXPECT_TRUE(limited.limited());
        EXPECT_EQ(limited.work().stats, limits.stats);
        EXPECT_LT(limited.work().names, size_t{kNames});
        EXPECT_TRUE(limited.pictures().empty());

        PictureFolder unlimited(folder.string(), kWidth, kHeight);
        unlimited.scan();
        EXPECT_EQ(unlimited.work().stats, size_t{kNames});
        EXPECT_FALSE(unlimited.limited());
    }

    // With the default limits, a folder of more such names than the bound
    // asks exactly as often as the documentation says.
    const PictureFolder::Limits defaults;
    for (int32_t i = kNames; i < static_cast<int32_t>(defaults.stats) + 100; ++i)
        kinds[2].make(NumberedName(i));
    PictureFolder pictures(folder.string(), kWidth, kHeight);
    pictures.scan();
    EXPECT_TRUE(pictures.limited());
    EXPECT_EQ(pictures.work().stats, defaults.stats);
}

TEST_F(PictureFolderTest, ALoadLooksAtTheFileAgain)
{
    for (const char* name : {"A.BMP", "B.BMP", "C.BMP", "D.BMP"})
        Picture(name, 0xFFFF);
    PictureFolder pictures(folder.string(), kWidth, kHeight);
    pictures.scan();
    ASSERT_EQ(pictures.pictures().size(), 4u);
    // After the scan: one replaced by another size, one cut short, one gone,
    // one replaced by a FIFO.
    const auto path = [&](size_t i) { return pictures.pictures()[i].path; };
    ASSERT_TRUE(SaveImageFile(*Filled(kHeight, kWidth, 0), path(0)));
    ASSERT_EQ(truncate(path(1).c_str(), 1000), 0);
    ASSERT_EQ(unlink(path(2).c_str()), 0);
    ASSERT_EQ(unlink(path(3).c_str()), 0);
    ASSERT_EQ(mkfifo(path(3).c_str(), 0600), 0);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(pictures.load(i)) << pictures.pictures()[i].name;
    EXPECT_FALSE(pictures.load(4));
}

TEST_F(PictureFolderTest, NoFolderMeansNoPictures)
{
    Write("file", "not a folder");
    for (const std::string& place : {std::string(), Path("missing"), Path("file"), Path("file/below")}) {
        PictureFolder pictures(place, kWidth, kHeight);
        pictures.scan();
        EXPECT_TRUE(pictures.pictures().empty()) << place;
        EXPECT_FALSE(pictures.load(0)) << place;
    }
}

} // namespace
