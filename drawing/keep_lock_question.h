#pragma once

// The question at start-up when a parent lock is stored. Either answer
// leaves the lock in force for this run: "Yes" simply keeps it; "No" means
// the lock shall go, which only the code can do, so the main screen then
// asks for it (EnterPasswordDialog, Purpose::RemoveLock). A message box
// rather than a dialog of the main screen, so it holds no widgets of its own.

class ParentLock;
class SettingsStore;

class KeepLockQuestion {
public:
    enum class Answer {
        NoLock,     // no usable lock is stored: nothing was asked
        Keep,       // "Yes"
        RemoveLock, // "No": the code is to be asked for
    };

    KeepLockQuestion(ParentLock& lock, const SettingsStore& store) : lock_(lock), store_(store) { }

    Answer ask();

    // Whether the store holds a lock that ask would put in force: until the
    // question has been answered, such a lock may be in force.
    static bool lockStored(const SettingsStore& store);

private:
    ParentLock& lock_;
    const SettingsStore& store_;
};
