#pragma once

// Files deleted so that a parent can take them back: moved to the
// freedesktop trash with the .trashinfo that file managers read (the home
// trash, $XDG_DATA_HOME/Trash, when the file is on the same file system;
// else $topdir/.Trash-$uid on the file's own), removed only where neither
// can take it. Never copied: a move that would cross file systems is no
// move, so nothing is ever half there. The web page, whose home is the
// browser's storage, removes the file.

#include <string>

enum class TrashOutcome {
    Trashed, // in a trash, with its .trashinfo
    Removed, // no trash could take it: removed
    Failed,  // still where it was; errorText says why
};

// trashHome: the home trash folder (empty: $XDG_DATA_HOME/Trash); now: the
// deletion time in seconds since the epoch (0: the clock's).
TrashOutcome MoveToTrash(const std::string& path, std::string* errorText = nullptr,
                         const std::string& trashHome = std::string(), long now = 0);
