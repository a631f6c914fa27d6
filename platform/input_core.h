#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/key_press.h"
#include "platform/pressure_reading.h"
#include "platform/stylus_sample.h"
#include "platform/suspension.h"
#include "platform/touch_gestures.h"
#include "platform/window_placement.h"

class Game;

// The input of every backend, written once. A backend reports what its
// window, page or queue says as it comes; the core keeps the state that makes
// the game's calls of it:
// - the stylus: one pointer (the mouse or a pen) or the fingers of a touch
//   screen (TouchGestures) holds it at a time; a down outside the picture,
//   or while another holds it, starts nothing; moves and the up count only
//   from the holder, held at the picture's edge; every down gets its up;
// - the palm beside a pen: while a pen touches, fingers are nothing (as
//   they are while the mouse holds the stylus); within kPalmMs of the pen's
//   last sample (hovering, touching or lifted) they never draw, though two
//   or more landing together are still a gesture; a pen that comes while
//   fingers draw takes their stroke back;
// - the pressure, which counts only from a device whose readings vary
//   (PressureReading), and the tilt, kept within -90 to 90 degrees;
// - the keys held: a press of a held key (the keyboard's repeat) is not
//   reported again, a release is reported as its press was, and only for a
//   key that is held;
// - the suspension (Suspension); losing the focus releases what is held,
//   since its releases will go to another window.
class InputCore {
public:
    // How long after a pen was last seen (hovering, touching or lifted)
    // fingers are taken for the hand that holds it.
    static constexpr int32_t kPalmMs = 1000;

    explicit InputCore(Game& game);
    InputCore(const InputCore&) = delete;
    InputCore& operator=(const InputCore&) = delete;

    // Where the picture lies in the backend's window: the points of pointers
    // and fingers are window pixels from then on. Without one they are
    // display pixels already (the headless queue) and none is outside.
    void setPlacement(const WindowPlacement& placement) { placement_ = placement; }

    // A pointer (the mouse, a pen), named by the backend's id for it. A
    // down of a hovering pen starts nothing, and a hovering move ends the
    // stroke of the pen that held the stylus. Every hovering move over the
    // picture is the game's hover (Game::OnStylusHover), whoever holds the
    // stylus.
    void pointerDown(int64_t pointer, StylusSample sample);
    void pointerMove(int64_t pointer, StylusSample sample);
    void pointerUp(int64_t pointer, StylusSample sample);
    // A finger of a touch screen, named by the backend's id for it.
    void fingerDown(int64_t finger, StylusSample sample);
    void fingerMove(int64_t finger, StylusSample sample);
    void fingerUp(int64_t finger, StylusSample sample);
    // Whether a pointer holds the stylus.
    bool pointerHolds() const { return holder_.has_value(); }

    // A key of the keyboard, named by the backend's id for the physical key
    // (its release may report other modifiers than its press).
    void keyDown(int64_t key, const KeyPress& press, bool repeat = false);
    void keyUp(int64_t key);
    int32_t keysHeld() const { return static_cast<int32_t>(keysHeld_.size()); }

    // The window (or tab) was hidden or shown; it lost or got the focus.
    void setHidden(bool hidden) { suspension_.setHidden(hidden, game_); }
    void setUnfocused(bool unfocused);
    bool hidden() const { return suspension_.hidden(); }

private:
    // The sample in display pixels; false for a point outside the picture
    // unless clamped to its edge.
    bool place(StylusSample& sample, bool clamp) const;
    // The device's pressure as it counts, the tilt within range.
    StylusSample read(StylusSample sample, bool pressing);
    // A hovering move over the picture goes to the game.
    void hover(StylusSample sample);
    // Every key held is released, newest first, and the pointer's stroke
    // ends where it was last.
    void releaseHeld();
    // A pen's sample was read at its time: fingers are a palm for a while,
    // and a stroke of theirs is taken back.
    void penSeen(const StylusSample& sample);
    // Whether a finger landing at tick is the hand that holds a pen.
    bool palm(int32_t tick) const;

    Game& game_;
    std::optional<WindowPlacement> placement_;
    std::optional<int64_t> holder_;
    StylusSample last_;
    // When a pen was last seen, if ever.
    std::optional<int32_t> penSeenAt_;
    TouchGestures touches_;
    // One reading a kind of device (StylusSample::Kind).
    std::array<PressureReading, 3> pressure_;
    std::vector<std::pair<int64_t, KeyPress>> keysHeld_;
    Suspension suspension_;
};
