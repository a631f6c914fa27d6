// The stand-in for the program's store that other tests link: it starts from
// the defaults whatever the user has saved and never writes a file.

#include "document/settings_store.h"

#include "tests/settings/temp_home.h"

namespace {

class SettingsTestInstanceTest : public TempHome { };

TEST_F(SettingsTestInstanceTest, NeverReadsOrWritesAFile)
{
    writeConfig("[General]\npage=3\n");
    SettingsStore& store = theSettings();
    EXPECT_EQ(&store, &theSettings());
    EXPECT_EQ(store.page, 0);
    store.page = 4;
    EXPECT_FALSE(store.saveToRegistry());
    EXPECT_EQ(readConfig(), "[General]\npage=3\n");
}

} // namespace
