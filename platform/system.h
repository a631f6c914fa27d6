#pragma once

#include <cstdint>
#include <span>

#include "platform/key_press.h"

class SoundMixer;

// Operating-system services the program uses, provided by the backend in
// use (the SDL desktop backend or the headless one for tests).

// Milliseconds since some fixed moment; compare and subtract as signed 32-bit.
int32_t GetTickCount();

// Tick arithmetic that wraps as the counter does rather than overflowing:
// the signed distance from tick b to tick a, and tick a moved on by b.
constexpr int32_t TickDiff(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t TickAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void SleepMs(int32_t milliseconds);

// Seconds since the epoch by the wall clock: what lasts across runs of the
// program (the headless backend moves it on with its virtual clock from the
// real time of its start, so waits pass as the scenario's time passes).
int64_t WallClockSeconds();

// Takes and dispatches every pending window message without blocking: stylus
// events are queued on the current screen, buttons reach it at once. A
// request of a second copy to come forward (InstanceLock) is taken here: the
// window is raised, or asks for attention where it may not take the focus.
void PumpMessages();

// Whether any input may still reach the program. Always on the desktop and
// the web page; on the headless backend only while input is queued or a pump
// hook (a scenario script, a test) may queue more, so that a program without
// any (a benchmark) never waits for a tap that cannot come.
bool InputCanCome();

// Full screen: the picture is as large as fits (beyond 5% past a
// whole-number scale, blocks of whole pixels with single blended rows and
// columns between them; WindowPlacement), centred, the rest black. SetStartFullscreen is the wish for the
// window the run creates (call it before the run); SetFullscreen switches the
// window there and back, and IsFullscreen says where it is.
void SetStartFullscreen(bool fullscreen);
bool IsFullscreen();
void SetFullscreen(bool fullscreen);

// The shortcuts the program answers (keys with Ctrl or Alt, matched with
// exactly their modifiers), as its command table lists them: the web page
// keeps them from the browser, whose own shortcuts (Ctrl+R, Alt+Left...)
// the rest stay. The list replaces the one before; at most
// kMaxShortcutKeys are kept. The other backends have no use for it.
inline constexpr int32_t kMaxShortcutKeys = 16;
void SetShortcutKeys(std::span<const KeyPress> keys);
// Whether the key is one of them.
bool IsShortcutKey(const KeyPress& key);

// The program's sound: the mixer whose samples the backend's output pulls
// (null: none; the output closes first). The desktop opens its audio device
// when the mixer asks to be heard and closes it after a few seconds of
// silence; the headless backend renders it only while a test records it,
// the web page from its first tap. SetSoundOff (before
// or during the run) keeps every device closed and mutes the mixer.
void SetSoundOutput(SoundMixer* mixer);
void SetSoundOff(bool off);
bool SoundOff();

// Registers a function to run at normal program exit.
void RegisterAtExit(void (*function)());

// Reports a failure the program cannot go on from: the text goes to standard
// error and, where a display exists, into a message box captioned
// "Fatal Error"; then the process exits with status 255.
[[noreturn]] void FatalError(const char* text);
