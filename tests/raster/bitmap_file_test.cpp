// Bitmap files: the exact bytes written, save and load identity, the safe
// replacement of an existing file, and damaged or foreign files.

#include "platform/image_file.h"
#include "raster/bitmap_codec.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint32_t Get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

SurfacePtr Patterned(int32_t w, int32_t h)
{
    SurfacePtr s = CreateSurface(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s->row(y)[x] = static_cast<Pixel565>((x * 2654435761u + y * 40503u) >> 7);
    return s;
}

bool SamePixels(const Surface& a, const Surface& b)
{
    return a.width == b.width && a.height == b.height &&
           std::equal(a.pixels.get(), a.pixels.get() + a.width * a.height, b.pixels.get());
}

// A folder of its own for each test, removed afterwards.
class BitmapFileTest : public TempFolderTest {
protected:
    BitmapFileTest() : TempFolderTest("qc-bitmap") { }

    std::string Path(const char* name) const { return (folder / name).string(); }
    std::vector<uint8_t> Read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- The bytes written ------------------------------------------------------

TEST_F(BitmapFileTest, PageFileHasTheExactLayout)
{
    SurfacePtr page = Patterned(240, 320);
    page->row(319)[0] = 0xFFFF; // bottom-left: the first pixel stored
    page->row(319)[1] = 0xF800;
    page->row(0)[239] = 0x001F; // top-right: the last pixel stored
    ASSERT_TRUE(SaveImageFile(*page, Path("page.bmp")));
    const std::vector<uint8_t> b = Read(Path("page.bmp"));
    ASSERT_EQ(b.size(), 230454u);

    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    struct Field {
        size_t offset, size;
        uint32_t value;
    } fields[] = {
        {2, 4, 230454}, {6, 2, 0},  {8, 2, 0},       {10, 4, 54}, {14, 4, 40}, {18, 4, 240}, {22, 4, 320}, {26, 2, 1},
        {28, 2, 24},    {30, 4, 0}, {34, 4, 230400}, {38, 4, 0},  {42, 4, 0},  {46, 4, 0},   {50, 4, 0},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.size == 4 ? Get32(b, f.offset) : Get16(b, f.offset), f.value) << "field at " << f.offset;

    EXPECT_EQ(b[54], 0xF8); // white: blue, green, red
    EXPECT_EQ(b[55], 0xFC);
    EXPECT_EQ(b[56], 0xF8);
    EXPECT_EQ(b[57], 0x00); // pure red
    EXPECT_EQ(b[58], 0x00);
    EXPECT_EQ(b[59], 0xF8);
    EXPECT_EQ(b[b.size() - 3], 0xF8); // pure blue, last
    EXPECT_EQ(b[b.size() - 2], 0x00);
    EXPECT_EQ(b[b.size() - 1], 0x00);

    // Every pixel: row y of the surface is stored row 319 - y.
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x) {
            const Pixel565 p = page->row(y)[x];
            const size_t at = 54 + (static_cast<size_t>(319 - y) * 240 + x) * 3;
            ASSERT_EQ(b[at], static_cast<uint8_t>(p << 3));
            ASSERT_EQ(b[at + 1], (p >> 3) & 0xFC);
            ASSERT_EQ(b[at + 2], (p >> 8) & 0xF8);
        }
}

TEST_F(BitmapFileTest, RowsOfOddWidthsAreNotPadded)
{
    SurfacePtr s = Patterned(3, 2);
    const std::vector<uint8_t> b = EncodeBitmap(*s);
    EXPECT_EQ(b.size(), 54u + 18u);
    EXPECT_EQ(Get32(b, 34), 18u);
}

// ---- Save and load ----------------------------------------------------------

TEST_F(BitmapFileTest, SaveAndLoadGiveTheSamePixels)
{
    // Every 16-bit value once, then sizes whose rows are not a multiple of four bytes.
    SurfacePtr all = CreateSurface(256, 256);
    for (int32_t i = 0; i < 65536; ++i)
        all->pixels[i] = static_cast<Pixel565>(i);
    const std::string path = Path("all.bmp");
    ASSERT_TRUE(SaveImageFile(*all, path));
    SurfacePtr back = LoadImageFile(path);
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(*all, *back));
    EXPECT_EQ(back->colorKey, -1);

    for (int32_t w = 1; w <= 9; ++w)
        for (int32_t h : {1, 2, 7}) {
            SurfacePtr s = Patterned(w, h);
            ASSERT_TRUE(SaveImageFile(*s, path));
            SurfacePtr r = LoadImageFile(path);
            ASSERT_TRUE(r) << w << " x " << h;
            EXPECT_TRUE(SamePixels(*s, *r)) << w << " x " << h;
        }
}

