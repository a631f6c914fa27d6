#include "foundation/wstring.h"

#include <cstring>

namespace {

int32_t unitsLength(const char16_t* text)
{
    int32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

bool inSet(char16_t unit, const char16_t* set)
{
    for (; *set != 0; ++set)
        if (*set == unit)
            return true;
    return false;
}

} // namespace

WString::WString() : buffer_(new char16_t[1]{0}) { }

WString::WString(const char* utf8) : WString(fromUtf8(utf8)) { }

WString::WString(const char16_t* wide) : buffer_(nullptr) { adopt(wide, unitsLength(wide)); }

WString::WString(const WString& other) : buffer_(nullptr) { adopt(other.buffer_, other.length()); }

WString::~WString() { delete[] buffer_; }

void WString::adopt(const char16_t* units, int32_t count)
{
    auto* fresh = new char16_t[count + 1];
    std::memcpy(fresh, units, sizeof(char16_t) * static_cast<size_t>(count));
    fresh[count] = 0;
    delete[] buffer_;
    buffer_ = fresh;
}

WString WString::fromInt(int32_t value)
{
    char text[16];
    // Built by hand: the magnitude of INT32_MIN does not fit a 32-bit value.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    int pos = 15;
    text[pos] = 0;
    do {
        text[--pos] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        text[--pos] = '-';
    return WString(text + pos);
}

WString WString::fromUtf8(std::string_view utf8)
{
    std::u16string units;
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        if (lead < 0x80) {
            if (lead != 0)
                units.push_back(lead);
            continue;
        }
        // The second byte's range depends on the lead (no overlong forms, no
        // surrogates, nothing above U+10FFFF); the later ones are 80..BF.
        int32_t extra = 0;
        uint32_t code = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0Fu;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07u;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        bool whole = extra > 0;
        for (int32_t k = 0; k < extra; ++k) {
            const auto next = i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0;
            if (i >= utf8.size() || next < low || next > high) {
                // The maximal subpart ends before this byte, which starts
                // whatever comes next.
                whole = false;
                break;
            }
            code = code << 6 | (next & 0x3Fu);
            low = 0x80;
            high = 0xBF;
            ++i;
        }
        if (!whole) {
            units.push_back(0xFFFD);
        } else if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    WString result;
    result.adopt(units.data(), static_cast<int32_t>(units.size()));
    return result;
}

WString& WString::operator=(const WString& other)
{
    if (this != &other)
        adopt(other.buffer_, other.length());
    return *this;
}

WString& WString::operator=(const char* utf8) { return *this = WString(utf8); }

WString& WString::operator=(const char16_t* wide) { return *this = WString(wide); }

WString& WString::assignInt(int32_t value) { return *this = fromInt(value); }

int32_t WString::length() const { return unitsLength(buffer_); }

int32_t WString::findChar(char16_t unit, int32_t start) const
{
    for (int32_t i = start; buffer_[i] != 0; ++i)
        if (buffer_[i] == unit)
            return i;
    return -1;
}

int32_t WString::findFirstOf(const char16_t* set, int32_t start) const
{
    for (int32_t i = start; buffer_[i] != 0; ++i)
        if (inSet(buffer_[i], set))
            return i;
    return -1;
}

int32_t WString::spanOf(const char16_t* set, int32_t start) const
{
    int32_t i = start;
    while (buffer_[i] != 0 && inSet(buffer_[i], set))
        ++i;
    return i;
}

WString WString::substring(int32_t start, int32_t count) const
{
    if (count == 0)
        count = length() - start;
    WString result;
    result.adopt(buffer_ + start, count);
    return result;
}

WString WString::left(int32_t count) const
{
    // Unlike substring, a count of 0 means nothing.
    if (count == 0)
        return WString();
    return substring(0, count);
}

std::string WString::toUtf8() const
{
    std::string out;
    const char16_t* cursor = buffer_;
    while (const char32_t code = NextCodePoint(cursor)) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

WString operator+(const WString& a, const WString& b)
{
    const int32_t la = a.length(), lb = b.length();
    std::u16string joined(a.buffer_, static_cast<size_t>(la));
    joined.append(b.buffer_, static_cast<size_t>(lb));
    return WString(joined.c_str());
}

bool operator==(const WString& a, const WString& b)
{
    int32_t i = 0;
    for (; a.buffer_[i] != 0 && a.buffer_[i] == b.buffer_[i]; ++i) { }
    return a.buffer_[i] == b.buffer_[i];
}

char32_t NextCodePoint(const char16_t*& cursor)
{
    const char16_t unit = *cursor;
    if (unit == 0)
        return 0;
    ++cursor;
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    if (unit <= 0xDBFF && *cursor >= 0xDC00 && *cursor <= 0xDFFF) {
        const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (*cursor - 0xDC00);
        ++cursor;
        return code;
    }
    return 0xFFFD;
}
