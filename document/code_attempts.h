#pragma once

#include <cstdint>

// Wrong parent-lock codes in a row, and the wait they earn: after three the
// keypad refuses input for 30 seconds, then 60, 120, ... at most 15 minutes
// for each further wrong code; a right code forgives them all. Times are
// wall-clock seconds, so the wait outlasts a restart of the program. The
// clock may be turned back, before a start or while the program runs: a
// reading earlier than the last one moves the end back by as much, so the
// wait left stays what it was, and an end further ahead than the longest
// wait is cut to the longest wait from now, so nobody is ever locked out for
// longer.
class CodeAttempts {
public:
    static constexpr int32_t kFreeTries = 3;
    static constexpr int64_t kFirstWait = 30;
    static constexpr int64_t kLongestWait = int64_t{15} * 60;

    // Takes the stored state; now is the wall clock at start.
    void restore(int32_t wrongCodes, int64_t waitUntil, int64_t now);

    // Whether the keypad refuses input at the moment now, and for how many
    // more seconds (0 when it does not). Each reading of the clock takes
    // part in following it when it is turned back.
    bool refusing(int64_t now) { return secondsLeft(now) > 0; }
    int64_t secondsLeft(int64_t now);

    void wrongCode(int64_t now);
    void rightCode();

    // What is stored between runs.
    int32_t wrongCodes() const { return wrongCodes_; }
    int64_t waitUntil() const { return waitUntil_; }

private:
    // Moves the end of the wait with a clock turned back since the last
    // reading, and keeps it within the longest wait from now.
    void follow(int64_t now);

    int32_t wrongCodes_ = 0;
    int64_t waitUntil_ = 0;
    int64_t lastNow_ = 0;
};
