#pragma once

// The values of a settings store at one moment, so that the program can tell
// whether the store has changed since it was last written.

#include <array>
#include <cstdint>

#include "drawing/settings_store.h"

class SettingsSnapshot {
public:
    explicit SettingsSnapshot(const SettingsStore& store);

    bool operator==(const SettingsSnapshot&) const = default;
    // Whether the store still holds these values; asked at every frame, so
    // it compares in place instead of taking a new snapshot.
    bool matches(const SettingsStore& store) const;

private:
    std::array<RgbColor, 8> pencilColours_{};
    std::array<std::array<RgbColor, 8>, 5> storedSets_{};
    std::array<RgbColor, 8> canvasColours_{};
    std::array<int32_t, 7> numbers_{};
    std::array<char, SettingsStore::PasswordBytes> password_{};
    int32_t wrongCodes_ = 0;
    int64_t codeWaitUntil_ = 0;
};
