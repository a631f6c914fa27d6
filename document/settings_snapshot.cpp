#include "document/settings_snapshot.h"

#include <cstring>

namespace {

// Every byte is a value's (settings_values.h), the digest's bytes after its
// end included.
bool sameBytes(const SettingsValues& a, const SettingsValues& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

bool SettingsSnapshot::operator==(const SettingsSnapshot& other) const { return sameBytes(values_, other.values_); }

bool SettingsSnapshot::matches(const SettingsStore& store) const { return sameBytes(values_, store); }
