// Files moved to the freedesktop trash: the home trash on the same file
// system, the file system's own .Trash-$uid on another (a tmpfs of the
// test's, root only), removed where no trash can take them; each with the
// .trashinfo a file manager reads to put it back.

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "platform/trash.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

class Trash : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempFolder("qc-trash");
        ASSERT_FALSE(dir.empty());
        dir = fs::canonical(dir);
    }
    void TearDown() override
    {
        if (mounted)
            umount2((dir / "mount").c_str(), MNT_DETACH);
        RemoveFolder(dir);
    }

    // A tmpfs of its own at dir/mount: another file system than dir's.
    bool MountOtherFileSystem()
    {
        fs::create_directories(dir / "mount");
        mounted = geteuid() == 0 && mount("tmpfs", (dir / "mount").c_str(), "tmpfs", 0, "size=1m") == 0;
        return mounted;
    }

    fs::path dir;
    bool mounted = false;
};

TEST_F(Trash, TheHomeTrashOnTheSameFileSystemTakesTheFileWithItsInfo)
{
    struct Case {
        const char* what;
        std::string name;
        std::string escaped;
    };
    const Case cases[] = {
        {"a short name", "CAT.BMP", "CAT.BMP"},
        {"a long name with a space", std::string(60, 'W') + " 2.BMP", std::string(60, 'W') + "%202.BMP"},
        {"a name in UTF-8", "K\xc3\x84TZCHEN.BMP", "K%C3%84TZCHEN.BMP"},
    };
    const fs::path home = dir / "data/Trash";
    fs::create_directories(dir / "Documents");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "Documents" / c.name;
        Write(file, "picture");
        std::string error;
        ASSERT_EQ(MoveToTrash(file.string(), &error, home.string(), 1798230000), TrashOutcome::Trashed) << error;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(Read(home / "files" / c.name), "picture");
        const std::string info = Read(home / "info" / (c.name + ".trashinfo"));
        EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + (dir / "Documents").string() + "/" + c.escaped + "\n", 0), 0u)
            << info;
        EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
    }

    // A second file of a name the trash holds gets a name of its own.
    Write(dir / "Documents/CAT.BMP", "another");
    ASSERT_EQ(MoveToTrash((dir / "Documents/CAT.BMP").string(), nullptr, home.string()), TrashOutcome::Trashed);
    EXPECT_EQ(Read(home / "files/CAT.BMP"), "picture");
    EXPECT_EQ(Read(home / "files/CAT.BMP.2"), "another");
    EXPECT_TRUE(fs::exists(home / "info/CAT.BMP.2.trashinfo"));
}

TEST_F(Trash, AnotherFileSystemUsesItsOwnTrashElseTheFileIsRemoved)
{
    if (!MountOtherFileSystem())
        GTEST_SKIP() << (geteuid() == 0 ? "no tmpfs can be mounted here"
                                        : "another file system needs a tmpfs, which only root mounts");
    const fs::path home = dir / "data/Trash";
    const fs::path top = dir / "mount";
    fs::create_directories(top / "Documents");
    Write(top / "Documents/SUN.BMP", "sun");
    std::string error;
    ASSERT_EQ(MoveToTrash((top / "Documents/SUN.BMP").string(), &error, home.string()), TrashOutcome::Trashed) << error;
    const fs::path own = top / (".Trash-" + std::to_string(getuid()));
    EXPECT_EQ(Read(own / "files/SUN.BMP"), "sun");
    EXPECT_EQ(Read(own / "info/SUN.BMP.trashinfo").rfind("[Trash Info]\nPath=Documents/SUN.BMP\n", 0), 0u);
    EXPECT_FALSE(fs::exists(home / "files/SUN.BMP")) << "no copy across file systems";
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);

    // Where that trash cannot be made, or is not the user's alone, nothing
    // goes into it: the file is removed.
    struct Planted {
        const char* what;
        std::function<void()> plant;
    };
    const fs::path elsewhere = top / "elsewhere";
    const Planted planted[] = {
        {"a file in its place", [&] { Write(own, "not a folder"); }},
        {"a link to another folder",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directory_symlink(elsewhere, own);
         }},
        {"a folder that others may write to",
         [&] {
             fs::create_directories(own);
             fs::permissions(own, fs::perms::all);
         }},
        {"a folder of another user",
         [&] {
             fs::create_directories(own);
             ASSERT_EQ(chown(own.c_str(), 4242, 4242), 0);
         }},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.what);
        fs::remove_all(own);
        fs::remove_all(elsewhere);
        p.plant();
        Write(top / "Documents/MOON.BMP", "moon");
        EXPECT_EQ(MoveToTrash((top / "Documents/MOON.BMP").string(), nullptr, home.string()), TrashOutcome::Removed);
        EXPECT_FALSE(fs::exists(top / "Documents/MOON.BMP"));
        EXPECT_FALSE(fs::exists(elsewhere / "files")) << "the picture went where a link pointed";
        EXPECT_FALSE(fs::exists(own / "files/MOON.BMP"));
    }
}

TEST_F(Trash, AFileThatIsGoneIsAFailure)
{
    std::string error;
    EXPECT_EQ(MoveToTrash((dir / "GONE.BMP").string(), &error, (dir / "Trash").string()), TrashOutcome::Failed);
    EXPECT_NE(error.find("GONE.BMP"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "Trash/info"));
}

} // namespace
