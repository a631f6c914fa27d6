#include "platform/touch_gestures.h"

#include <algorithm>

#include "platform/game.h"
#include "platform/system.h"

TouchGestures::Finger* TouchGestures::find(int64_t finger)
{
    const auto it = std::find_if(down_.begin(), down_.end(), [finger](const Finger& f) { return f.id == finger; });
    return it == down_.end() ? nullptr : &*it;
}

bool TouchGestures::track(int64_t finger, const StylusSample& sample)
{
    Finger* f = find(finger);
    if (!f)
        return false;
    f->last = sample;
    if (mode_ == Mode::Gesture) {
        const int64_t dx = sample.x - f->landedX, dy = sample.y - f->landedY;
        if (dx * dx + dy * dy > static_cast<int64_t>(kTapSlop) * kTapSlop)
            stillTap_ = false;
    }
    return true;
}

void TouchGestures::join(const Finger& finger)
{
    landedX_ += finger.landedX;
    landedY_ += finger.landedY;
    ++landedCount_;
    mostFingers_ = std::max(mostFingers_, static_cast<int32_t>(down_.size()));
    // The first finger may have travelled while it was the stylus.
    const int64_t dx = finger.last.x - finger.landedX, dy = finger.last.y - finger.landedY;
    if (dx * dx + dy * dy > static_cast<int64_t>(kTapSlop) * kTapSlop)
        stillTap_ = false;
}

// The stroke so far was the first finger of a gesture: the screens take its
// marks back, and the stylus up ends it for those that only follow strokes.
void TouchGestures::startGesture()
{
    if (mode_ == Mode::Stroke) {
        const StylusSample stroke = find(strokeFinger_)->last;
        game_.OnStylusCancel();
        game_.OnStylusUp(stroke);
    }
    mode_ = Mode::Gesture;
    mostFingers_ = 0;
    landedX_ = landedY_ = 0;
    landedCount_ = 0;
    stillTap_ = true;
    for (const Finger& f : down_)
        join(f);
}

void TouchGestures::yieldToPen()
{
    if (down_.empty())
        return;
    if (mode_ == Mode::Stroke) {
        const StylusSample stroke = find(strokeFinger_)->last;
        game_.OnStylusCancel();
        game_.OnStylusUp(stroke);
    }
    mode_ = Mode::Leftover;
}

void TouchGestures::fingerDown(int64_t finger, const StylusSample& sample, bool mayDraw)
{
    if (find(finger))
        return;
    const int32_t tick = sample.time;
    down_.push_back(Finger{finger, sample.x, sample.y, sample});
    switch (mode_) {
    case Mode::Idle:
        firstTick_ = tick;
        if (!mayDraw) {
            mode_ = Mode::Palm;
            break;
        }
        mode_ = Mode::Stroke;
        strokeFinger_ = finger;
        game_.OnStylusDown(sample);
        break;
    case Mode::Stroke:
    case Mode::Palm:
        if (TickDiff(tick, firstTick_) < Game::kGestureWindowMs)
            startGesture();
        break;
    case Mode::Gesture: join(down_.back()); break;
    case Mode::Leftover: break;
    }
}

void TouchGestures::fingerMove(int64_t finger, const StylusSample& sample)
{
    if (track(finger, sample) && mode_ == Mode::Stroke && finger == strokeFinger_)
        game_.OnStylusMove(sample);
}

void TouchGestures::fingerUp(int64_t finger, const StylusSample& sample)
{
    if (!track(finger, sample))
        return;
    const int32_t tick = sample.time;
    down_.erase(std::find_if(down_.begin(), down_.end(), [finger](const Finger& f) { return f.id == finger; }));
    if (mode_ == Mode::Stroke && finger == strokeFinger_) {
        game_.OnStylusUp(sample);
        mode_ = down_.empty() ? Mode::Idle : Mode::Leftover;
        return;
    }
    if (!down_.empty())
        return;
    if (mode_ == Mode::Gesture && stillTap_ && TickDiff(tick, firstTick_) <= kTapLongestMs) {
        const auto centre = [this](int64_t sum) {
            return static_cast<int32_t>((2 * sum + landedCount_) / (2 * static_cast<int64_t>(landedCount_)));
        };
        game_.OnFingerTap(mostFingers_, centre(landedX_), centre(landedY_));
    }
    mode_ = Mode::Idle;
}
