// Drives the user-dirs.dirs reader with arbitrary bytes. Besides not
// crashing, what it finds is always a usable folder: absolute and without a
// trailing slash (but for "/"), also when no home folder is known.

#include "platform/user_dirs.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string home : {"/home/child", ""}) {
        const std::string folder = DocumentsFolderFromUserDirs(text, home);
        if (folder.empty())
            continue;
        if (folder[0] != '/' || (folder.size() > 1 && folder.back() == '/'))
            std::abort();
    }
    return 0;
}