TEST_F(BitmapFileTest, SaveReplacesAnExistingFileAndLeavesNoTemporary)
{
    const std::string path = Path("page.bmp");
    Write(path, std::vector<uint8_t>(1000, 0x55));
    SurfacePtr s = Patterned(8, 8);
    ASSERT_TRUE(SaveImageFile(*s, path));
    EXPECT_EQ(Read(path), EncodeBitmap(*s));
    EXPECT_EQ(Entries(), std::vector<std::string>{"page.bmp"});
}

// A disk that fills up in the middle of the write: the old page stays whole.
TEST_F(BitmapFileTest, FullDiskKeepsTheOldFile)
{
    const std::string path = Path("page.bmp");
    SurfacePtr old = Patterned(240, 320);
    ASSERT_TRUE(SaveImageFile(*old, path));
    const std::vector<uint8_t> before = Read(path);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100000;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SurfacePtr changed = Patterned(240, 320);
    changed->pixels[0] ^= 0xFFFF;
    std::string why;
    const bool ok = SaveImageFile(*changed, path, &why);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"page.bmp"});
}

TEST_F(BitmapFileTest, UnwritablePlacesReturnFalse)
{
    SurfacePtr s = Patterned(4, 4);
    EXPECT_FALSE(SaveImageFile(*s, Path("missing/page.bmp")));
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    EXPECT_FALSE(SaveImageFile(*s, Path("folder")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

TEST_F(BitmapFileTest, ReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const std::string path = Path("page.bmp");
    Write(path, {1, 2, 3});
    chmod(folder.c_str(), 0555);
    SurfacePtr s = Patterned(4, 4);
    EXPECT_FALSE(SaveImageFile(*s, path));
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(Read(path), (std::vector<uint8_t>{1, 2, 3}));
}

// ---- Foreign and damaged files ----------------------------------------------

// A plain 24-bit bitmap as other programs write it.
struct Foreign {
    int32_t width = 3, height = 2; // negative height: top-down
    uint32_t infoSize = 40;
    uint32_t gap = 0;      // bytes between the headers and the pixels
    uint32_t trailing = 0; // bytes after the pixels
    bool sizeImageZero = false;
};

// Pixel (x, y) of the picture has blue 8x, green 4y + 16, red 200.
std::vector<uint8_t> MakeForeign(const Foreign& f)
{
    const int32_t h = f.height < 0 ? -f.height : f.height;
    const uint32_t stride = (f.width * 3 + 3) & ~3u;
    const uint32_t offset = 14 + f.infoSize + f.gap;
    std::vector<uint8_t> b(offset + stride * h + f.trailing, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, offset);
    Put32(b, 14, f.infoSize);
    Put32(b, 18, f.width);
    Put32(b, 22, static_cast<uint32_t>(f.height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, f.sizeImageZero ? 0 : stride * h);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t stored = f.height < 0 ? y : h - 1 - y;
        for (int32_t x = 0; x < f.width; ++x) {
            const size_t at = offset + stored * stride + x * 3;
            b[at] = static_cast<uint8_t>(8 * x);
            b[at + 1] = static_cast<uint8_t>(4 * y + 16);
            b[at + 2] = 200;
        }
        for (uint32_t pad = f.width * 3; pad < stride; ++pad)
            b[offset + stored * stride + pad] = 0xEE; // padding must not leak into pixels
    }
    return b;
}

TEST_F(BitmapFileTest, ReadsPlainBitmapsOfOtherPrograms)
{
    const struct {
        const char* name;
        Foreign f;
    } cases[] = {
        {"padded rows", {3, 2}},
        {"padded rows, no data size", {5, 3, 40, 0, 0, true}},
        {"top-down rows", {3, -4}},
        {"version 5 header", {2, 2, 124}},
        {"gap before the pixels and bytes after", {7, 2, 40, 12, 5}},
        {"rows that need no padding", {4, 3}},
    };
    for (const auto& c : cases) {
        SurfacePtr s = DecodeBitmap(MakeForeign(c.f));
        ASSERT_TRUE(s) << c.name;
        const int32_t h = c.f.height < 0 ? -c.f.height : c.f.height;
        ASSERT_EQ(s->width, c.f.width);
        ASSERT_EQ(s->height, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < c.f.width; ++x)
                EXPECT_EQ(s->row(y)[x], ToRgb565(200 | (4 * y + 16) << 8 | (8 * x) << 16))
                    << c.name << " at " << x << "," << y;
        // The headers alone tell the same size and the bytes the file needs.
        const std::vector<uint8_t> bytes = MakeForeign(c.f);
        const std::optional<BitmapShape> shape = ReadBitmapShape(
            std::span(bytes).first(std::min(bytes.size(), kBitmapHeadersMaxSize)));
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(shape->width, c.f.width) << c.name;
        EXPECT_EQ(shape->height, h) << c.name;
        EXPECT_EQ(shape->fileBytes, bytes.size()) << c.name;
    }
}

TEST_F(BitmapFileTest, DamagedAndForeignFilesGiveNone)
{
    SurfacePtr page = Patterned(6, 5);
    const std::vector<uint8_t> good = EncodeBitmap(*page);
    ASSERT_TRUE(DecodeBitmap(good));
    const std::vector<uint8_t> padded = MakeForeign({5, 3});
    ASSERT_TRUE(DecodeBitmap(padded));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    auto patched = [&](const char* name, size_t at, uint32_t value, int size = 4,
                       const std::vector<uint8_t>* base = nullptr) {
        std::vector<uint8_t> b = base ? *base : good;
        size == 4 ? Put32(b, at, value) : Put16(b, at, value);
        cases.push_back({name, b});
    };
    cases.push_back({"empty", {}});
    for (size_t cut : {size_t(2), size_t(14), size_t(53), size_t(54), good.size() - 1})
        cases.push_back(
            {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))});
    cases.push_back({"padded rows truncated", std::vector<uint8_t>(padded.begin(), padded.end() - 1)});
    patched("signature MB", 0, 'M' | 'B' << 8, 2);
    patched("signature BA", 0, 'B' | 'A' << 8, 2);
    patched("8 bits per pixel", 28, 8, 2);
    patched("16 bits per pixel", 28, 16, 2);
    patched("32 bits per pixel", 28, 32, 2);
    patched("run-length compression", 30, 1);
    patched("bit-field compression", 30, 3);
    patched("no planes", 26, 0, 2);
    patched("core header", 14, 12);
    patched("unknown header size", 14, 64);
    patched("header larger than the file", 14, 0xFFFFFFF0);
    patched("width 0", 18, 0);
    patched("width 4097", 18, 4097);
    patched("negative width", 18, static_cast<uint32_t>(-6));
    patched("height 0", 22, 0);
    patched("height 4097", 22, 4097);
    patched("height -4097", 22, static_cast<uint32_t>(-4097));
    patched("most negative height", 22, 0x80000000);
    patched("width larger than the data", 18, 7);
    patched("height larger than the data", 22, 6);
    patched("pixels inside the headers", 10, 40);
    patched("pixels past the end", 10, 60);
    patched("offset far away", 10, 0xFFFFFFFF);
    patched("file size larger than the file", 2, static_cast<uint32_t>(good.size() + 1));
    patched("file size smaller than the pixels", 2, 60);
    patched("data size smaller than the rows", 34, 10);
    patched("huge claim, tiny file", 18, 4096);
    cases.back().bytes = std::vector<uint8_t>(cases.back().bytes.begin(), cases.back().bytes.begin() + 60);
    Put32(cases.back().bytes, 22, 4096);
    Put32(cases.back().bytes, 34, 0);
    cases.push_back({"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}});
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeBitmap(c.bytes)) << c.name;

    // The same through files, with the ones that are no files at all.
    for (const Case& c : cases) {
        Write(Path("x.bmp"), c.bytes);
        EXPECT_FALSE(LoadImageFile(Path("x.bmp"))) << c.name;
    }
    EXPECT_FALSE(LoadImageFile(Path("missing.bmp")));

    // Judged by the headers and the length alone, as a listing does without
    // reading the rows, every one is refused too.
    for (const Case& c : cases) {
        const std::optional<BitmapShape> shape = ReadBitmapShape(
            std::span(c.bytes).first(std::min(c.bytes.size(), kBitmapHeadersMaxSize)));
        EXPECT_FALSE(shape && shape->fileBytes <= c.bytes.size()) << c.name;
    }
    EXPECT_FALSE(LoadImageFile(folder.string()));
}

} // namespace
