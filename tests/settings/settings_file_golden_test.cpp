// The settings file as the program writes it, byte for byte: the files in
// tests/settings/golden/ were written by the store before its values were
// described by one table, and every later store must write the same bytes.

#include "document/settings_snapshot.h"
#include "document/settings_store.h"

#include "tests/settings/temp_home.h"

#include <cstring>

namespace {

// The digest of "2468" with the program's own cost; fixed, so that the file
// is the same at every run.
constexpr const char* FixedDigest =
    "$argon2id$v=19$m=65536,t=2,p=1$HVyWG60CDtc+UhjdGotkaw$WFYsefS0dDEpDAbFJ8CpAbJWyxue8EaV1rfBeoi2NxA";

std::string golden(const char* name) { return ReadBytes(std::string(QC_SETTINGS_GOLDEN) + "/" + name); }

// A value in every field unlike its default, the edges of the ranges, and a
// keypad wait past the signed 32-bit range, which the file keeps as -1.
void fillKnownValues(SettingsStore& store)
{
    const RgbColor pencils[8] = {0x000000, 0xFFFFFF, 0x123456, 0xABCDEF, 0x00FF00, 0x800000, 0x000080, 0x0A0B0C};
    const RgbColor pages[8] = {0xFFFFFF, 0xFFF0E0, 0xE0F0FF, 0x000001, 0x7F7F7F, 0xFEDCBA, 0x111111, 0x222222};
    for (int i = 0; i < 8; ++i) {
        store.pencilColours[i] = pencils[i];
        store.canvasColours[i] = pages[i];
        for (int s = 0; s < 5; ++s)
            store.storedSets[s][i] = RgbColor(0x100000 * (s + 1) + 0x000100 * i + 0x11 * s);
    }
    store.activePencil = -1;
    store.activeEraser = 1;
    store.page = 5;
    store.penSize = 0;
    store.pressure = 3;
    store.paper = 14;
    store.wrongCodes = 1000;
    store.codeWaitUntil = 4'294'967'295;
    store.sound = 0;
    ASSERT_TRUE(store.setPasswordDigest(WString(FixedDigest)));
    store.passwordActive = 4;
}

using SettingsFileGoldenTest = TempHome;

TEST_F(SettingsFileGoldenTest, AFirstSaveWritesTheGoldenFileAndReadsItBackEqual)
{
    SettingsStore written;
    fillKnownValues(written);
    ASSERT_TRUE(written.saveToRegistry());
    EXPECT_EQ(readConfig(), golden("first_save.conf"));

    const SettingsStore read;
    EXPECT_TRUE(SettingsSnapshot(written) == SettingsSnapshot(read));
    EXPECT_TRUE(read.hasPassword());
    EXPECT_TRUE(read.verifyPassword(u"2468"));
}

// A file edited by hand: comments, another group, CRLF line ends, names the
// program does not know, values of the wrong type, out of range or twice,
// and no newline at the end. Loading mends the values; saving keeps the
// known names where they stood, the unknown ones with them, and adds the
// missing ones in the program's order.
TEST_F(SettingsFileGoldenTest, ASaveOverAnOldFileKeepsItsOrderAndForeignNames)
{
    writeConfig("; written by hand\r\n"
                "zzz=7\r\n"
                "[General]\r\n"
                "pass=\"letters\"\r\n"
                "pensize=3\r\n"
                "note=\"keep \\\"me\\\"\"\n"
                "[Other]\n"
                "hidden=1\n"
                "[General]\n"
                "page=\"two\"\n"
                "color3=-1\n"
                "canvcolor7=305419896\n"
                "boxcol47=12\n"
                "activePencil=8\n"
                "paper=14\n"
                "paper=99999999999\n"
                "passwordActive=4\n"
                "codeWaitUntil=4294967295\n"
                "wrongCodes=-3\n"
                "pressure=0");
    {
        const SettingsStore store;
        ASSERT_TRUE(store.saveToRegistry());
    }
    EXPECT_EQ(readConfig(), golden("over_old_file.conf"));

    const SettingsStore read;
    EXPECT_EQ(read.pencilColours[3], 0xFFFFFFu);
    EXPECT_EQ(read.canvasColours[7], 0x345678u);
    EXPECT_EQ(read.storedSets[4][7], 12u);
    EXPECT_EQ(read.penSize, 3);
    EXPECT_EQ(read.paper, 14);
    EXPECT_EQ(read.pressure, 0);
    EXPECT_EQ(read.passwordActive, 0);
    EXPECT_EQ(read.codeWaitUntil, 4'294'967'295);
    EXPECT_STREQ(read.password, "letters");
}

} // namespace
