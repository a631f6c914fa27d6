#include "platform/input_core.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/system.h"

namespace {

float cleanTilt(float degrees) { return std::isfinite(degrees) ? std::clamp(degrees, -90.0f, 90.0f) : 0.0f; }

} // namespace

InputCore::InputCore(Game& game) : game_(game), touches_(game) { }

bool InputCore::place(StylusSample& sample, bool clamp) const
{
    if (!placement_)
        return true;
    int32_t x = 0, y = 0;
    if (clamp)
        placement_->toDisplayClamped(sample.x, sample.y, x, y);
    else if (!placement_->toDisplay(sample.x, sample.y, x, y))
        return false;
    sample.x = x;
    sample.y = y;
    return true;
}

StylusSample InputCore::read(StylusSample sample, bool pressing)
{
    PressureReading& reading = pressure_[static_cast<size_t>(sample.kind) % pressure_.size()];
    sample.pressure = pressing ? reading.pressed(sample.pressure) : reading.lifted(sample.pressure);
    sample.tiltX = cleanTilt(sample.tiltX);
    sample.tiltY = cleanTilt(sample.tiltY);
    sample.hovering = !pressing && sample.hovering;
    return sample;
}

void InputCore::penSeen(const StylusSample& sample)
{
    if (sample.kind != StylusSample::Kind::Pen)
        return;
    penSeenAt_ = sample.time;
    touches_.yieldToPen();
}

bool InputCore::palm(int32_t tick) const { return penSeenAt_ && TickDiff(tick, *penSeenAt_) < kPalmMs; }

void InputCore::pointerDown(int64_t pointer, StylusSample sample)
{
    if (holder_ || sample.hovering || !place(sample, false))
        return;
    // A pen comes down beside the fingers that were its palm.
    penSeen(sample);
    if (touches_.active() && sample.kind != StylusSample::Kind::Pen)
        return;
    holder_ = pointer;
    last_ = read(sample, true);
    game_.OnStylusDown(last_);
}

void InputCore::pointerMove(int64_t pointer, StylusSample sample)
{
    penSeen(sample);
    if (holder_ != pointer) {
        if (sample.hovering)
            hover(sample);
        return;
    }
    if (sample.hovering) {
        pointerUp(pointer, sample);
        hover(sample);
        return;
    }
    place(sample, true);
    last_ = read(sample, true);
    game_.OnStylusMove(last_);
}

void InputCore::pointerUp(int64_t pointer, StylusSample sample)
{
    penSeen(sample);
    if (holder_ != pointer)
        return;
    holder_.reset();
    place(sample, true);
    game_.OnStylusUp(read(sample, false));
}

void InputCore::hover(StylusSample sample)
{
    if (!place(sample, false))
        return;
    game_.OnStylusHover(read(sample, false));
}

void InputCore::fingerDown(int64_t finger, StylusSample sample)
{
    // While a pointer holds the stylus a finger is nothing; while a pen was
    // here a moment ago it is the hand's, and never draws.
    if (holder_ || !place(sample, false))
        return;
    touches_.fingerDown(finger, read(sample, true), !palm(sample.time));
}

void InputCore::fingerMove(int64_t finger, StylusSample sample)
{
    place(sample, true);
    touches_.fingerMove(finger, read(sample, true));
}

void InputCore::fingerUp(int64_t finger, StylusSample sample)
{
    place(sample, true);
    touches_.fingerUp(finger, read(sample, false));
}

void InputCore::keyDown(int64_t key, const KeyPress& press, bool repeat)
{
    const auto held = std::find_if(keysHeld_.begin(), keysHeld_.end(), [key](const auto& k) { return k.first == key; });
    if (repeat || held != keysHeld_.end())
        return;
    keysHeld_.emplace_back(key, press);
    game_.OnKeyDown(press);
}

void InputCore::keyUp(int64_t key)
{
    const auto held = std::find_if(keysHeld_.begin(), keysHeld_.end(), [key](const auto& k) { return k.first == key; });
    if (held == keysHeld_.end())
        return;
    const KeyPress press = held->second;
    keysHeld_.erase(held);
    game_.OnKeyUp(press);
}

void InputCore::setUnfocused(bool unfocused)
{
    if (unfocused)
        releaseHeld();
    suspension_.setUnfocused(unfocused, game_);
}

void InputCore::releaseHeld()
{
    while (!keysHeld_.empty()) {
        const KeyPress press = keysHeld_.back().second;
        keysHeld_.pop_back();
        game_.OnKeyUp(press);
    }
    if (holder_) {
        holder_.reset();
        StylusSample up = last_;
        up.pressure = pressure_[static_cast<size_t>(up.kind) % pressure_.size()].lifted(0.0f);
        game_.OnStylusUp(up);
    }
}
