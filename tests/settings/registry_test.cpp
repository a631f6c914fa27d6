#include "platform/registry.h"

#include "tests/settings/temp_home.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr const char16_t* Key = u"Software\\Orvanta\\Quillcase";

class RegistryTest : public TempHome {
protected:
    // Opens the key (made when missing), sets one number and closes it.
    static bool writeNumber(const char16_t* path, std::string_view name, int32_t value)
    {
        RegistryKey key;
        return key.open(path, true) && key.edit().setNumber(name, value) && key.close();
    }
};

TEST_F(RegistryTest, AMissingKeyOpensOnlyToBeMadeAndReadingMakesNothing)
{
    RegistryKey key;
    EXPECT_FALSE(key.open(Key, false));
    EXPECT_FALSE(key.isOpen());
    EXPECT_FALSE(std::filesystem::exists(folder()));

    // Made but left unchanged, it leaves no file.
    ASSERT_TRUE(key.open(Key, true));
    EXPECT_EQ(key.values().find("page"), nullptr);
    EXPECT_TRUE(key.close());
    EXPECT_FALSE(std::filesystem::exists(configFile()));
}

TEST_F(RegistryTest, KeyPathsMapToFiles)
{
    EXPECT_EQ(RegistryFileForKey(Key), configFile());
    EXPECT_EQ(RegistryFileForKey(u"SOFTWARE\\Orvanta\\Quillcase"), configFile());
    EXPECT_EQ(RegistryFileForKey(u"Software\\Solo"), configHome() + "/Solo.conf");
    EXPECT_EQ(RegistryFileForKey(u"Software\\A\\B c\\D"), configHome() + "/A/B c/D.conf");

    const char16_t* invalid[] = {u"",
                                 u"Software",
                                 u"Software\\",
                                 u"Orvanta\\Quillcase",
                                 u"Software\\..\\x",
                                 u"Software\\.\\x",
                                 u"Software\\a/b",
                                 u"Software\\a\\\\b",
                                 u"Software\\caf\u00e9"};
    for (const char16_t* path : invalid) {
        EXPECT_EQ(RegistryFileForKey(path), "");
        RegistryKey key;
        EXPECT_FALSE(key.open(path, true));
    }
    EXPECT_FALSE(std::filesystem::exists(configHome()));

    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryFileForKey(Key), root + "/.config/Orvanta/Quillcase.conf");
    SetRegistryFolder("/elsewhere");
    EXPECT_EQ(RegistryFileForKey(Key), "/elsewhere/Orvanta/Quillcase.conf");
    SetRegistryFolder("");
}

TEST_F(RegistryTest, NewFoldersAndTheFileArePrivate)
{
    ASSERT_TRUE(writeNumber(Key, "page", 1));
    EXPECT_EQ(modeOf(configHome()), 0700u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(configFile()), 0600u);

    chmod(configFile().c_str(), 0644);
    ASSERT_TRUE(writeNumber(Key, "page", 2));
    EXPECT_EQ(modeOf(configFile()), 0600u);
}

TEST_F(RegistryTest, AnOpenKeyIsWrittenOnceWhenClosed)
{
    writeConfig("[General]\nkept=9\n");
    const std::string before = readConfig();
    {
        RegistryKey batch;
        ASSERT_TRUE(batch.open(Key, true));
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE(batch.edit().setNumber("page", i));
        ASSERT_TRUE(batch.edit().setText("pass", "x"));
        EXPECT_EQ(batch.values().find("page")->number, 63);
        EXPECT_EQ(batch.values().find("kept")->number, 9);
        EXPECT_EQ(readConfig(), before);
        EXPECT_TRUE(batch.close());
    }
    EXPECT_EQ(readConfig(), "[General]\nkept=9\npage=63\npass=\"x\"\n");
    EXPECT_EQ(strayFiles(), 0);
}

TEST_F(RegistryTest, AnUnreadableFileIsNeitherReadNorReplaced)
{
    std::filesystem::create_directories(configFile()); // a folder where the file belongs
    RegistryKey key;
    std::string why;
    EXPECT_FALSE(key.open(Key, false, &why));
    EXPECT_NE(why.find("is not a regular file"), std::string::npos);
    EXPECT_FALSE(writeNumber(Key, "page", 1));
    EXPECT_TRUE(std::filesystem::is_directory(configFile()));

    std::filesystem::remove(configFile());
    writeConfig(std::string(1024 * 1024 + 1, '#'));
    why.clear();
    EXPECT_FALSE(key.open(Key, false, &why));
    EXPECT_NE(why.find("is larger than 1 MiB"), std::string::npos);
    EXPECT_FALSE(writeNumber(Key, "page", 1));
    EXPECT_EQ(std::filesystem::file_size(configFile()), 1024u * 1024u + 1u);
}

TEST_F(RegistryTest, ConfigHomeUnderARegularFileFailsCleanly)
{
    std::ofstream(root + "/plain") << "x";
    setenv("XDG_CONFIG_HOME", (root + "/plain/config").c_str(), 1);
    RegistryKey key;
    EXPECT_FALSE(key.open(Key, true));
    EXPECT_FALSE(key.isOpen());
}

TEST_F(RegistryTest, FailedWriteKeepsTheOldFile)
{
    writeConfig("[General]\npage=1\n");
    // A limit on file size stops the write part-way, whatever the user's
    // privileges; the temporary file must go and the old file stay.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool written = true;
    {
        RegistryKey batch;
        ASSERT_TRUE(batch.open(Key, true));
        batch.edit().setText("pass", "a value long enough to pass the limit");
        std::string error;
        written = batch.close(&error);
        EXPECT_FALSE(error.empty());
    }
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_EQ(readConfig(), "[General]\npage=1\n");
    EXPECT_EQ(strayFiles(), 0);
}

} // namespace
