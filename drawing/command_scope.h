#pragma once

#include <cstdint>

// Counts the nesting of commands (and of the start-up question), so that a
// close request that arrives while a message box or a feedback wait runs is
// not taken as a tap but waits its turn.
class CommandScope {
public:
    explicit CommandScope(int32_t& depth) : depth_(depth) { ++depth_; }
    ~CommandScope() { --depth_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    int32_t& depth_;
};
