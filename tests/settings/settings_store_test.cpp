#include "document/code_digest.h"
#include "document/settings_store.h"
#include "document/settings_table.h"

#include "platform/config_file.h"
#include "tests/settings/temp_home.h"

#include "tests/support/special_files.h"

#include <sodium.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

template <size_t N>
std::string withZeros(const char (&bytes)[N])
{
    return std::string(bytes, N - 1);
}

class SettingsStoreTest : public TempHome {
protected:
    ConfigFile savedFile() const { return ConfigFile::parse(readConfig()); }
};

// The names of the 67 values in the order a save writes them.
std::vector<std::string> expectedNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        names.push_back("color" + std::to_string(i));
        names.push_back("canvcolor" + std::to_string(i));
    }
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 8; ++j)
            names.push_back("boxcol" + std::to_string(s) + std::to_string(j));
    for (const char* name : {"activePencil", "activeEraser", "page", "pensize", "pressure", "paper", "passwordActive",
                             "wrongCodes", "codeWaitUntil", "pass", "sound"})
        names.push_back(name);
    return names;
}

TEST_F(SettingsStoreTest, FirstRunHasTheDefaults)
{
    const SettingsStore store;
    EXPECT_EQ(store.pencilColours[0], 0x0000FFu); // red
    EXPECT_EQ(store.pencilColours[7], 0x0A0A0Au);
    EXPECT_EQ(store.storedSets[0][0], 0xFFFFFFu);
    EXPECT_EQ(store.storedSets[2][3], 0x5037FFu);
    EXPECT_EQ(store.storedSets[4][7], 0x143714u);
    for (const RgbColor colour : store.canvasColours)
        EXPECT_EQ(colour, 0xFFFFFFu);
    EXPECT_EQ(store.activePencil, 0);
    EXPECT_EQ(store.activeEraser, 0);
    EXPECT_EQ(store.page, 0);
    EXPECT_EQ(store.penSize, 1);
    EXPECT_EQ(store.pressure, 1);
    EXPECT_EQ(store.paper, 0);
    EXPECT_EQ(store.passwordActive, 0);
    EXPECT_STREQ(store.password, "");
    EXPECT_FALSE(store.hasPassword());
    EXPECT_EQ(store.sound, 1);
    EXPECT_FALSE(std::filesystem::exists(configHome())); // loading writes nothing

    char16_t path[SettingsStore::KeyPathLength];
    store.keyPath(path);
    EXPECT_EQ(std::u16string(path), u"Software\\Orvanta\\Quillcase");
    EXPECT_EQ(std::u16string(store.applicationName()), u"Quillcase");
}

TEST_F(SettingsStoreTest, SaveWritesEveryValueInOrder)
{
    SettingsStore store;
    store.storedSets[2][3] = 0x123456;
    store.storedSets[4][0] = 0x654321;
    ASSERT_TRUE(store.saveToRegistry());

    const ConfigFile file = savedFile();
    std::vector<std::string> names;
    for (const ConfigFile::Value& value : file.values())
        names.push_back(value.name);
    EXPECT_EQ(names, expectedNames());
    EXPECT_EQ(file.find("boxcol23")->number, 0x123456);
    EXPECT_EQ(file.find("boxcol40")->number, 0x654321);
    EXPECT_TRUE(file.find("pass")->isText);
    const std::string text = readConfig();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 68); // the group and 67 lines
}

TEST_F(SettingsStoreTest, EveryValueRoundTrips)
{
    {
        SettingsStore store;
        for (int i = 0; i < 8; ++i) {
            store.pencilColours[i] = 0x010101u * (i + 1);
            store.canvasColours[i] = 0x100000u + i;
            for (int s = 0; s < 5; ++s)
                store.storedSets[s][i] = 0x200000u + s * 16 + i;
        }
        store.activePencil = -1;
        store.activeEraser = 1;
        store.page = 5;
        store.penSize = 3;
        store.pressure = 0;
        store.paper = 14;
        store.wrongCodes = 5;
        store.codeWaitUntil = 3'000'000'000; // past the signed 32-bit range
        store.sound = 0;
        ASSERT_TRUE(store.setPassword(u"2468"));
        ASSERT_TRUE(store.saveToRegistry());
    }
    const SettingsStore store;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(store.pencilColours[i], 0x010101u * (i + 1));
        EXPECT_EQ(store.canvasColours[i], 0x100000u + i);
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(store.storedSets[s][i], 0x200000u + s * 16 + i);
    }
    EXPECT_EQ(store.activePencil, -1);
    EXPECT_EQ(store.activeEraser, 1);
    EXPECT_EQ(store.page, 5);
    EXPECT_EQ(store.penSize, 3);
    EXPECT_EQ(store.pressure, 0);
    EXPECT_EQ(store.paper, 14);
    EXPECT_EQ(store.wrongCodes, 5);
    EXPECT_EQ(store.codeWaitUntil, 3'000'000'000);
    EXPECT_EQ(store.sound, 0);
    EXPECT_EQ(store.passwordActive, 4);
    EXPECT_TRUE(store.hasPassword());
    EXPECT_TRUE(store.verifyPassword(u"2468"));
    EXPECT_FALSE(store.verifyPassword(u"2469"));
}

