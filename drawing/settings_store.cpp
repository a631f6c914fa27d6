#include "drawing/settings_store.h"

#include "document/code_digest.h"
#include "platform/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Sections: default tables, value names, registry access, load and save, the
// parent-lock digest.

static_assert(SettingsStore::PasswordBytes == CodeDigest::TextBytes);

namespace {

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

// A value name from a narrow format, widened for the registry.
class ValueName {
public:
    explicit ValueName(const char* format, int a = 0, int b = 0)
    {
        char narrow[32];
        std::snprintf(narrow, sizeof narrow, format, a, b);
        size_t i = 0;
        for (; narrow[i] != 0; ++i)
            wide_[i] = static_cast<unsigned char>(narrow[i]);
        wide_[i] = 0;
    }
    operator const char16_t*() const { return wide_; }

private:
    char16_t wide_[32];
};

// The code's characters as UTF-8, wiped when done.
class SecretText {
public:
    explicit SecretText(const WString& code) : text_(code.toUtf8()) { }
    ~SecretText() { CodeDigest::wipe(text_.data(), text_.size()); }
    const char* data() const { return text_.data(); }
    size_t size() const { return text_.size(); }

private:
    std::string text_;
};

bool isFourDigits(const char* text)
{
    for (int32_t i = 0; i < LockDigits; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text[LockDigits] == 0;
}

bool digestInto(const char* code, size_t length, char (&out)[SettingsStore::PasswordBytes])
{
    return CodeDigest::make(code, length, out);
}

} // namespace

SettingsStore::SettingsStore()
{
    resetToDefaults();
    loadFromRegistry();
}

SettingsStore::~SettingsStore() { CodeDigest::wipe(password, sizeof password); }

void SettingsStore::keyPath(char16_t* buffer) const
{
    // "%s\%s" of the base and the application name, cut to the buffer.
    const char16_t* base = u"Software\\Orvanta";
    int32_t n = 0;
    for (; *base != 0 && n < KeyPathLength - 1; ++base)
        buffer[n++] = *base;
    if (n < KeyPathLength - 1)
        buffer[n++] = u'\\';
    for (const char16_t* name = applicationName(); *name != 0 && n < KeyPathLength - 1; ++name)
        buffer[n++] = *name;
    buffer[n] = 0;
}

std::string SettingsStore::folder() const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    const std::string file = RegistryFileForKey(path);
    const size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

const char16_t* SettingsStore::applicationName() const { return u"Quillcase"; }

bool SettingsStore::getNumber(const char16_t* name, int32_t& out, int32_t defaultValue) const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    if (readNumber(path, name, out))
        return true;
    out = defaultValue;
    return false;
}

bool SettingsStore::getText(const char16_t* name, char* buffer, uint32_t size, const char* defaultValue) const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    if (readText(path, name, buffer, size))
        return true;
    const size_t length = std::min<size_t>(std::strlen(defaultValue), size);
    std::memcpy(buffer, defaultValue, length);
    buffer[length] = 0;
    return false;
}

void SettingsStore::putNumber(const char16_t* name, int32_t value) const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    writeNumber(path, name, value);
}

void SettingsStore::putText(const char16_t* name, const char* text) const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    writeText(path, name, text);
}

void SettingsStore::resetToDefaults()
{
    std::memcpy(pencilColours, DefaultPencils, sizeof pencilColours);
    std::memcpy(storedSets, DefaultSets, sizeof storedSets);
    for (RgbColor& colour : canvasColours)
        colour = White;
    activePencil = 0;
    activeEraser = 0;
    page = 0;
    penSize = 1;
    pressure = 1;
}

void SettingsStore::loadFromRegistry()
{
    // One parse of the file for all 66 values.
    char16_t path[KeyPathLength];
    keyPath(path);
    RegistryKey key;
    unreadableFile_.clear();
    if (!key.open(path, false, &unreadableFile_) && !unreadableFile_.empty())
        std::fprintf(stderr, "Quillcase: %s; this run starts with the first-run settings, and they will not be kept.\n",
                     unreadableFile_.c_str());

    auto getColour = [this](const ValueName& name, RgbColor& colour, RgbColor fallback) {
        int32_t value = 0;
        getNumber(name, value, static_cast<int32_t>(fallback));
        colour = static_cast<RgbColor>(value);
    };
    for (int i = 0; i < 8; ++i) {
        getColour(ValueName("color%i", i), pencilColours[i], DefaultPencils[i]);
        getColour(ValueName("canvcolor%i", i), canvasColours[i], White);
    }
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 8; ++j)
            getColour(ValueName("boxcol%i%i", s, j), storedSets[s][j], DefaultSets[s][j]);
    getNumber(u"activePencil", activePencil, 0);
    getNumber(u"activeEraser", activeEraser, 0);
    getNumber(u"page", page, 0);
    getNumber(u"pensize", penSize, 1);
    getNumber(u"pressure", pressure, 1);
    getNumber(u"paper", paper, 0);
    getNumber(u"passwordActive", passwordActive, 0);
    getNumber(u"wrongCodes", wrongCodes, 0);
    int32_t waitUntil = 0;
    getNumber(u"codeWaitUntil", waitUntil, 0);
    // Stored as the unsigned 32-bit number of seconds, which lasts to 2106.
    codeWaitUntil = static_cast<uint32_t>(waitUntil);
    getText(u"pass", password, PasswordBytes - 1, "");

    // A code kept as plain digits (an older store, or typed in by hand)
    // becomes its digest at once, so only the digest is ever written back.
    if (isFourDigits(password)) {
        char digest[PasswordBytes];
        const bool made = digestInto(password, LockDigits, digest);
        CodeDigest::wipe(password, sizeof password);
        if (made)
            std::memcpy(password, digest, sizeof password);
        CodeDigest::wipe(digest, sizeof digest);
    }
    mendLoadedValues();
}

