#include "document/settings_table.h"

#include "document/code_digest.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

// Sections: the first-run colours, building the rows, the table, loading
// and saving one value.

static_assert(SettingsValues::PasswordBytes == CodeDigest::TextBytes);

namespace {

using Type = SettingsTable::Type;
using Field = SettingsTable::Field;
using Value = SettingsTable::Value;

constexpr RgbColor DefaultPencils[8] = {0x0000FF, 0x0064FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x0A0A0A};

constexpr RgbColor DefaultSets[5][8] = {
    {0xFFFFFF, 0xD2D2D2, 0xAAAAAA, 0x828282, 0x5A5A5A, 0x3C3C3C, 0x1E1E1E, 0x000000},
    {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x000000, 0xFFFFFF},
    {0x0037FF, 0x1437FF, 0x3237FF, 0x5037FF, 0x6E37FF, 0x8C37FF, 0xAA37FF, 0xC837FF},
    {0x9B37FF, 0x9B37C8, 0x9B37AA, 0x9B378C, 0x9B376E, 0x9B3750, 0x9B3732, 0x9B3714},
    {0x1437FF, 0x1437C8, 0x1437AA, 0x14378C, 0x14376E, 0x143750, 0x143732, 0x143714},
};

constexpr RgbColor White = 0xFFFFFF;
constexpr int32_t LockDigits = 4;

// A name of the file, with up to two single-digit indexes after the stem.
constexpr std::array<char, 16> keyOf(std::string_view stem, int first = -1, int second = -1)
{
    std::array<char, 16> key{};
    size_t n = 0;
    for (const char c : stem)
        key[n++] = c;
    for (const int index : {first, second})
        if (index >= 0)
            key[n++] = static_cast<char>('0' + index);
    return key;
}

constexpr Value number(std::string_view name, int32_t SettingsValues::*field, int32_t fallback, int32_t low,
                       int32_t high, Type type = Type::Number)
{
    Value value;
    value.key = keyOf(name);
    value.type = type;
    value.fallback = fallback;
    value.low = low;
    value.high = high;
    value.field = Field::Number;
    value.number = field;
    return value;
}

constexpr Value colourOf(std::array<char, 16> key, RgbColor (SettingsValues::*row)[8], int index, RgbColor fallback)
{
    Value value;
    value.key = key;
    value.type = Type::Colour;
    value.fallback = static_cast<int32_t>(fallback);
    value.field = Field::Colours;
    value.colours = row;
    value.column = static_cast<uint8_t>(index);
    return value;
}

constexpr Value storedSetColour(int set, int pencil)
{
    Value value;
    value.key = keyOf("boxcol", set, pencil);
    value.type = Type::Colour;
    value.fallback = static_cast<int32_t>(DefaultSets[set][pencil]);
    value.field = Field::Sets;
    value.sets = &SettingsValues::storedSets;
    value.row = static_cast<uint8_t>(set);
    value.column = static_cast<uint8_t>(pencil);
    return value;
}

constexpr Value keptByReset(Value value)
{
    value.keptByReset = true;
    return value;
}

struct Rows {
    std::array<Value, SettingsTable::Size> table{};
    size_t count = 0;
};

constexpr Rows makeTable()
{
    Rows rows;
    auto& table = rows.table;
    size_t& n = rows.count;
    for (int i = 0; i < 8; ++i) {
        table[n++] = colourOf(keyOf("color", i), &SettingsValues::pencilColours, i, DefaultPencils[i]);
        table[n++] = colourOf(keyOf("canvcolor", i), &SettingsValues::canvasColours, i, White);
    }
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 8; ++j)
            table[n++] = storedSetColour(s, j);
    table[n++] = number("activePencil", &SettingsValues::activePencil, 0, -1, 7); // -1: none chosen
    table[n++] = number("activeEraser", &SettingsValues::activeEraser, 0, 0, 1);
    table[n++] = number("page", &SettingsValues::page, 0, 0, 5);
    table[n++] = number("pensize", &SettingsValues::penSize, 1, 0, 3);
    table[n++] = number("pressure", &SettingsValues::pressure, 1, 0, 3);
    table[n++] = keptByReset(number("paper", &SettingsValues::paper, 0, 0, 14));
    table[n++] = keptByReset(number("passwordActive", &SettingsValues::passwordActive, 0, 0, LockDigits, Type::Choice));
    table[n++] = keptByReset(number("wrongCodes", &SettingsValues::wrongCodes, 0, 0, 1000));

