#include "platform/registry.h"

#include "tests/settings/temp_home.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr const char16_t* Key = u"Software\\Orvanta\\Quillcase";

class RegistryTest : public TempHome { };

TEST_F(RegistryTest, MissingKeyLeavesOutputsAlone)
{
    int32_t number = 77;
    char text[8] = "keep";
    EXPECT_FALSE(readNumber(Key, u"page", number));
    EXPECT_EQ(number, 77);
    EXPECT_FALSE(readText(Key, u"pass", text, 7));
    EXPECT_STREQ(text, "keep");
    EXPECT_FALSE(std::filesystem::exists(folder())); // reading creates nothing
}

TEST_F(RegistryTest, ValuesKeepTheirTypes)
{
    ASSERT_TRUE(writeNumber(Key, u"page", -5));
    ASSERT_TRUE(writeText(Key, u"pass", "a\"b\\c\n\xe9"));

    int32_t number = 77;
    EXPECT_TRUE(readNumber(Key, u"page", number));
    EXPECT_EQ(number, -5);
    char text[16];
    EXPECT_TRUE(readText(Key, u"pass", text, 15));
    EXPECT_STREQ(text, "a\"b\\c\n\xe9");

    // A value of the other type, or none at all, is a failed query of an
    // existing key: the output is cleared.
    number = 77;
    EXPECT_FALSE(readNumber(Key, u"pass", number));
    EXPECT_EQ(number, 0);
    number = 77;
    EXPECT_FALSE(readNumber(Key, u"nothing", number));
    EXPECT_EQ(number, 0);
    std::strcpy(text, "old");
    EXPECT_FALSE(readText(Key, u"page", text, 15));
    EXPECT_STREQ(text, "");
}

TEST_F(RegistryTest, TextMustFitWithItsZeroByte)
{
    ASSERT_TRUE(writeText(Key, u"pass", "abcd"));
    char text[6];
    EXPECT_TRUE(readText(Key, u"pass", text, 5)); // four bytes and the zero
    EXPECT_STREQ(text, "abcd");
    EXPECT_FALSE(readText(Key, u"pass", text, 4));
    EXPECT_STREQ(text, "");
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
        EXPECT_FALSE(writeNumber(path, u"page", 1));
    }
    EXPECT_FALSE(std::filesystem::exists(configHome()));

    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryFileForKey(Key), root + "/.config/Orvanta/Quillcase.conf");
    SetRegistryFolder("/elsewhere");
    EXPECT_EQ(RegistryFileForKey(Key), "/elsewhere/Orvanta/Quillcase.conf");
    SetRegistryFolder("");
}

TEST_F(RegistryTest, InvalidValueNamesAreRefused)
{
    for (const char16_t* name : {u"", u"a b", u"a=b", u"x\n", u"\u00e9t\u00e9"}) {
        EXPECT_FALSE(writeNumber(Key, name, 1));
        EXPECT_FALSE(writeText(Key, name, "x"));
    }
    EXPECT_FALSE(std::filesystem::exists(configFile()));
}

TEST_F(RegistryTest, NewFoldersAndTheFileArePrivate)
{
    ASSERT_TRUE(writeNumber(Key, u"page", 1));
    EXPECT_EQ(modeOf(configHome()), 0700u);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(configFile()), 0600u);

    chmod(configFile().c_str(), 0644);
    ASSERT_TRUE(writeNumber(Key, u"page", 2));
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
            ASSERT_TRUE(writeNumber(Key, u"page", i));
        ASSERT_TRUE(writeText(Key, u"pass", "x"));
        int32_t number = 0;
        EXPECT_TRUE(readNumber(Key, u"page", number)); // readers see the open copy
        EXPECT_EQ(number, 63);
        EXPECT_EQ(readConfig(), before);
        EXPECT_TRUE(batch.close());
    }
    EXPECT_EQ(readConfig(), "[General]\nkept=9\npage=63\npass=\"x\"\n");
    EXPECT_EQ(strayFiles(), 0);
}

TEST_F(RegistryTest, KeyCreatedButNotWrittenLeavesNoFile)
{
    RegistryKey key;
    ASSERT_TRUE(key.open(Key, true));
    int32_t number = 5;
    EXPECT_FALSE(readNumber(Key, u"page", number)); // the open key exists, the value not
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(key.close());
    EXPECT_FALSE(std::filesystem::exists(configFile()));
}

TEST_F(RegistryTest, AnUnreadableFileIsNeitherReadNorReplaced)
{
    std::filesystem::create_directories(configFile()); // a folder where the file belongs
    int32_t number = 5;
    EXPECT_FALSE(readNumber(Key, u"page", number));
    EXPECT_FALSE(writeNumber(Key, u"page", 1));
    EXPECT_TRUE(std::filesystem::is_directory(configFile()));

    std::filesystem::remove(configFile());
    writeConfig(std::string(1024 * 1024 + 1, '#'));
    EXPECT_FALSE(readNumber(Key, u"page", number));
    EXPECT_FALSE(writeNumber(Key, u"page", 1));
    EXPECT_EQ(std::filesystem::file_size(configFile()), 1024u * 1024u + 1u);
}

TEST_F(RegistryTest, ConfigHomeUnderARegularFileFailsCleanly)
{
    std::ofstream(root + "/plain") << "x";
    setenv("XDG_CONFIG_HOME", (root + "/plain/config").c_str(), 1);
    EXPECT_FALSE(writeNumber(Key, u"page", 1));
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
        writeText(Key, u"pass", "a value long enough to pass the limit");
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
