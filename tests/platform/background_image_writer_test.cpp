// The background image writer with its own thread: what it is handed is
// written whole, results come back in order with the version written, a
// failure says why, and destroying the writer loses no job.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/background_image_writer.h"
#include "platform/image_file.h"
#include "tests/support/temp_folder.h"

namespace {

class BackgroundImageWriterTest : public TempFolderTest {
protected:
    BackgroundImageWriterTest() : TempFolderTest("qc-writer") { }

    static SurfacePtr Plain(Pixel565 colour)
    {
        SurfacePtr image = CreateSurface(24, 16);
        std::fill_n(image->pixels.get(), 24 * 16, colour);
        return image;
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    static Pixel565 FirstPixel(const std::string& path)
    {
        SurfacePtr read = LoadImageFile(path);
        return read ? read->pixels[0] : Pixel565(0);
    }
};

TEST_F(BackgroundImageWriterTest, WritesACopyTakenAtHandOverAndReportsItsVersion)
{
    SurfacePtr image = Plain(0xF800);
    BackgroundImageWriter writer(BackgroundImageWriter::Mode::Worker);
    writer.submitCopy(2, 7, *image, Path("a.bmp"));
    // The caller's image changes at once; the file must still be the copy.
    std::fill_n(image->pixels.get(), 24 * 16, Pixel565(0x001F));
    writer.drain();

    const std::vector<BackgroundImageWriter::Result> results = writer.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].slot, 2);
    EXPECT_EQ(results[0].version, 7u);
    EXPECT_TRUE(results[0].saved) << results[0].reason;
    EXPECT_EQ(FirstPixel(Path("a.bmp")), 0xF800);
    EXPECT_TRUE(writer.takeResults().empty());
}

TEST_F(BackgroundImageWriterTest, AFailedWriteSaysWhyAndTheOthersGoOn)
{
    std::ofstream(Path("blocker")) << "a file where a folder should be";
    SurfacePtr image = Plain(0x07E0);
    BackgroundImageWriter writer(BackgroundImageWriter::Mode::Worker);
    writer.submitCopy(0, 1, *image, Path("blocker/page.bmp"));
    writer.submitCopy(1, 2, *image, Path("b.bmp"));
    writer.drain();

    const std::vector<BackgroundImageWriter::Result> results = writer.takeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].slot, 0);
    EXPECT_FALSE(results[0].saved);
    EXPECT_FALSE(results[0].reason.empty());
    EXPECT_EQ(results[1].slot, 1);
    EXPECT_TRUE(results[1].saved);
    EXPECT_EQ(std::filesystem::file_size(Path("b.bmp")), 54u + 24u * 3u * 16u);
}

// Many pages handed over and the writer destroyed at once, as at exit: every
// slot's newest image is on disk, whole, when the destructor returns.
TEST_F(BackgroundImageWriterTest, DestroyingTheWriterWritesEverythingHandedOver)
{
    for (const BackgroundImageWriter::Mode mode :
         {BackgroundImageWriter::Mode::Worker, BackgroundImageWriter::Mode::Inline}) {
        SCOPED_TRACE(mode == BackgroundImageWriter::Mode::Worker ? "worker" : "inline");
        {
            BackgroundImageWriter writer(mode);
            for (int32_t round = 0; round < 5; ++round)
                for (int32_t slot = 0; slot < 6; ++slot) {
                    SurfacePtr image = Plain(static_cast<Pixel565>(round * 8 + slot));
                    writer.submitCopy(slot, static_cast<uint64_t>(round), *image,
                                      Path("page" + std::to_string(slot) + ".bmp"));
                }
        }
        for (int32_t slot = 0; slot < 6; ++slot)
            EXPECT_EQ(FirstPixel(Path("page" + std::to_string(slot) + ".bmp")), 4 * 8 + slot) << slot;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
    }
}

} // namespace
