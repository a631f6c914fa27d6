#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/input_core.h"
#include "platform/key_press.h"

class Display;
class Game;
class SoundMixer;

// One backend of the kit: the SDL window, the canvas of a web page or the
// headless display. A program links exactly one; it defines TheBackend().
// The services of platform/system.h and the loop calls of platform/game.h
// are written once (platform/backend.cpp) over that object. Like the entries
// of a video driver's table, the pure virtual ones are what only a backend
// can say; the others have a shared answer that a backend overrides only
// where its own differs. What every backend's input shares, the input core,
// lives here for the length of a run.
class Backend {
public:
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // What only a backend can say.
    virtual int32_t tickCount() = 0;
    virtual void sleep(int32_t milliseconds) = 0;
    // Takes the backend's own events and hands them to the input core.
    virtual void pumpMessages() = 0;
    virtual void runLoop(Game& game) = 0;
    // The run's display, or none before the run and after EndGame.
    virtual Display* display() = 0;
    // The second half of EndGame, after OnEnd: the display (and the
    // window) go, and the loop ends at its next turn.
    virtual void releaseDisplay() = 0;

    // The shared answers.
    // The system's wall clock.
    virtual int64_t wallClockSeconds();
    // Input may come at any time.
    virtual bool inputCanCome() { return true; }
    // Full screen is a state kept while a display exists, that changes
    // nothing of it.
    virtual bool isFullscreen() { return fullscreen_; }
    virtual void setFullscreen(bool fullscreen);
    // The C library's exit functions.
    virtual void registerAtExit(void (*function)());
    // A fatal error goes to standard error only; a backend with a screen
    // shows it there too (the process then ends).
    virtual void showFatalError(const char*) { }
    // The sound's mixer, kept; a backend with an output pulls its samples
    // (and stops pulling before it changes).
    virtual void setSoundOutput(SoundMixer* mixer);
    virtual void setSoundOff(bool off);
    bool soundOff() const { return soundOff_; }
    SoundMixer* soundMixer() const { return sound_; }

    // The wish for the next run's window (SetStartFullscreen).
    void setStartFullscreen(bool fullscreen) { startFullscreen_ = fullscreen; }
    bool startFullscreen() const { return startFullscreen_; }
    // The program's shortcuts (SetShortcutKeys), kept across runs.
    void setShortcutKeys(std::span<const KeyPress> keys);
    bool isShortcutKey(const KeyPress& key) const;

    // The game of the run, or none.
    Game* game() const { return game_; }
    // The input core of the run; only while a game runs.
    InputCore& input() { return *input_; }
    bool hasInput() const { return input_ != nullptr; }

protected:
    // Constant: each backend's object is made before any other static one
    // and so outlives them all, since a static object's destructor (the
    // settings written at exit) may still ask for a service.
    constexpr Backend() = default;
    // A run of game starts (before its display is made, which may place the
    // input already) or has ended.
    void beginRun(Game& game);
    void endRun();

    bool fullscreen_ = false;
    SoundMixer* sound_ = nullptr;
    bool soundOff_ = false;

private:
    Game* game_ = nullptr;
    std::unique_ptr<InputCore> input_;
    bool startFullscreen_ = false;
    // A fixed list: the object is constant-initialised.
    std::array<KeyPress, 16> shortcutKeys_{}; // kMaxShortcutKeys
    size_t shortcutCount_ = 0;
};

// The backend linked into the program: a constinit object of its file.
Backend& TheBackend();
