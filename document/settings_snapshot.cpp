#include "document/settings_snapshot.h"

#include <cstring>
#include <type_traits>

namespace {

// Every byte of the values is a value's (no padding, SettingsValues says so),
// so equal bytes are equal values, and one memcmp compares the digest's 128
// characters and the forty stored colours at once, where the defaulted
// comparison takes them one by one: this runs at every frame.
static_assert(std::has_unique_object_representations_v<SettingsValues> && std::is_trivially_copyable_v<SettingsValues>);

bool SameValues(const SettingsValues& a, const SettingsValues& b)
{
    // Not standard-layout only because both ToolState and its heir hold
    // values; the assertion above is what the comparison relies on.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(&a, &b, sizeof(SettingsValues)) == 0;
}

} // namespace

bool SettingsSnapshot::operator==(const SettingsSnapshot& other) const { return SameValues(values_, other.values_); }

bool SettingsSnapshot::matches(const SettingsStore& store) const
{
    return SameValues(values_, static_cast<const SettingsValues&>(store));
}
