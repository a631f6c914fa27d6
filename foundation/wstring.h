#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's text type: an owning UTF-16 string with exactly one heap
// buffer of length + 1 code units, terminated by 0. The buffer is never null;
// copies never share it. Narrow text is UTF-8 everywhere (literals, the
// catalogues, file names): every ill-formed sequence becomes one U+FFFD per
// maximal subpart, as Unicode recommends, so a bad byte shows as the fonts'
// missing-glyph box and never as some other letter. A zero byte ends narrow
// text.
class WString {
public:
    WString();
    WString(const char* utf8);
    WString(const char16_t* wide);
    WString(const WString& other);
    ~WString();

    static WString fromInt(int32_t value);          // "0", "42", "-7"
    static WString fromUtf8(std::string_view utf8); // zero bytes are dropped

    WString& operator=(const WString& other);
    WString& operator=(const char* utf8);
    WString& operator=(const char16_t* wide);
    WString& assignInt(int32_t value);

    const char16_t* c_str() const { return buffer_; }
    int32_t length() const;
    bool empty() const { return buffer_[0] == 0; }

    // The index may equal the length: the terminator 0 is returned.
    char16_t charAt(int32_t index) const { return buffer_[index]; }
    int32_t findChar(char16_t unit, int32_t start) const;
    int32_t findFirstOf(const char16_t* set, int32_t start) const;
    int32_t spanOf(const char16_t* set, int32_t start) const;
    WString substring(int32_t start, int32_t count) const; // count 0: to the end
    WString left(int32_t count) const;

    std::string toUtf8() const; // a lone surrogate becomes U+FFFD

    friend WString operator+(const WString& a, const WString& b);
    friend bool operator==(const WString& a, const WString& b);

private:
    void adopt(const char16_t* units, int32_t count);

    char16_t* buffer_;
};

// The code point at cursor, which moves past it: a surrogate pair is one code
// point, a lone surrogate U+FFFD. At the terminator it returns 0 and stays.
char32_t NextCodePoint(const char16_t*& cursor);
