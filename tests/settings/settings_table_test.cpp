// The table of the settings file's values against the values themselves: a
// field without a row would be neither loaded, saved nor reset, and two rows
// on one field would write one value under two names.

#include "document/settings_table.h"

#include "platform/config_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace {

using Value = SettingsTable::Value;

// The bytes of the field a row names, as offsets into SettingsValues.
std::pair<size_t, size_t> bytesOf(const Value& value, const SettingsValues& values)
{
    const void* start = nullptr;
    size_t size = 0;
    switch (value.field) {
    case SettingsTable::Field::Number: start = &(values.*value.number), size = sizeof(int32_t); break;
    case SettingsTable::Field::Wide: start = &(values.*value.wide), size = sizeof(int64_t); break;
    case SettingsTable::Field::Digest: start = &(values.*value.text), size = sizeof(values.*value.text); break;
    case SettingsTable::Field::Colours: start = &(values.*value.colours)[value.column], size = sizeof(RgbColor); break;
    case SettingsTable::Field::Sets:
        start = &(values.*value.sets)[value.row][value.column], size = sizeof(RgbColor);
        break;
    }
    const size_t offset = size_t(static_cast<const std::byte*>(start) - reinterpret_cast<const std::byte*>(&values));
    return {offset, offset + size};
}

TEST(SettingsTableTest, EachByteOfTheValuesIsOneRowsAndEachNameIsWrittenOnce)
{
    const SettingsValues values;
    std::vector<int> owners(sizeof(SettingsValues), 0);
    std::set<std::string> names;
    for (const Value& value : SettingsTable::values()) {
        SCOPED_TRACE(std::string(value.name()));
        EXPECT_TRUE(ConfigFile::isValidName(value.name()));
        EXPECT_TRUE(names.insert(std::string(value.name())).second);
        const auto [begin, end] = bytesOf(value, values);
        ASSERT_LE(end, owners.size());
        for (size_t i = begin; i < end; ++i)
            ++owners[i];
    }
    for (size_t i = 0; i < owners.size(); ++i)
        EXPECT_EQ(owners[i], 1) << "byte " << i;
}

// A first-run value outside its own range would be mended into another one
// at the next start.
TEST(SettingsTableTest, EveryDefaultIsInItsRange)
{
    for (const Value& value : SettingsTable::values()) {
        SCOPED_TRACE(std::string(value.name()));
        switch (value.type) {
        case SettingsTable::Type::Number:
            EXPECT_LE(value.low, value.fallback);
            EXPECT_LE(value.fallback, value.high);
            break;
        case SettingsTable::Type::Choice:
            EXPECT_TRUE(value.fallback == value.low || value.fallback == value.high);
            break;
        case SettingsTable::Type::Colour: EXPECT_EQ(value.fallback & ~0xFFFFFF, 0); break;
        case SettingsTable::Type::Seconds:
        case SettingsTable::Type::Digest: EXPECT_EQ(value.fallback, 0); break;
        }
    }
}

} // namespace
