#pragma once

#include "document/settings_values.h"
#include "platform/config_file.h"

#include <array>
#include <cstdint>
#include <string_view>

// The values the settings file keeps, each named once: its name in the
// file, its type, its first-run value, the range a loaded value must keep,
// and the field of SettingsValues that holds it. SettingsStore's defaults,
// load and save walk this table, so a new value is a field there and a row
// here (a test fails when a field has no row).
//
// The rows are in the file's order, which is older than the fields: the
// pencil colours (colorN) and the page colours (canvcolorN) alternate, eight
// page colours are kept for six pages, the stored sets are boxcolNM (set N,
// pencil M), the pen size is pensize and the code's digest pass. Newer
// values follow the digest.
class SettingsTable {
public:
    enum class Type : uint8_t {
        Colour,  // a colour; a loaded number keeps its low 24 bits
        Number,  // from low to high; a loaded number outside them is the default
        Choice,  // low or high; a loaded number that is neither is the default
        Seconds, // a wall-clock second, kept as an unsigned 32-bit number (to 2106)
        Digest,  // the parent-lock code's digest, a text; never digits (see below)
    };

    // Where a value lives in the store: a number, a wide number (a second,
    // the sound), the digest, or one colour of a row of eight or of the
    // stored sets.
    enum class Field : uint8_t { Number, Wide, Digest, Colours, Sets };

    struct Value {
        std::array<char, 16> key{};
        Type type = Type::Number;
        int32_t fallback = 0; // the first-run value
        int32_t low = 0, high = 0;
        bool keptByReset = false; // SettingsStore::resetToDefaults leaves it

        Field field = Field::Number;
        int32_t SettingsValues::*number = nullptr;
        int64_t SettingsValues::*wide = nullptr;
        char (SettingsValues::*text)[SettingsValues::PasswordBytes] = nullptr;
        RgbColor (SettingsValues::*colours)[8] = nullptr;
        RgbColor (SettingsValues::*sets)[5][8] = nullptr;
        uint8_t row = 0, column = 0; // the set and the pencil, or the colour's place in its row

        std::string_view name() const { return key.data(); }

        // The field's value, widened; 0 for the digest.
        int64_t in(const SettingsValues& store) const
        {
            switch (field) {
            case Field::Number: return store.*number;
            case Field::Wide: return store.*wide;
            case Field::Colours: return (store.*colours)[column];
            case Field::Sets: return (store.*sets)[row][column];
            case Field::Digest: break;
            }
            return 0;
        }

        // Gives the field its first-run value.
        void reset(SettingsValues& store) const;

        // Takes the value from its line of the file (null: there is none),
        // or the default when the line is of the wrong type or out of range.
        // A digest of at most 126 bytes is taken as it is; four digits (an
        // older store, or typed in by hand) become their digest at once.
        void load(const ConfigFile::Value* stored, SettingsValues& store) const;

        // Writes the value into the file's copy, in its place there or at
        // the end. Digits in the digest's field are never written: they go
        // out as their digest, or as an empty text when none can be made.
        void save(const SettingsValues& store, ConfigFile& file) const;

    private:
        void set(SettingsValues& store, int64_t value) const;
    };

    static constexpr size_t Size = 67;
    static const std::array<Value, Size>& values();
};
