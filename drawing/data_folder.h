#pragma once

// The data folder of the program, which one copy at a time holds
// (platform/instance_lock.h).

#include <string>

// Where the page files are kept: $XDG_DATA_HOME/Orvanta/Quillcase (by default
// ~/.local/share/Orvanta/Quillcase); empty when no home folder is known.
std::string QuillcaseDataFolder();

// For the start of the program, before it makes a window: true when another
// copy of this user holds the data folder and has answered that it comes
// forward, so that this one ends without a window of its own. Otherwise this
// copy holds the folder from now on, or the main screen says at load that
// another copy runs.
bool RunningCopyCameForward();
