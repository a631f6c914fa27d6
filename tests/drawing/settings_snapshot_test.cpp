#include "document/settings_snapshot.h"

#include "tests/settings/temp_home.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using SettingsSnapshotTest = TempHome;

// The frame asks whether the store changed without taking a snapshot; a
// value it forgot to compare would never be written.
TEST_F(SettingsSnapshotTest, EveryValueTheFileKeepsCountsAsAChange)
{
    const std::vector<std::pair<std::string, std::function<void(SettingsStore&)>>> changes{
        {"pencil colour", [](SettingsStore& s) { s.pencilColours[7] ^= 1; }},
        {"stored set", [](SettingsStore& s) { s.storedSets[4][7] ^= 1; }},
        {"first stored set", [](SettingsStore& s) { s.storedSets[0][0] ^= 1; }},
        {"page colour", [](SettingsStore& s) { s.canvasColours[3] ^= 1; }},
        {"active pencil", [](SettingsStore& s) { ++s.activePencil; }},
        {"active eraser", [](SettingsStore& s) { ++s.activeEraser; }},
        {"page", [](SettingsStore& s) { ++s.page; }},
        {"pen size", [](SettingsStore& s) { ++s.penSize; }},
        {"pressure", [](SettingsStore& s) { ++s.pressure; }},
        {"paper", [](SettingsStore& s) { ++s.paper; }},
        {"lock active", [](SettingsStore& s) { ++s.passwordActive; }},
        {"code digest, last byte", [](SettingsStore& s) { s.password[SettingsStore::PasswordBytes - 1] ^= 1; }},
        {"wrong codes", [](SettingsStore& s) { ++s.wrongCodes; }},
        {"keypad wait", [](SettingsStore& s) { ++s.codeWaitUntil; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SettingsStore store;
        const SettingsSnapshot before(store);
        EXPECT_TRUE(before.matches(store));
        change(store);
        EXPECT_FALSE(before.matches(store));
        EXPECT_FALSE(before == SettingsSnapshot(store));
        EXPECT_TRUE(SettingsSnapshot(store).matches(store));
    }
}

} // namespace