// The drawing state indexes fixed tables of the main screen, so a value out
// of its range takes its default rather than being used as read.
void SettingsStore::mendLoadedValues()
{
    auto keep = [](int32_t& value, int32_t low, int32_t high, int32_t fallback) {
        if (value < low || value > high)
            value = fallback;
    };
    keep(activePencil, -1, 7, 0);
    keep(activeEraser, 0, 1, 0);
    keep(page, 0, 5, 0);
    keep(penSize, 0, 3, 1);
    keep(pressure, 0, 3, 1);
    keep(paper, 0, 14, 0);
    keep(wrongCodes, 0, 1000, 0);
    if (passwordActive != 0 && passwordActive != LockDigits)
        passwordActive = 0;
    // An active lock whose digest is missing or unreadable could never be
    // opened again: treat it as no lock. The text itself stays as it was.
    if (passwordActive != 0 && !isDigest(password))
        passwordActive = 0;
    for (RgbColor& colour : pencilColours)
        colour &= 0xFFFFFF;
    for (RgbColor& colour : canvasColours)
        colour &= 0xFFFFFF;
    for (auto& set : storedSets)
        for (RgbColor& colour : set)
            colour &= 0xFFFFFF;
}

bool SettingsStore::saveToRegistry() const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    RegistryKey key;
    key.open(path, true);

    for (int i = 0; i < 8; ++i) {
        putNumber(ValueName("color%i", i), static_cast<int32_t>(pencilColours[i]));
        putNumber(ValueName("canvcolor%i", i), static_cast<int32_t>(canvasColours[i]));
    }
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 8; ++j)
            putNumber(ValueName("boxcol%i%i", s, j), static_cast<int32_t>(storedSets[s][j]));
    putNumber(u"activePencil", activePencil);
    putNumber(u"activeEraser", activeEraser);
    putNumber(u"page", page);
    putNumber(u"pensize", penSize);
    putNumber(u"pressure", pressure);
    putNumber(u"paper", paper);
    putNumber(u"passwordActive", passwordActive);
    putNumber(u"wrongCodes", wrongCodes);
    putNumber(u"codeWaitUntil", static_cast<int32_t>(static_cast<uint32_t>(codeWaitUntil)));
    // Digits are never written, whatever the caller left here: they go out
    // as their digest, or not at all.
    if (isFourDigits(password)) {
        char digest[PasswordBytes] = {};
        putText(u"pass", digestInto(password, LockDigits, digest) ? digest : "");
    } else {
        putText(u"pass", password);
    }

    std::string error;
    if (!key.isOpen())
        error = "cannot open or create " + RegistryFileForKey(path);
    if (!key.isOpen() || !key.close(&error)) {
        std::fprintf(stderr, "Quillcase: the settings could not be saved%s%s\n", error.empty() ? "" : ": ",
                     error.c_str());
        return false;
    }
    return true;
}

bool SettingsStore::setPassword(const WString& code)
{
    const WString digest = digestOf(code);
    if (digest.empty() || !setPasswordDigest(digest))
        return false;
    passwordActive = LockDigits;
    return true;
}

bool SettingsStore::verifyPassword(const WString& code) const { return codeMatches(code, WString(password)); }

bool SettingsStore::setPasswordDigest(const WString& digest)
{
    const std::string text = digest.toUtf8();
    if (text.size() >= size_t(PasswordBytes) || !isDigest(text.c_str()))
        return false;
    std::memset(password, 0, sizeof password);
    std::memcpy(password, text.data(), text.size());
    return true;
}

WString SettingsStore::digestOf(const WString& code)
{
    const SecretText text(code);
    char digest[PasswordBytes];
    if (text.size() == 0 || !digestInto(text.data(), text.size(), digest))
        return WString();
    return WString(digest);
}

bool SettingsStore::codeMatches(const WString& code, const WString& digest)
{
    const std::string stored = digest.toUtf8();
    if (stored.size() >= size_t(PasswordBytes) || !isDigest(stored.c_str()))
        return false;
    const SecretText text(code);
    return CodeDigest::verify(stored.c_str(), text.data(), text.size());
}

bool SettingsStore::isDigest(const char* text)
{
    // The cost of checking a code is written in the digest itself, so only
    // the program's own parameters are believed: a digest from the file that
    // asks for more work would freeze the screen for minutes. The text must
    // also be exactly the program's own encoding: libsodium reads a hash cut
    // short by one character as a shorter hash when the bits it drops are
    // zero, and no code would ever match it.
    return CodeDigest::isOwnEncoding(text) && CodeDigest::hasOwnLimits(text);
}
