#pragma once

// The headless backend: no window, a plain 240 x 320 display and a virtual
// clock, so every run is repeatable. The clock starts at kHeadlessStartTick
// and moves only when the program presents (16 ms) or sleeps (the time
// asked). Input is queued with the virtual tick at which it is delivered.
//
// Unit tests drive a game without a script:
//
//     App app;                       // or any Game
//     theApp = &app;
//     HeadlessReset();
//     HeadlessStart(app);            // display + OnInit
//     HeadlessQueueTap(120, 160, HeadlessTime() + 100);
//     HeadlessRunFor(app, 500);      // loop turns: pump, OnFrame
//     const Surface& shown = *HeadlessPresented();
//     HeadlessStop(app);
//
// Input queued for a later tick is also delivered inside modal waits, since
// those pump messages too; that is how a test answers a message box. A box
// shown while nothing is queued and no pump hook is set could never be
// answered: it ends the process instead (InputCanCome in platform/system.h).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/game.h"
#include "platform/key_press.h"
#include "platform/stylus_sample.h"
#include "raster/raster.h"

constexpr int32_t kHeadlessStartTick = 100000;
constexpr int32_t kHeadlessFrameMs = 16;
constexpr int32_t kHeadlessWidth = kDisplayWidth;
constexpr int32_t kHeadlessHeight = kDisplayHeight;

// ButtonDown / ButtonUp are the hardware buttons: an arrow's code reaches the
// game as that key without modifiers (so through OnKeyDown to OnButtonDown,
// as from the window), any other code reaches OnButtonDown directly. KeyDown
// / KeyUp carry a whole KeyPress and FingerTap a number of fingers: they are
// queued with HeadlessQueueKeyDown / HeadlessQueueKeyUp / HeadlessQueueFingerTap.
// Suspend: the window lost the focus (Game::OnSuspend, after what was held
// is released); Resume: it got the focus back (Game::OnResume).
//
// The queue is read as a window's events are: the stylus and the keys pass
// the input core's pairing (platform/input_core.h), as on every backend, so
// an up without a down, or a second press of a key held, reaches the game as
// nothing. The stylus is one pointer, a sample of the kind Finger a touch
// screen's one finger. What no device sends goes on as it is: a button code
// that is no arrow, a stylus cancel and a finger tap (what the core's finger
// gestures answer), close and terminate requests.
enum class HeadlessInput {
    StylusDown,
    StylusMove,
    StylusUp,
    ButtonDown,
    ButtonUp,
    Close,
    Terminate,
    KeyDown,
    KeyUp,
    StylusCancel,
    FingerTap,
    Suspend,
    Resume,
    // A move above the surface: the pointer's sample, hovering.
    StylusHover,
};

// Forgets every queued input, any display and any hook, the full-screen
// state, the sound's off (SetSoundOff) and the requests counted, and sets the clock back to
// kHeadlessStartTick (and the wall clock to the real one).
void HeadlessReset();

int32_t HeadlessTime();
void HeadlessSetTime(int32_t tick);
void HeadlessAdvance(int32_t milliseconds);
// Sets the wall clock (WallClockSeconds) forward by seconds, or back when
// below 0, as a user setting the system's clock would; the tick count keeps
// running as it did. HeadlessReset forgets it.
void HeadlessSetWallClock(int64_t seconds);