TEST_F(SettingsStoreTest, DamagedFilesGiveDefaultsForTheDamagedValuesOnly)
{
    struct Case {
        const char* what;
        std::string contents;
        int32_t page, penSize;
        const char* password = "";
    };
    const Case cases[] = {
        {"garbage", "hello world\n===\n[General\nno equals\npensize=2\n", 0, 2},
        {"binary junk", withZeros("\0\x01\xff\xfe\n[General]\n\x80\x81=\x90\npage=3\npen\0size=3\npensize=2\n"), 3, 2},
        {"no newline at the end", "[General]\npage=3\npensize=2", 3, 2},
        {"empty", "", 0, 1},
        {"wrong types", "[General]\npage=\"3\"\npensize=2\npass=1234\n", 0, 2},
        {"numbers too large", "[General]\npage=4294967296\npensize=99999999999999999999\n", 0, 1},
        {"duplicate names", "[General]\npage=2\npensize=2\npage=3\npage=x\n", 3, 2},
        {"no group", "page=3\npensize=2\n", 3, 2},
        {"another group", "[Other]\npage=3\n[General]\npensize=2\n", 0, 2},
        {"broken text", "[General]\npass=\"$argon2id$abc\npensize=2\n", 0, 2},
        {"long text", "[General]\npass=\"" + std::string(200, 'a') + "\"\npensize=2\n", 0, 2},
        {"text kept", "[General]\npass=\"$argon2id$v=19$stored\"\npage=1\n", 1, 1, "$argon2id$v=19$stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig(c.contents);
        const SettingsStore store;
        EXPECT_EQ(store.page, c.page);
        EXPECT_EQ(store.penSize, c.penSize);
        EXPECT_STREQ(store.password, c.password);
        EXPECT_EQ(store.pencilColours[0], 0x0000FFu);
        EXPECT_EQ(store.storedSets[2][3], 0x5037FFu);
    }
}

TEST_F(SettingsStoreTest, OutOfRangeValuesTakeTheirDefaults)
{
    struct Case {
        const char* line;
        int32_t SettingsStore::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"activePencil=-1", &SettingsStore::activePencil, -1},
        {"activePencil=7", &SettingsStore::activePencil, 7},
        {"activePencil=8", &SettingsStore::activePencil, 0},
        {"activePencil=-2", &SettingsStore::activePencil, 0},
        {"activePencil=4294967295", &SettingsStore::activePencil, -1},
        {"activeEraser=1", &SettingsStore::activeEraser, 1},
        {"activeEraser=2", &SettingsStore::activeEraser, 0},
        {"activeEraser=-1", &SettingsStore::activeEraser, 0},
        {"page=5", &SettingsStore::page, 5},
        {"page=6", &SettingsStore::page, 0},
        {"page=-1", &SettingsStore::page, 0},
        {"pensize=0", &SettingsStore::penSize, 0},
        {"pensize=4", &SettingsStore::penSize, 1},
        {"pressure=3", &SettingsStore::pressure, 3},
        {"pressure=-2147483648", &SettingsStore::pressure, 1},
        {"paper=14", &SettingsStore::paper, 14},
        {"paper=15", &SettingsStore::paper, 0},
        {"passwordActive=3", &SettingsStore::passwordActive, 0},
        {"passwordActive=5", &SettingsStore::passwordActive, 0},
        // An active lock must come with a digest it can be opened with.
        {"passwordActive=4", &SettingsStore::passwordActive, 0},
        {"passwordActive=4\npass=\"letters\"", &SettingsStore::passwordActive, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeConfig(std::string("[General]\n") + c.line + "\n");
        const SettingsStore store;
        EXPECT_EQ(store.*c.field, c.expected);
    }

    writeConfig("[General]\ncolor3=-1\ncanvcolor5=-15584170\nboxcol40=305419896\n");
    const SettingsStore store;
    EXPECT_EQ(store.pencilColours[3], 0xFFFFFFu); // colours keep their low 24 bits
    EXPECT_EQ(store.canvasColours[5], 0x123456u);
    EXPECT_EQ(store.storedSets[4][0], 0x345678u);
}

// The sound is on unless the file says sound=0: any other line, a text, or
// none at all is the first-run value, heard. Clearing the settings keeps the
// parent's choice, and a save writes it back as it was read.
TEST_F(SettingsStoreTest, SoundIsOffOnlyForSoundZero)
{
    struct Case {
        const char* lines;
        int64_t sound;
    };
    const Case cases[] = {
        {"sound=0", 0},          {"sound=1", 1},          {"sound=2", 1},   {"sound=-1", 1},
        {"sound=4294967296", 1}, {"sound=\"0\"", 1},      {"sound=off", 1}, {"sound=", 1},
        {"sound=0\nsound=1", 1}, {"sound=1\nsound=0", 0}, {"page=2", 1},    {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        writeConfig(std::string("[General]\n") + c.lines + "\n");
        SettingsStore store;
        EXPECT_EQ(store.sound, c.sound);
        store.resetToDefaults();
        EXPECT_EQ(store.sound, c.sound);
        ASSERT_TRUE(store.saveToRegistry());
        const ConfigFile file = savedFile();
        const ConfigFile::Value* saved = file.find("sound");
        ASSERT_NE(saved, nullptr);
        EXPECT_FALSE(saved->isText);
        EXPECT_EQ(saved->number, c.sound);
    }
}

TEST_F(SettingsStoreTest, FourDigitCodeBecomesItsDigest)
{
    writeConfig("[General]\npasswordActive=4\npass=\"1234\"\n");
    {
        const SettingsStore store;
        EXPECT_TRUE(SettingsStore::isDigest(store.password));
        EXPECT_EQ(store.passwordActive, 4);
        EXPECT_TRUE(store.hasPassword());
        EXPECT_TRUE(store.verifyPassword(u"1234"));
        EXPECT_FALSE(store.verifyPassword(u"4321"));
        ASSERT_TRUE(store.saveToRegistry());
    }
    const std::string text = readConfig();
    EXPECT_EQ(text.find("\"1234\""), std::string::npos);
    const ConfigFile file = ConfigFile::parse(text);
    const ConfigFile::Value* pass = file.find("pass");
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(SettingsStore::isDigest(pass->text.c_str()));
    EXPECT_TRUE(SettingsStore::codeMatches(u"1234", WString(pass->text.c_str())));

    // Digits put into the field by hand are not written either.
    SettingsStore store;
    std::strcpy(store.password, "9876");
    ASSERT_TRUE(store.saveToRegistry());
    EXPECT_EQ(readConfig().find("9876"), std::string::npos);
    EXPECT_TRUE(SettingsStore::codeMatches(u"9876", WString(savedFile().find("pass")->text.c_str())));
}

// Whatever stands at the settings file's place, the store starts at once
// from the first-run values, says it cannot keep them, and leaves the thing
// there as it was when it saves.
TEST_F(SettingsStoreTest, ASpecialFileAtTheSettingsPlaceGivesAFirstRunThatKeepsIt)
{
    std::filesystem::create_directories(folder());
    alarm(10);
    for (const auto& [name, make] : kSpecialFiles) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(configFile());
        ASSERT_TRUE(make(configFile()));
        const auto type = std::filesystem::symlink_status(configFile()).type();
        SettingsStore store;
        EXPECT_FALSE(store.canBeSaved());
        EXPECT_EQ(store.penSize, 1);
        EXPECT_EQ(store.pencilColours[0], 0x0000FFu);
        store.penSize = 3;
        EXPECT_FALSE(store.saveToRegistry());
        EXPECT_EQ(std::filesystem::symlink_status(configFile()).type(), type);
    }
    alarm(0);
    std::filesystem::remove_all(configFile());
    EXPECT_TRUE(SettingsStore().canBeSaved()); // no file: an ordinary first run
}

// The cost of checking a code comes from the digest; a stored digest with
// any cost but the program's own is refused without being checked, and the
// lock it came with loads as inactive.
TEST_F(SettingsStoreTest, OnlyDigestsOfTheProgramsOwnCostAreBelieved)
{
    const std::string own = SettingsStore::digestOf(u"1234").toUtf8();
    char cheap[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(cheap, "1234", 4, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    char argon2i[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str_alg(argon2i, "1234", 4, crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                    crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2I13),
              0);
    // The salt and hash of the program's own digest behind a huge cost.
    const std::string costly = "$argon2id$v=19$m=8,t=4000000000,p=1" + own.substr(own.find('$', 20));
    struct Case {
        const char* what;
        std::string digest;
        bool believed;
    };
    std::string badSalt = own;
    badSalt[own.find('$', 20) + 3] = '!';
    const Case cases[] = {
        {"own", own, true},
        {"huge time cost", costly, false},
        {"smallest cost", cheap, false},
        {"argon2i", argon2i, false},
        {"no parameters", "$argon2id$v=19$", false},
        {"hash cut short", own.substr(0, own.size() - 1), false},
        {"not base64", badSalt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SettingsStore::isDigest(c.digest.c_str()), c.believed);
        // The web page, which has no libsodium, reads the text alike.
        EXPECT_EQ(CodeDigest::isOwnEncoding(c.digest), c.believed);
        EXPECT_EQ(SettingsStore::codeMatches(u"1234", WString(c.digest.c_str())), c.believed);
        writeConfig("[General]\npasswordActive=4\npass=\"" + c.digest + "\"\n");
        const SettingsStore store;
        EXPECT_EQ(store.passwordActive, c.believed ? 4 : 0);
    }
}

TEST_F(SettingsStoreTest, ParentLockOperations)
{
    const WString first = SettingsStore::digestOf(u"0000");
    const WString second = SettingsStore::digestOf(u"0000");
    ASSERT_TRUE(SettingsStore::isDigest(first.toUtf8().c_str()));
    EXPECT_FALSE(first == second); // salted
    EXPECT_TRUE(SettingsStore::codeMatches(u"0000", first));
    EXPECT_TRUE(SettingsStore::codeMatches(u"0000", second));
    EXPECT_FALSE(SettingsStore::codeMatches(u"000", first));
    EXPECT_FALSE(SettingsStore::codeMatches(u"0000", WString()));
    EXPECT_FALSE(SettingsStore::codeMatches(u"0000", WString("0000")));
    EXPECT_FALSE(SettingsStore::codeMatches(u"0000", WString("$argon2id$v=19$broken")));
    EXPECT_TRUE(SettingsStore::digestOf(WString()).empty());

    SettingsStore store;
    EXPECT_FALSE(store.setPasswordDigest(u"1234"));
    EXPECT_STREQ(store.password, "");
    ASSERT_TRUE(store.setPasswordDigest(first));
    EXPECT_TRUE(store.passwordDigest() == first);
    EXPECT_FALSE(store.hasPassword()); // stored but not active
    store.passwordActive = 4;
    EXPECT_TRUE(store.hasPassword());
    EXPECT_TRUE(store.verifyPassword(u"0000"));
}

// A failed save returns false and leaves the file of the last good save.
class SettingsSaveFailureTest : public SettingsStoreTest {
protected:
    void expectSaveFailsKeepingTheOldFile()
    {
        SettingsStore store;
        store.page = 4;
        EXPECT_FALSE(store.saveToRegistry());
        EXPECT_EQ(readConfig(), oldContents);
    }

    const std::string oldContents = "[General]\npage=2\n";
};

TEST_F(SettingsSaveFailureTest, ReadOnlyFolder)
{
    writeConfig(oldContents);
    chmod(folder().c_str(), 0500);
    if (permissionsAreIgnored(folder()))
        GTEST_SKIP() << "this user writes into read-only folders; the disk-full case covers the failure";
    expectSaveFailsKeepingTheOldFile();
    EXPECT_EQ(strayFiles(), 0);
}

TEST_F(SettingsSaveFailureTest, DiskFull)
{
    writeConfig(oldContents);
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    expectSaveFailsKeepingTheOldFile();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(strayFiles(), 0);
}

TEST_F(SettingsSaveFailureTest, FolderIsAFile)
{
    std::filesystem::create_directories(configHome());
    std::ofstream(folder()) << "not a folder";
    SettingsStore store;
    EXPECT_EQ(store.page, 0);
    EXPECT_FALSE(store.saveToRegistry());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder()));
}

#ifdef QC_SETTINGS_PROBE
// The program's own store: filled before main (the probe deletes the file
// first thing in main and still sees its values) and saved at exit.
TEST_F(SettingsStoreTest, ProgramStoreFillsBeforeMainAndSavesAtExit)
{
    writeConfig("[General]\npage=3\npensize=2\npass=\"1234\"\npasswordActive=4\n");
    FILE* probe = popen(QC_SETTINGS_PROBE, "r");
    ASSERT_NE(probe, nullptr);
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, probe) != nullptr;
    ASSERT_EQ(pclose(probe), 0);
    ASSERT_TRUE(got);
    EXPECT_STREQ(line, "page=3 pensize=2 locked=1 file=0\n");

    const ConfigFile file = savedFile();
    EXPECT_EQ(file.values().size(), SettingsTable::Size);
    ASSERT_NE(file.find("page"), nullptr);
    EXPECT_EQ(file.find("page")->number, 5);
    EXPECT_EQ(readConfig().find("1234"), std::string::npos);
    EXPECT_TRUE(SettingsStore::codeMatches(u"1234", WString(file.find("pass")->text.c_str())));
}
#endif

} // namespace
