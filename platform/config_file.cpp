#include "platform/config_file.h"

#include <algorithm>
#include <cstdio>

// Sections: line helpers, numbers, texts, ConfigFile.

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Accepts -2147483648 up to 4294967295: a value written either as a signed
// number or as an unsigned 32-bit word. The latter is taken modulo 2^32.
std::optional<int32_t> parseNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > int64_t(UINT32_MAX))
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text between the quotes, unescaped; nothing but blanks may follow the
// closing quote.
std::optional<std::string> parseText(std::string_view quoted)
{
    std::string text;
    size_t i = 1;
    for (; i < quoted.size() && quoted[i] != '"'; ++i) {
        char c = quoted[i];
        if (c == '\\') {
            if (++i >= quoted.size())
                return std::nullopt;
            switch (quoted[i]) {
            case '\\': c = '\\'; break;
            case '"': c = '"'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            case 'x': {
                if (i + 2 >= quoted.size())
                    return std::nullopt;
                const int high = hexDigit(quoted[i + 1]), low = hexDigit(quoted[i + 2]);
                if (high < 0 || low < 0 || (high == 0 && low == 0))
                    return std::nullopt;
                c = static_cast<char>(high << 4 | low);
                i += 2;
                break;
            }
            default: return std::nullopt;
            }
        }
        text.push_back(c);
    }
    if (i >= quoted.size() || !trimmed(quoted.substr(i + 1)).empty())
        return std::nullopt;
    if (text.size() > ConfigFile::MaxTextLength)
        return std::nullopt;
    return text;
}

void appendQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte >= 0x7F) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                out += escaped;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

} // namespace

bool ConfigFile::isValidName(std::string_view name)
{
    if (name.empty() || name.size() > MaxNameLength)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
               c == '-';
    });
}

ConfigFile ConfigFile::parse(std::string_view contents)
{
    ConfigFile file;
    bool inGeneral = true;
    while (!contents.empty()) {
        const size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.find('\0') != std::string_view::npos)
            continue;
        if (line.front() == '[') {
            if (line.back() == ']')
                inGeneral = line == "[General]";
            continue;
        }
        if (!inGeneral)
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (!value.empty() && value.front() == '"') {
            if (const std::optional<std::string> text = parseText(value))
                file.setText(name, *text);
        } else if (const std::optional<int32_t> number = parseNumber(value)) {
            file.setNumber(name, *number);
        }
    }
    return file;
}

std::string ConfigFile::serialize() const
{
    std::string out = "[General]\n";
    for (const Value& value : values_) {
        out += value.name;
        out.push_back('=');
        if (value.isText)
            appendQuoted(out, value.text);
        else
            out += std::to_string(value.number);
        out.push_back('\n');
    }
    return out;
}

const ConfigFile::Value* ConfigFile::find(std::string_view name) const
{
    for (const Value& value : values_)
        if (value.name == name)
            return &value;
    return nullptr;
}

ConfigFile::Value* ConfigFile::slotFor(std::string_view name)
{
    for (Value& value : values_)
        if (value.name == name)
            return &value;
    Value& added = values_.emplace_back();
    added.name = std::string(name);
    return &added;
}

bool ConfigFile::setNumber(std::string_view name, int32_t number)
{
    if (!isValidName(name))
        return false;
    Value* slot = slotFor(name);
    slot->isText = false;
    slot->number = number;
    slot->text.clear();
    return true;
}

bool ConfigFile::setText(std::string_view name, std::string_view text)
{
    if (!isValidName(name) || text.size() > MaxTextLength || text.find('\0') != std::string_view::npos)
        return false;
    Value* slot = slotFor(name);
    slot->isText = true;
    slot->number = 0;
    slot->text = std::string(text);
    return true;
}