// Queues one input for delivery at the first message pump at or after tick.
// Stylus kinds take display pixels (a, b); buttons take the key code in a;
// a stylus cancel takes nothing.
// Close and terminate requests, like every window message, reach the game
// at the pump, also inside a modal wait, as on the desktop.
void HeadlessQueue(HeadlessInput kind, int32_t a, int32_t b, int32_t tick);
// A stylus event (StylusDown, StylusMove, StylusUp or StylusHover) with all a device can
// say of it: its place (display pixels), pressure, tilt and kind; its time is
// the tick at which it is delivered.
void HeadlessQueueStylus(HeadlessInput kind, const StylusSample& sample, int32_t tick);
// Injected input is the game's call itself, queued like the rest but
// delivered past the input core: for the tests of what the game does with
// input no device sends (a move or an up without a down, a second down
// during a stroke, a key pressed again while held) and with samples exactly
// as written (a pen's first pressure, which the core holds back until the
// readings vary). A Suspend calls OnSuspend whatever came before.
void HeadlessInject(HeadlessInput kind, int32_t a, int32_t b, int32_t tick);
void HeadlessInjectStylus(HeadlessInput kind, const StylusSample& sample, int32_t tick);
void HeadlessInjectKeyDown(const KeyPress& key, int32_t tick);
// The key's down at tick and its up 30 ms later.
void HeadlessInjectKeyPress(const KeyPress& key, int32_t tick);
// Stylus down at tick and up 30 ms later.
void HeadlessQueueTap(int32_t x, int32_t y, int32_t tick);
// Button down at tick and up 30 ms later.
void HeadlessQueueKey(int32_t key, int32_t tick);
// A key of the keyboard, with its modifiers and text, down or up at tick.
void HeadlessQueueKeyDown(const KeyPress& key, int32_t tick);
void HeadlessQueueKeyUp(const KeyPress& key, int32_t tick);
// The key down at tick and up 30 ms later.
void HeadlessQueueKeyPress(const KeyPress& key, int32_t tick);
// A tap of fingers (2 or more) centred at display pixel (x, y), as a touch
// screen reports it when the fingers have lifted.
void HeadlessQueueFingerTap(int32_t fingers, int32_t x, int32_t y, int32_t tick);

// Creates the display and calls OnInit: the first half of RunLoop. False
// when OnInit refused (the display is released again).
// From then on background image writers made without a mode write at once
// on the caller's thread, so that the virtual clock alone decides when a
// file appears.
bool HeadlessStart(Game& game);
// Runs loop turns (pump messages, OnFrame) until the clock reaches tick or
// the game ends. True while the game still runs.
bool HeadlessRunUntil(Game& game, int32_t tick);
bool HeadlessRunFor(Game& game, int32_t milliseconds);
// One loop turn. True while the game still runs.
bool HeadlessTurn(Game& game);
// Whether the game has a display, i.e. has started and not ended.
bool HeadlessRunning(const Game& game);
// Ends the game if it still runs (EndGame) and forgets it.
void HeadlessStop(Game& game);

// The picture of the last Present (cleared to 0 before the first one), and
// the number of presents so far.
const Surface* HeadlessPresented();
int32_t HeadlessPresentCount();

// Delivers every input that is due now, as a message pump does after its
// hook; the scenario runner hands over its last line's input so.
void HeadlessDeliverDue();

// Every present checks that the whole back buffer has reached the picture.
// A part drawn but left out of the present is handed to onDifference as a
// message; without one it ends the process with the message on standard
// error. HeadlessReset keeps the setting.
void HeadlessSetPresentCheck(bool on, void (*onDifference)(const char* message) = nullptr);

// The program's sound, rendered on the virtual clock: while recording is on,
// every present and sleep renders the mixer's samples for the time that
// passed (kHeadlessSoundRate a second, mono), and HeadlessHeard holds them.
// Turning it on or off forgets what was heard; HeadlessReset turns it off.
// Off, as by default, nothing is rendered and the runs are as silent as
// before.
constexpr int32_t kHeadlessSoundRate = 48000;
void HeadlessRecordSound(bool on);
const std::vector<float>& HeadlessHeard();

// The requests of second copies to come forward taken by the message pump
// (there is no window to raise).
int32_t HeadlessComeForwardRequests();

// Called at the start of every message pump, before due input is delivered,
// with the current tick. The scenario runner plays its script from here.
void HeadlessSetPumpHook(std::function<void(int32_t now)> hook);
