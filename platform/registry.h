#pragma once

#include "platform/config_file.h"

#include <cstdint>
#include <string>

// The per-user registry of the program, kept on disk.
//
// A key path "Software\Org\App" (always below the current user) is the file
// <config home>/Org/App.conf, <config home> being $XDG_CONFIG_HOME or
// ~/.config (see platform/user_dirs.h); the format is ConfigFile's
// (platform/config_file.h). The first component must be "Software" (any
// case); the others are folder names of A-Z a-z 0-9 space _ . - and never
// "." or "..". Folders the registry creates get mode 0700, the file 0600,
// and the file is only ever replaced whole (WriteFileAtomically).
//
// A RegistryKey holds a key open: its values are read once when it opens,
// and its file is written once, when it closes after a change, so a save of
// many values costs one write, and at every moment the file on disk is the
// old or the new one, whole.

// Holds a key open; see above. Closing (or destroying) a changed key writes
// its file.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { close(); }

    // With create false, fails when the key's file does not exist. Either
    // way it fails when the path is not a valid key path, something exists
    // at the file's place that cannot be read as a regular file of at most
    // 1 MiB (then whyNot, when given, says what; such a file is never
    // replaced), or - with create - its folder cannot be made.
    bool open(const char16_t* path, bool create, std::string* whyNot = nullptr);

    // False when the file of a changed key could not be written; the file on
    // disk is then the one from before the changes, and errorText (when
    // given) says why. True when nothing needed writing.
    bool close(std::string* errorText = nullptr);

    bool isOpen() const { return !file_.empty(); }
    const std::string& file() const { return file_; } // empty when closed

    // The values of the open key, as read; what edit() changes is written
    // when the key closes. Only while the key is open.
    const ConfigFile& values() const { return content_; }
    ConfigFile& edit()
    {
        changed_ = true;
        return content_;
    }

private:
    std::string file_;
    ConfigFile content_;
    bool changed_ = false;
};

// The file that stands for a key path, or an empty string when the path is
// not valid or the configuration home is unknown.
std::string RegistryFileForKey(const char16_t* path);

// Maps keys into folder in place of the configuration home; an empty folder
// restores the default. Meant for tests that must never see the user's own
// settings.
void SetRegistryFolder(const std::string& folder);
