#include "platform/user_dirs.h"

#include <unistd.h>

#include "tests/support/special_files.h"

#include "tests/settings/temp_home.h"

namespace {

class UserDirsTest : public TempHome { };

TEST_F(UserDirsTest, BaseFoldersFollowTheEnvironment)
{
    EXPECT_EQ(UserHomeFolder(), root);
    EXPECT_EQ(UserConfigHome(), root + "/config");
    EXPECT_EQ(UserDataHome(), root + "/.local/share");

    setenv("XDG_DATA_HOME", "/data/", 1);
    EXPECT_EQ(UserDataHome(), "/data");
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(UserDataHome(), root + "/.local/share");
    EXPECT_EQ(UserConfigHome(), root + "/.config");
}

TEST_F(UserDirsTest, DocumentsFolderFromUserDirs)
{
    struct Case {
        const char* contents;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, root + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", root + "/Dokumente"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/docs/\"", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", root + "/b"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\r\n", root + "/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", root},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", root + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", root + "/Documents"},
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", root + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/open\n", root + "/Documents"},
        {"\x01\xff garbage\0", root + "/Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "(no file)");
        std::filesystem::remove(configHome() + "/user-dirs.dirs");
        if (c.contents) {
            std::filesystem::create_directories(configHome());
            std::ofstream(configHome() + "/user-dirs.dirs") << c.contents;
        }
        EXPECT_EQ(UserDocumentsFolder(), c.expected);
    }
}

// Whatever stands in the file's place, the documents folder is the default
// one, at once: a FIFO must not wait for a writer, a device must not be read.
TEST_F(UserDirsTest, ASpecialFileAtUserDirsGivesTheDefaultFolder)
{
    const std::string file = configHome() + "/user-dirs.dirs";
    std::filesystem::create_directories(configHome());
    alarm(10);
    for (const auto& [name, make] : kSpecialFiles) {
        std::filesystem::remove_all(file);
        ASSERT_TRUE(make(file)) << name;
        EXPECT_EQ(UserDocumentsFolder(), root + "/Documents") << name;
    }
    alarm(0);
}

} // namespace
