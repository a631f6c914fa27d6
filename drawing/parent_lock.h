#pragma once

// The parent lock of this run: the digest of the code in force (empty while
// unlocked), the wrong codes typed in a row with the wait they earned, and
// the settings store that keeps both between runs. The lock dialogs and the
// start-up question change it; the main screen reads it to decide whether
// closing or leaving full screen asks for the code.

#include "document/code_attempts.h"
#include "foundation/wstring.h"

class SettingsStore;

class ParentLock {
public:
    explicit ParentLock(SettingsStore& store) : store_(store) { }

    const WString& inForce() const { return digest_; }
    bool locked() const { return !digest_.empty(); }
    void setInForce(const WString& digest) { digest_ = digest; }

    CodeAttempts& attempts() { return attempts_; }
    const CodeAttempts& attempts() const { return attempts_; }
    // Puts the attempts into the settings, which the autosave writes at the
    // next frame, so that a wait outlasts any end of the run.
    void attemptsChanged();
    // Whether a lock set now can be kept after this run (the settings can be
    // saved).
    bool canBeKept() const;

private:
    SettingsStore& store_;
    WString digest_;
    CodeAttempts attempts_;
};
