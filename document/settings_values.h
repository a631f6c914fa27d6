#pragma once

#include "document/tool_state.h"
#include "raster/raster.h"

#include <cstdint>
#include <type_traits>

// The values the settings file keeps, as plain data: SettingsStore holds
// them, SettingsTable names each one (its name in the file, type, first-run
// value and range), and SettingsSnapshot keeps a copy of them and compares
// it with the store. Every byte is one value's (no padding, a test checks
// that the table covers each byte once). The toolbar's choice and the
// colours are the ToolState part, the one copy of them that the main screen
// works on.
struct SettingsValues : ToolState {
    static constexpr int32_t PasswordBytes = 128; // the longest digest and its zero

    RgbColor storedSets[5][8] = {};
    int32_t page = 0;
    int32_t passwordActive = 0;
    char password[PasswordBytes] = {};
    // Wrong parent-lock codes in a row and the wall-clock second until which
    // the keypad refuses input (CodeAttempts).
    int32_t wrongCodes = 0;
    int64_t codeWaitUntil = 0;
    // Whether the program is heard (1) or silent (0), the parent's choice in
    // the exit confirmation. Eight bytes wide so that no padding byte
    // follows it (the second before it is eight wide too).
    int64_t sound = 1;

    // Every value, the digest's bytes after its end included.
    bool operator==(const SettingsValues& other) const = default;
};

static_assert(std::has_unique_object_representations_v<SettingsValues>, "a padding byte would belong to no row");
