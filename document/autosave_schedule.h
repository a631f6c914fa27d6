#pragma once

// When a changed page is to be written in the background, by the tick count:
// once it has been left alone for kQuietMs after a stroke ended, at the
// latest kLongestMs after its first change that no write has taken up yet
// (so a long stroke is written while it goes on), and at once when the child
// turns to another page or the window is suspended. A write that failed is
// tried again at the next of these moments, not at every frame.

#include <cstddef>
#include <cstdint>
#include <vector>

class AutosaveSchedule {
public:
    static constexpr int32_t kQuietMs = 2000;
    static constexpr int32_t kLongestMs = 5000;

    explicit AutosaveSchedule(int32_t slots) : slots_(static_cast<size_t>(slots)) { }

    // The page changed; its quiet time waits for the next settled.
    void changed(int32_t slot, int32_t now);
    // The stroke ended or the change was complete: the quiet time starts,
    // unless it already runs.
    void settled(int32_t slot, int32_t now);
    // The child turned from this page to another.
    void left(int32_t slot);
    // The window lost the focus or was minimised: every waiting page is due.
    void suspended();
    // The write of the slot failed: it waits for the next change, page turn
    // or suspension.
    void failed(int32_t slot);

    bool due(int32_t slot, int32_t now) const;
    // Milliseconds from now until the slot is due (0 when it is), -1 while
    // only a change, a page turn or a suspension can make it due.
    int32_t dueIn(int32_t slot, int32_t now) const;
    // A copy of the page has been handed to the writer: the slot starts over.
    void handedOver(int32_t slot);

private:
    struct Slot {
        bool pending = false; // changes no write has taken up
        bool timed = false;   // firstChange holds; false after a failure
        int32_t firstChange = 0;
        bool quiet = false; // quietSince holds
        int32_t quietSince = 0;
        bool urgent = false;
    };
    std::vector<Slot> slots_;
};
