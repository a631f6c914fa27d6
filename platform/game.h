#pragma once

#include <cstdint>

#include "platform/key_press.h"
#include "platform/stylus_sample.h"
#include "raster/raster.h"

// The game kit's contract: a Game receives the frame and input calls of the
// loop that RunLoop runs; the Display holds the back buffer that each frame
// is drawn into and presented from. Three backends implement it: the SDL
// desktop window, the canvas of a web page and the headless display of the
// tests (platform/backend.h).

// The device's display in pixels: every backend makes its display this size.
constexpr int32_t kDisplayWidth = 240;
constexpr int32_t kDisplayHeight = 320;

// The display of a running game.
class Display {
public:
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    virtual ~Display() = default;

    // The surface the next picture is drawn into; valid until Present. Its
    // pixels survive Present, so what is drawn next lands on the last picture.
    virtual Surface* BackBuffer() = 0;
    // Shows the parts of the back buffer in changed (count rectangles, none
    // overlapping another), then waits: for the next refresh when it showed
    // something, and for input or the game's next frame (Game::NextFrameIn)
    // when nothing is due before. A display that cannot wait lets time pass.
    virtual void Present(const Rect* changed, int32_t count) = 0;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

protected:
    Display(int32_t width, int32_t height) : width_(width), height_(height) { }

private:
    int32_t width_;
    int32_t height_;
};

// Values a game sets in its constructor, before RunLoop creates the window.
struct GameConfig {
    const char* title = "Game";
    int32_t orientation = 0; // 0: no rotation
};

class Game {
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    virtual ~Game() = default;

    // The window and display exist; false ends the run at once.
    virtual bool OnInit() { return true; }
    // EndGame runs; the display still exists.
    virtual void OnEnd() { }
    // One frame: no input is pending and the window is shown.
    virtual void OnFrame() { }
    virtual void OnButtonDown(int32_t) { }
    virtual void OnButtonUp(int32_t) { }
    // Every key of the keyboard; backends report keys only here. The kit's
    // own answer passes a hardware button on to OnButtonDown / OnButtonUp.
    virtual void OnKeyDown(const KeyPress& key);
    virtual void OnKeyUp(const KeyPress& key);
    // A touch screen: a second finger landed while the first one's stroke
    // was younger than kGestureWindowMs, so that stroke was the start of a
    // gesture: its marks are to be taken back (the stylus up follows).
    virtual void OnStylusCancel() { }
    // A tap of fingers (2 or more) that have all lifted, at their centre.
    virtual void OnFingerTap(int32_t, int32_t, int32_t) { }
    // The stylus, in display pixels with what the device said of it: a
    // down, the moves while it is down, and its up. Every down gets its up;
    // the input core (platform/input_core.h) pairs them.
    virtual void OnStylusDown(const StylusSample&) { }
    virtual void OnStylusMove(const StylusSample&) { }
    virtual void OnStylusUp(const StylusSample&) { }
    // A pointer above the surface, in display pixels, its sample hovering: a
    // pen that hovers, the mouse moved with no button pressed. It comes
    // whether or not another pointer or a finger holds the stylus, and a pen
    // lifted into hover during its stroke gives its up first. It draws
    // nothing: by default nothing hears of it.
    virtual void OnStylusHover(const StylusSample&) { }
    virtual void OnSuspend() { }
    virtual void OnResume() { }
    // Milliseconds until the game needs its next frame: 0 at the next
    // refresh, -1 when only input can change what it shows.
    virtual int32_t NextFrameIn() { return 0; }
    // The window manager asks to close the window. The kit's own answer is
    // to end the game; a game that holds unsaved work overrides it.
    virtual void OnCloseRequest();
    // SIGTERM, SIGINT or SIGHUP arrived. Called from the next message pump
    // (the loop's or a modal wait's), never from the signal handler. The
    // kit ends the game.
    virtual void OnTerminateRequest();

    GameConfig config;

    // How young a one-finger stroke may be for a second finger to make it a
    // gesture instead.
    static constexpr int32_t kGestureWindowMs = 300;
};

// Creates the window and the display, calls OnInit and runs the loop until
// the game has ended. Start-up failures end the process (FatalError).
void RunLoop(Game& game);
// Calls OnEnd, releases the display and makes RunLoop return at its next turn.
void EndGame(Game& game);
// The display, or none when there is none (before RunLoop, after EndGame).
Display* CurrentDisplay(Game& game);
