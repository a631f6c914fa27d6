#pragma once

// The values of a settings store at one moment, so that the program can tell
// whether the store has changed since it was last written: a copy of the
// SettingsValues that SettingsTable names, compared value by value.

#include "document/settings_store.h"
#include "document/settings_values.h"

class SettingsSnapshot {
public:
    explicit SettingsSnapshot(const SettingsStore& store) : values_(store) { }

    bool operator==(const SettingsSnapshot& other) const;
    // Whether the store still holds these values; asked at every frame, so
    // it compares in place instead of taking a new snapshot.
    bool matches(const SettingsStore& store) const;

private:
    SettingsValues values_;
};
