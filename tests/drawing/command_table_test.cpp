// The command table: names with their ranges, what a key or button finds and
// when it runs, and the shortcut list the web page keeps from the browser.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing/command_table.h"

namespace {

using ::testing::ElementsAre;

struct Fixture {
    CommandTable table;
    std::vector<std::string> ran;
    bool undoEnabled = false;

    Fixture()
    {
        using Command = CommandTable::Command;
        table.add(Command{.id = 100, .count = 3, .name = "pencil", .run = [this](int32_t i) {
                              ran.push_back("pencil" + std::to_string(i));
                          }});
        table.add(Command{.id = 200,
                          .name = "undo",
                          .keys = {{KeyPress::Right, KeyPress::NoModifier}, {'Z', KeyPress::Ctrl}},
                          .enabled = [this] { return undoEnabled; },
                          .run = [this](int32_t) { ran.emplace_back("undo"); }});
        table.add(Command{.id = 300,
                          .keys = {{KeyPress::F11, KeyPress::NoModifier}, {'R', KeyPress::Alt}},
                          .buttons = {KeyPress::Left},
                          .overDialogs = true,
                          .run = [this](int32_t) { ran.emplace_back("full"); }});
    }
};

TEST(CommandTableTest, NamesCoverEveryIdOfARangeAndNothingElse)
{
    Fixture f;
    EXPECT_THAT(f.table.names(), ElementsAre("pencil1", "pencil2", "pencil3", "undo"));
    EXPECT_EQ(f.table.idNamed("pencil1"), 100);
    EXPECT_EQ(f.table.idNamed("pencil3"), 102);
    EXPECT_EQ(f.table.idNamed("undo"), 200);
    for (const char* none : {"pencil", "pencil0", "pencil4", "pencil01", "pencil1x", "pencil-1", "undo1", "Undo", ""})
        EXPECT_FALSE(f.table.idNamed(none).has_value()) << none;
}

TEST(CommandTableTest, ATapRunsOnlyAnEnabledCommandWithItsIndex)
{
    Fixture f;
    EXPECT_TRUE(f.table.run(101));
    EXPECT_FALSE(f.table.run(200));
    EXPECT_FALSE(f.table.run(103));
    f.undoEnabled = true;
    EXPECT_TRUE(f.table.run(200));
    EXPECT_THAT(f.ran, ElementsAre("pencil1", "undo"));
}

// A command's key is taken even while the command may not act, so nothing
// else gets it; over a dialog only the commands that say so take keys.
TEST(CommandTableTest, KeysMatchTheirModifiersExactlyAndDialogsKeepTheirs)
{
    Fixture f;
    EXPECT_TRUE(f.table.runKey({'Z', KeyPress::Ctrl}, false));
    EXPECT_TRUE(f.ran.empty());
    f.undoEnabled = true;
    EXPECT_TRUE(f.table.runKey({KeyPress::Right, KeyPress::NoModifier}, false));
    EXPECT_FALSE(f.table.runKey({'Z', KeyPress::Ctrl | KeyPress::Shift}, false));
    EXPECT_FALSE(f.table.runKey({KeyPress::Right, KeyPress::Shift}, false));
    EXPECT_FALSE(f.table.runKey({'Z', KeyPress::Ctrl}, true));
    EXPECT_TRUE(f.table.runKey({KeyPress::F11, KeyPress::NoModifier}, true));
    EXPECT_TRUE(f.table.runButton(KeyPress::Left));
    EXPECT_FALSE(f.table.runButton(KeyPress::Up));
    EXPECT_THAT(f.ran, ElementsAre("undo", "full", "full"));
}

TEST(CommandTableTest, OnlyKeysWithCtrlOrAltAreShortcuts)
{
    Fixture f;
    const std::vector<KeyPress> keys = f.table.shortcutKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys[0].is('Z', KeyPress::Ctrl));
    EXPECT_TRUE(keys[1].is('R', KeyPress::Alt));
}

} // namespace
