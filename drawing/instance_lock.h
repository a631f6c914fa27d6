#pragma once

#include <string>

// Makes sure only one copy of the program works on the data folder: two
// copies would each write their own pages and settings over the other's. The
// lock is an advisory lock on a file in that folder, which the system drops
// when the process ends in any way, so a crash never leaves it stale.
class InstanceLock {
public:
    // Takes the lock for the rest of the process. True when it is held (also
    // when this process took it before); false when another process holds it.
    // A folder that cannot be made or a lock file that cannot be opened does
    // not stop the program: the lock is then simply not held.
    static bool acquire(const std::string& folder);

    // Lets the lock go (for tests).
    static void release();

    // Whether this process holds the lock (acquire can succeed without it).
    static bool held();

    // The lock file's name inside the folder.
    static constexpr const char* kFileName = "Quillcase.lock";
};
