#include "platform/user_dirs.h"

#include "platform/atomic_file.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace {

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An environment variable that names an absolute folder; relative values are
// invalid by the base-directory rules and are ignored.
std::string absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return withoutTrailingSlashes(value);
}

std::string belowHome(const char* relative)
{
    const std::string home = UserHomeFolder();
    if (home.empty())
        return {};
    return (home == "/" ? std::string() : home) + "/" + relative;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// One value of user-dirs.dirs: "$HOME/sub" or "/abs", in double quotes, with
// backslash escapes as xdg-user-dirs-update writes them. Empty when the value
// is of another form.
std::string folderFromAssignment(std::string_view value, const std::string& home)
{
    if (value.size() < 2 || value.front() != '"')
        return {};
    std::string text;
    size_t i = 1;
    for (; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        text.push_back(value[i]);
    }
    if (i >= value.size() || !trimmed(value.substr(i + 1)).empty())
        return {};
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/')) {
        if (home.empty())
            return {};
        text = home + text.substr(5);
    }
    if (text.empty() || text[0] != '/')
        return {};
    return withoutTrailingSlashes(text);
}

} // namespace

std::string UserHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return withoutTrailingSlashes(home);
    if (const passwd* entry = getpwuid(getuid());
        entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return withoutTrailingSlashes(entry->pw_dir);
    return {};
}

std::string UserConfigHome()
{
    std::string folder = absoluteFromEnvironment("XDG_CONFIG_HOME");
    return folder.empty() ? belowHome(".config") : folder;
}

std::string UserDataHome()
{
    std::string folder = absoluteFromEnvironment("XDG_DATA_HOME");
    return folder.empty() ? belowHome(".local/share") : folder;
}

std::string DocumentsFolderFromUserDirs(std::string_view contents, const std::string& home)
{
    std::string found;
    while (!contents.empty()) {
        const size_t end = contents.find('\n');
        const std::string_view line = trimmed(contents.substr(0, end));
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
        if (line.substr(0, key.size()) != key)
            continue;
        std::string folder = folderFromAssignment(trimmed(line.substr(key.size())), home);
        if (!folder.empty())
            found = std::move(folder);
    }
    return found;
}

std::string UserDocumentsFolder()
{
    const std::string config = UserConfigHome();
    std::string contents;
    std::string found;
    // Anything but a readable regular file (a FIFO, a device, a folder) is
    // as good as no file: the default folder.
    if (!config.empty() && ReadWholeFile(config + "/user-dirs.dirs", contents, kMaxUserDirsBytes))
        found = DocumentsFolderFromUserDirs(contents, UserHomeFolder());
    return found.empty() ? belowHome("Documents") : found;
}
