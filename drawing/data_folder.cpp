#include "drawing/data_folder.h"

#include "platform/instance_lock.h"
#include "platform/user_dirs.h"

std::string QuillcaseDataFolder()
{
    const std::string home = UserDataHome();
    return home.empty() ? std::string() : home + "/Orvanta/Quillcase";
}

bool RunningCopyCameForward()
{
    const std::string folder = QuillcaseDataFolder();
    return !InstanceLock::acquire(folder) && InstanceLock::askToComeForward(folder);
}
