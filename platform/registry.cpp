#include "platform/registry.h"

#include "platform/atomic_file.h"
#include "platform/config_file.h"
#include "platform/user_dirs.h"

#include <cerrno>
#include <cstring>
#include <span>

// Sections: path mapping, RegistryKey.

namespace {

constexpr size_t MaxFileBytes = size_t{1024} * 1024;

std::string& folderOverride()
{
    static std::string folder;
    return folder;
}

// ASCII only: every valid key component and value name is ASCII.
bool narrowed(const char16_t* wide, std::string& out)
{
    out.clear();
    if (wide == nullptr)
        return false;
    for (; *wide != 0; ++wide) {
        if (*wide >= 0x80)
            return false;
        out.push_back(static_cast<char>(*wide));
    }
    return true;
}

bool isValidComponent(const std::string& part)
{
    if (part.empty() || part == "." || part == ".." || part.size() > 255)
        return false;
    for (const char c : part) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool equalsIgnoringCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The folders below the root that lead to the file, and the file itself.
struct KeyLocation {
    std::string root;
    std::vector<std::string> folders;
    std::string file;
};

bool locate(const char16_t* path, KeyLocation& where)
{
    std::string narrow;
    if (!narrowed(path, narrow))
        return false;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = narrow.find('\\', start);
        parts.push_back(narrow.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (parts.size() < 2 || !equalsIgnoringCase(parts[0], "software"))
        return false;
    for (size_t i = 1; i < parts.size(); ++i)
        if (!isValidComponent(parts[i]))
            return false;
    where.root = folderOverride().empty() ? UserConfigHome() : folderOverride();
    if (where.root.empty())
        return false;
    where.folders.clear();
    std::string folder = where.root;
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        folder += "/" + parts[i];
        where.folders.push_back(folder);
    }
    where.file = folder + "/" + parts.back() + ".conf";
    return true;
}

} // namespace

std::string RegistryFileForKey(const char16_t* path)
{
    KeyLocation where;
    return locate(path, where) ? where.file : std::string();
}

void SetRegistryFolder(const std::string& folder) { folderOverride() = folder; }

bool RegistryKey::open(const char16_t* path, bool create, std::string* whyNot)
{
    close();
    KeyLocation where;
    if (!locate(path, where))
        return false;
    std::string contents;
    const ReadOutcome read = ReadRegularFile(where.file, contents, MaxFileBytes);
    if (read == ReadOutcome::Read) {
        content_ = ConfigFile::parse(contents);
    } else {
        // Something that exists but cannot be read as settings (a folder, a
        // FIFO, a device, a file too large) is never replaced either.
        if (read != ReadOutcome::Missing) {
            if (whyNot)
                *whyNot = where.file + (read == ReadOutcome::NotRegular ? " is not a regular file"
                                        : read == ReadOutcome::TooLarge
                                            ? " is larger than 1 MiB"
                                            : " cannot be read: " + std::string(std::strerror(errno)));
            return false;
        }
        if (!create)
            return false;
        // The configuration home is made private too when it is new.
        if (!EnsureDirectory(where.root, 0700))
            return false;
        for (const std::string& folder : where.folders)
            if (!EnsureDirectory(folder, 0700))
                return false;
        content_ = ConfigFile();
    }
    changed_ = false;
    file_ = where.file;
    return true;
}

bool RegistryKey::close(std::string* errorText)
{
    if (file_.empty())
        return true;
    const std::string file = std::move(file_);
    file_.clear();
    bool written = true;
    if (changed_) {
        const std::string text = content_.serialize();
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        written = WriteFileAtomically(file, std::span<const uint8_t>(bytes, text.size()), FileAccess::Private,
                                      errorText);
    }
    content_ = ConfigFile();
    changed_ = false;
    return written;
}
