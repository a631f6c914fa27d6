#include "document/settings_snapshot.h"

bool SettingsSnapshot::operator==(const SettingsSnapshot& other) const { return values_ == other.values_; }

bool SettingsSnapshot::matches(const SettingsStore& store) const
{
    return values_ == static_cast<const SettingsValues&>(store);
}
