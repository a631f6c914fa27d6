#pragma once

#include "raster/raster.h"

#include <cstdint>
#include <type_traits>

// The values the settings file keeps, as plain data: SettingsStore holds
// them, SettingsTable names each one (its name in the file, type, first-run
// value and range), and SettingsSnapshot keeps a copy of them. Every byte is
// one value's (no padding, a test checks that the table covers each byte
// once), so a copy is a snapshot and comparing the bytes tells a change.
struct SettingsValues {
    static constexpr int32_t PasswordBytes = 128; // the longest digest and its zero

    RgbColor pencilColours[8] = {};
    RgbColor storedSets[5][8] = {};
    RgbColor canvasColours[8] = {};
    int32_t activePencil = 0;
    int32_t activeEraser = 0;
    int32_t page = 0;
    int32_t penSize = 1;
    int32_t pressure = 1;
    int32_t paper = 0;
    int32_t passwordActive = 0;
    char password[PasswordBytes] = {};
    // Wrong parent-lock codes in a row and the wall-clock second until which
    // the keypad refuses input (CodeAttempts).
    int32_t wrongCodes = 0;
    int64_t codeWaitUntil = 0;
};

static_assert(std::has_unique_object_representations_v<SettingsValues>, "a padding byte would compare at random");
