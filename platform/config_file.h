#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text form of one registry key on disk: an INI-like file whose [General]
// group holds one value per line.
//
//   [General]
//   page=3
//   activePencil=-1
//   pass="$argon2id$v=19$m=65536,t=2,p=1$..."
//
// A number is a decimal 32-bit value; a text is always in double quotes, with
// \\ \" \n \r \t and \xHH escapes and every byte outside printable ASCII
// written as \xHH, so the file stays plain ASCII and a reader tells the two
// types apart by the quote. Names are 1 to 255 of A-Z a-z 0-9 _ . -.
//
// Parsing never fails: blank lines, comments (; or #), lines of other groups,
// and lines that are damaged (bad name, no '=', a number outside the 32-bit
// range, an unterminated or badly escaped text, a zero byte) are skipped and
// the rest of the file still counts. Lines before any group header belong to
// [General]. When a name appears twice the later valid line wins. Writing
// produces only the [General] group.
class ConfigFile {
public:
    struct Value {
        std::string name;
        bool isText = false;
        int32_t number = 0;
        std::string text; // single-byte characters, no zero byte
    };

    static constexpr size_t MaxNameLength = 255;
    static constexpr size_t MaxTextLength = size_t{64} * 1024;

    static ConfigFile parse(std::string_view contents);
    std::string serialize() const;

    static bool isValidName(std::string_view name);

    // Null when there is no value of that name.
    const Value* find(std::string_view name) const;

    // False (and nothing changes) for an invalid name, a text longer than
    // MaxTextLength or a text holding a zero byte. A new name goes to the end,
    // a known one keeps its place.
    bool setNumber(std::string_view name, int32_t number);
    bool setText(std::string_view name, std::string_view text);

    const std::vector<Value>& values() const { return values_; }

private:
    Value* slotFor(std::string_view name);

    std::vector<Value> values_;
};
