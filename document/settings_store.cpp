#include "document/settings_store.h"

#include "document/code_digest.h"
#include "document/settings_table.h"
#include "platform/registry.h"

#include <cstdio>
#include <cstring>
#include <string>

// Sections: the key, load and save, the parent-lock digest.

namespace {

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

constexpr int32_t LockDigits = 4;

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

std::string SettingsStore::storedLanguage() const
{
    // A code is short: anything longer is no language of ours.
    return storedText("language", 64);
}

std::string SettingsStore::storedPrinter() const
{
    // CUPS keeps a queue's name under 128 bytes.
    return storedText("printer", 127);
}

std::string SettingsStore::storedText(const char* name, size_t maxLength) const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    RegistryKey key;
    if (!key.open(path, false))
        return {};
    const ConfigFile::Value* found = key.values().find(name);
    if (found == nullptr || !found->isText || found->text.size() > maxLength)
        return {};
    return found->text;
}

void SettingsStore::resetToDefaults()
{
    for (const SettingsTable::Value& value : SettingsTable::values())
        if (!value.keptByReset)
            value.reset(*this);
}

void SettingsStore::loadFromRegistry()
{
    char16_t path[KeyPathLength];
    keyPath(path);
    RegistryKey key;
    unreadableFile_.clear();
    if (!key.open(path, false, &unreadableFile_) && !unreadableFile_.empty())
        std::fprintf(stderr, "Quillcase: %s; this run starts with the first-run settings, and they will not be kept.\n",
                     unreadableFile_.c_str());

    // Without a file every value is its default.
    const ConfigFile* file = key.isOpen() ? &key.values() : nullptr;
    for (const SettingsTable::Value& value : SettingsTable::values())
        value.load(file != nullptr ? file->find(value.name()) : nullptr, *this);

    // An active lock whose digest is missing or unreadable could never be
    // opened again: treat it as no lock. The text itself stays as it was.
    if (passwordActive != 0 && !isDigest(password))
        passwordActive = 0;
}

bool SettingsStore::saveToRegistry() const
{
    char16_t path[KeyPathLength];
    keyPath(path);
    RegistryKey key;
    std::string error;
    if (key.open(path, true)) {
        ConfigFile& file = key.edit();
        for (const SettingsTable::Value& value : SettingsTable::values())
            value.save(*this, file);
    } else {
        error = "cannot open or create " + RegistryFileForKey(path);
    }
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
    if (text.size() == 0 || !CodeDigest::make(text.data(), text.size(), digest))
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
