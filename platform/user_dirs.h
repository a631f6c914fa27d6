#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The per-user folders of a freedesktop system. Each returns an absolute path
// without a trailing slash, or an empty string when it cannot be known (no
// $HOME and no entry in the password database). None of them creates the
// folder; callers that write there make it themselves.

// $HOME, else the home folder of the password database.
std::string UserHomeFolder();

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string UserConfigHome();

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::string UserDataHome();

// XDG_DOCUMENTS_DIR from $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an
// absolute path, the last assignment winning, as the shell would read it),
// else ~/Documents.
std::string UserDocumentsFolder();

// The largest user-dirs.dirs worth reading.
constexpr size_t kMaxUserDirsBytes = size_t{64} * 1024;

// The last valid XDG_DOCUMENTS_DIR of a user-dirs.dirs text, "$HOME" standing
// for home; empty when there is none (or it needs an unknown home).
std::string DocumentsFolderFromUserDirs(std::string_view contents, const std::string& home);
