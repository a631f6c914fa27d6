#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Makes sure only one copy of the program works on the data folder: two
// copies would each write their own pages and settings over the other's.
//
// Two locks, both dropped by the system when the process ends in any way, so
// a crash never leaves one stale:
// - an advisory lock (flock) on a file in the data folder, where the folder
//   can be written;
// - a Unix socket bound to an abstract name made of the user and the data
//   folder, which needs no writable folder and cannot be deleted. Anyone may
//   bind an abstract name, so a copy that finds the name taken connects and
//   believes it only when the holder is the same user (SO_PEERCRED); a name
//   held by another user is ignored.
//
// The socket is also the channel by which a second copy asks the running one
// to bring its window forward. Both ends check the other's user: only the
// same user may ask, and only the same user's copy is believed.
class InstanceLock {
public:
    // Takes the locks for the rest of the process. True when this process
    // may go on (also when it took them before); false when another copy of
    // the same user holds either. A folder that cannot be made or a lock file
    // that cannot be opened does not stop the program: the socket still
    // guards the folder.
    static bool acquire(const std::string& folder);

    // Lets both locks go (for tests).
    static void release();

    // Whether this process holds at least one of the locks.
    static bool held();

    // The second copy's side: asks the copy of this user that holds the
    // folder's socket to come forward. True once it has answered that it
    // will (it has kAnswerMs to do so); false when nobody of this user holds
    // the socket, or the holder does not answer.
    static bool askToComeForward(const std::string& folder);

    // The holder's side, called by the message pump: takes the requests
    // waiting on the socket, and never waits. A connection of this user
    // whose request has not come yet is kept and looked at again at the next
    // calls, until its request comes or kRequestMs have passed; now is the
    // tick count (GetTickCount). True when a request came from this user,
    // answered yes.
    static bool takeComeForwardRequests(int32_t now);
    // The connections kept for a later call (for tests).
    static size_t pendingConnections();
    static constexpr int32_t kRequestMs = 1000;
    static constexpr size_t kMostPending = 16;

    static constexpr int kAnswerMs = 2000;

    // The lock file's name inside the folder.
    static constexpr const char* kFileName = "Quillcase.lock";

    // The abstract socket name for a folder (without its leading zero byte).
    static std::string socketName(const std::string& folder);
};