    Value waitUntil;
    waitUntil.key = keyOf("codeWaitUntil");
    waitUntil.type = Type::Seconds;
    waitUntil.field = Field::Wide;
    waitUntil.wide = &SettingsValues::codeWaitUntil;
    table[n++] = keptByReset(waitUntil);

    Value digest;
    digest.key = keyOf("pass");
    digest.type = Type::Digest;
    digest.field = Field::Digest;
    digest.text = &SettingsValues::password;
    table[n++] = keptByReset(digest);

    // 1: heard, 0: silent. A parent's choice, which clearing the settings
    // keeps like the lock.
    Value sound;
    sound.key = keyOf("sound");
    sound.type = Type::Choice;
    sound.fallback = 1;
    sound.low = 0;
    sound.high = 1;
    sound.field = Field::Wide;
    sound.wide = &SettingsValues::sound;
    table[n++] = keptByReset(sound);
    return rows;
}

constexpr Rows Built = makeTable();
static_assert(Built.count == SettingsTable::Size, "a row left out would be a value default-built");

bool isFourDigits(const char* text)
{
    for (int32_t i = 0; i < LockDigits; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text[LockDigits] == 0;
}

} // namespace

const std::array<Value, SettingsTable::Size>& SettingsTable::values() { return Built.table; }

void SettingsTable::Value::set(SettingsValues& store, int64_t value) const
{
    switch (field) {
    case Field::Number: store.*number = static_cast<int32_t>(value); break;
    case Field::Wide: store.*wide = value; break;
    case Field::Colours: (store.*colours)[column] = static_cast<RgbColor>(value); break;
    case Field::Sets: (store.*sets)[row][column] = static_cast<RgbColor>(value); break;
    case Field::Digest: break;
    }
}

void SettingsTable::Value::reset(SettingsValues& store) const
{
    if (type == Type::Digest)
        CodeDigest::wipe(store.*text, sizeof(store.*text));
    else
        set(store, fallback);
}

void SettingsTable::Value::load(const ConfigFile::Value* stored, SettingsValues& store) const
{
    if (type == Type::Digest) {
        char(&password)[SettingsValues::PasswordBytes] = store.*text;
        CodeDigest::wipe(password, sizeof password);
        // The text and its terminating zero must fit in all but the last byte.
        if (stored == nullptr || !stored->isText || stored->text.size() + 2 > sizeof password)
            return;
        std::memcpy(password, stored->text.data(), stored->text.size());
        if (!isFourDigits(password))
            return;
        char digest[SettingsValues::PasswordBytes];
        const bool made = CodeDigest::make(password, LockDigits, digest);
        CodeDigest::wipe(password, sizeof password);
        if (made)
            std::memcpy(password, digest, sizeof digest);
        CodeDigest::wipe(digest, sizeof digest);
        return;
    }

    const int32_t number = stored != nullptr && !stored->isText ? stored->number : fallback;
    switch (type) {
    case Type::Colour: set(store, static_cast<RgbColor>(number) & 0xFFFFFF); break;
    case Type::Number: set(store, number < low || number > high ? fallback : number); break;
    case Type::Choice: set(store, number != low && number != high ? fallback : number); break;
    case Type::Seconds: set(store, static_cast<uint32_t>(number)); break;
    case Type::Digest: break;
    }
}

void SettingsTable::Value::save(const SettingsValues& store, ConfigFile& file) const
{
    if (type != Type::Digest) {
        // Every number goes out as its low 32 bits, signed: a colour with
        // stray high bits and a second past 2038 come out negative.
        file.setNumber(name(), static_cast<int32_t>(static_cast<uint32_t>(in(store))));
        return;
    }
    const char(&password)[SettingsValues::PasswordBytes] = store.*text;
    if (!isFourDigits(password)) {
        const char* end = std::find(std::begin(password), std::end(password), '\0');
        file.setText(name(), std::string_view(password, size_t(end - password)));
        return;
    }
    char digest[SettingsValues::PasswordBytes] = {};
    file.setText(name(), CodeDigest::make(password, LockDigits, digest) ? digest : "");
    CodeDigest::wipe(digest, sizeof digest);
}
