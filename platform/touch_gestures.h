#pragma once

#include <cstdint>
#include <vector>

#include "platform/stylus_sample.h"

class Game;

// Turns the fingers of a touch screen into the game's stylus and finger
// taps. One finger is the stylus. A second finger never draws: landing while
// the first finger's stroke is younger than Game::kGestureWindowMs, it takes
// that stroke back (stylus cancel, then stylus up) and the touch becomes a
// gesture, reported as a tap of the most fingers that were down, at their
// centre, once all of them have lifted, unless they moved or stayed too
// long. Landing on an older stroke it is ignored. Fingers that may not draw
// (a palm beside a pen) are no stylus at all, though two or more of them
// landing together are still a gesture. Positions are display pixels; ticks
// are milliseconds, compared as the tick count wraps.
class TouchGestures {
public:
    // A gesture whose fingers moved farther than this from where they landed
    // is a swipe, not a tap.
    static constexpr int32_t kTapSlop = 20;
    // A gesture longer than this from the first finger down to the last
    // finger up is a press, not a tap.
    static constexpr int32_t kTapLongestMs = 600;

    explicit TouchGestures(Game& game) : game_(game) { }

    // A finger's sample: its place, time (the tick) and pressure. A first
    // finger that may not draw starts no stroke.
    void fingerDown(int64_t finger, const StylusSample& sample, bool mayDraw = true);
    void fingerMove(int64_t finger, const StylusSample& sample);
    void fingerUp(int64_t finger, const StylusSample& sample);
    // A finger at (x, y) at tick with nothing more to say.
    void fingerDown(int64_t finger, int32_t x, int32_t y, int32_t tick) { fingerDown(finger, at(x, y, tick)); }
    void fingerMove(int64_t finger, int32_t x, int32_t y, int32_t tick) { fingerMove(finger, at(x, y, tick)); }
    void fingerUp(int64_t finger, int32_t x, int32_t y, int32_t tick) { fingerUp(finger, at(x, y, tick)); }

    // Whether any finger is down (the mouse is no stylus meanwhile).
    bool active() const { return !down_.empty(); }
    // A pen came: the fingers down were a palm. A stroke of theirs is taken
    // back (stylus cancel, then stylus up), and they are ignored until all
    // have lifted.
    void yieldToPen();

private:
    enum class Mode {
        Idle,     // no finger down
        Stroke,   // the first finger draws; later fingers are ignored
        Gesture,  // the fingers down make a gesture
        Leftover, // the stroke ended with fingers still down: they are ignored
        Palm,     // fingers that may not draw: they become a gesture or nothing
    };
    struct Finger {
        int64_t id;
        int32_t landedX, landedY;
        StylusSample last;
    };

    static StylusSample at(int32_t x, int32_t y, int32_t tick)
    {
        StylusSample sample;
        sample.x = x;
        sample.y = y;
        sample.time = tick;
        sample.kind = StylusSample::Kind::Finger;
        return sample;
    }
    Finger* find(int64_t finger);
    // Notes a finger's new sample; true when it is a finger we follow.
    bool track(int64_t finger, const StylusSample& sample);
    void startGesture();
    void join(const Finger& finger);

    Game& game_;
    Mode mode_ = Mode::Idle;
    std::vector<Finger> down_;
    int64_t strokeFinger_ = 0;
    int32_t firstTick_ = 0;
    // The gesture so far: the most fingers down at once, the sum of the
    // places where its fingers landed, and whether it is still a tap.
    int32_t mostFingers_ = 0;
    int64_t landedX_ = 0, landedY_ = 0;
    int32_t landedCount_ = 0;
    bool stillTap_ = false;
};
