// The headless backend: the kit contract and the system services on a
// virtual clock, with input from a queue instead of a window.
//
// Sections: state; display; input delivery; the backend's entries; the test
// driver.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/background_image_writer.h"
#include "platform/game.h"
#include "platform/headless.h"
#include "platform/instance_lock.h"
#include "platform/system.h"
#include "sound/sound_mixer.h"

namespace {

class HeadlessDisplay;

struct PendingInput {
    HeadlessInput kind = HeadlessInput::StylusDown;
    int32_t a = 0;
    int32_t b = 0;
    int32_t tick = 0;
    uint64_t order = 0; // keeps inputs of one tick in the order they were queued
    KeyPress key;
    int32_t fingers = 0;
    // The stylus kinds' sample; a and b are its place.
    StylusSample sample;
    // Injected: the game's call itself, past the input core.
    bool raw = false;
};

struct HeadlessState {
    int32_t now = kHeadlessStartTick;
    std::unique_ptr<HeadlessDisplay> display;
    SurfacePtr presented;
    int32_t presentCount = 0;
    bool presentedThisTurn = false;
    std::vector<PendingInput> inputs;
    uint64_t nextOrder = 0;
    std::function<void(int32_t)> pumpHook;
    int32_t comeForwardRequests = 0;
    bool presentCheck = false;
    void (*presentDifference)(const char*) = nullptr;
    // Seconds by which the wall clock was set forward (or back, below 0).
    int64_t wallClockSet = 0;
    // What the program's sound gave while recording was on, as the clock
    // moved.
    bool recordSound = false;
    std::vector<float> heard;
};

HeadlessState& state()
{
    static HeadlessState instance;
    return instance;
}

bool tickReached(int32_t now, int32_t tick) { return TickDiff(now, tick) >= 0; }

// The clock moves on by milliseconds, and while recording, the sound with it.
void advanceClock(int32_t milliseconds);

class HeadlessDisplay : public Display {
public:
    HeadlessDisplay() : Display(kHeadlessWidth, kHeadlessHeight), backBuffer_(kHeadlessWidth, kHeadlessHeight) { }

    Surface* BackBuffer() override { return &backBuffer_; }

    // Copies the changed parts into the picture (what a window would show)
    // and lets one frame period pass on the virtual clock.
    void Present(const Rect* changed, int32_t count) override
    {
        HeadlessState& s = state();
        for (int32_t i = 0; i < count; ++i) {
            const Rect r = Intersect(changed[i], backBuffer_.bounds());
            for (int32_t y = r.top; y < r.bottom; ++y)
                std::memcpy(s.presented->row(y) + r.left, backBuffer_.row(y) + r.left,
                            sizeof(Pixel565) * static_cast<size_t>(r.width()));
        }
        if (s.presentCheck)
            checkPresented();
        ++s.presentCount;
        s.presentedThisTurn = true;
        advanceClock(kHeadlessFrameMs);
    }

private:
    // Whatever the back buffer holds must have reached the picture.
    void checkPresented() const
    {
        const Surface& shown = *state().presented;
        for (int32_t y = 0; y < Height(); ++y)
            if (std::memcmp(shown.row(y), backBuffer_.row(y), sizeof(Pixel565) * static_cast<size_t>(Width())) != 0) {
                char message[96];
                std::snprintf(message, sizeof message,
                              "present check: row %d of the back buffer was not shown (present %d)", y,
                              state().presentCount + 1);
                if (!state().presentDifference) {
                    std::fprintf(stderr, "%s\n", message);
                    std::abort();
                }
                state().presentDifference(message);
                return;
            }
    }

    Surface backBuffer_;
};

// The queue is read as a window's events are: the input core pairs the
// stylus and the keys and makes the game's calls of them, as on every
// backend. The stylus is one pointer (a finger's samples are a touch
// screen's finger); the arrows without modifiers are keys, as the window's
// are. What no device says passes on as it is: the other button codes, the
// gestures' answers (a cancel, a finger tap) and the window's requests.
constexpr int64_t kQueuePointer = 0;
constexpr int64_t kQueueFinger = 1;

void deliverStylus(const PendingInput& input, const StylusSample& sample)
{
    InputCore& core = TheBackend().input();
    const bool finger = sample.kind == StylusSample::Kind::Finger;
    switch (input.kind) {
    case HeadlessInput::StylusDown:
        finger ? core.fingerDown(kQueueFinger, sample) : core.pointerDown(kQueuePointer, sample);
        break;
    case HeadlessInput::StylusMove:
        finger ? core.fingerMove(kQueueFinger, sample) : core.pointerMove(kQueuePointer, sample);
        break;
    case HeadlessInput::StylusHover: core.pointerMove(kQueuePointer, sample); break;
    default: finger ? core.fingerUp(kQueueFinger, sample) : core.pointerUp(kQueuePointer, sample); break;
    }
}

// An injected input is the game's call itself, as the test wrote it.
void deliverRaw(Game& game, const PendingInput& input, const StylusSample& sample)
{
    const KeyPress button{input.a, KeyPress::NoModifier, 0};
    switch (input.kind) {
    case HeadlessInput::StylusDown: game.OnStylusDown(sample); break;
    case HeadlessInput::StylusMove: game.OnStylusMove(sample); break;
    case HeadlessInput::StylusUp: game.OnStylusUp(sample); break;
    case HeadlessInput::StylusHover: game.OnStylusHover(sample); break;
    case HeadlessInput::ButtonDown:
        if (button.isHardwareButton())
            game.OnKeyDown(button);
        else
            game.OnButtonDown(input.a);
        break;
    case HeadlessInput::ButtonUp:
        if (button.isHardwareButton())
            game.OnKeyUp(button);
        else
            game.OnButtonUp(input.a);
        break;
    case HeadlessInput::KeyDown: game.OnKeyDown(input.key); break;
    case HeadlessInput::KeyUp: game.OnKeyUp(input.key); break;
    case HeadlessInput::Suspend: game.OnSuspend(); break;
    case HeadlessInput::Resume: game.OnResume(); break;
    case HeadlessInput::Close: game.OnCloseRequest(); break;
    case HeadlessInput::Terminate: game.OnTerminateRequest(); break;
    case HeadlessInput::StylusCancel: game.OnStylusCancel(); break;
    case HeadlessInput::FingerTap: game.OnFingerTap(input.fingers, input.a, input.b); break;
    }
}

void deliver(Game& game, const PendingInput& input)
{
    StylusSample sample = input.sample;
    sample.x = input.a;
    sample.y = input.b;
    sample.time = GetTickCount();
    if (input.kind == HeadlessInput::StylusHover)
        sample.hovering = true;
    if (input.raw) {
        deliverRaw(game, input, sample);
        return;
    }
    InputCore& core = TheBackend().input();
    const KeyPress button{input.a, KeyPress::NoModifier, 0};
    switch (input.kind) {
    case HeadlessInput::StylusDown:
    case HeadlessInput::StylusMove:
    case HeadlessInput::StylusUp:
    case HeadlessInput::StylusHover: deliverStylus(input, sample); break;
    case HeadlessInput::ButtonDown:
        if (button.isHardwareButton())
            core.keyDown(button.code, button);
        else
            game.OnButtonDown(input.a);
        break;
    case HeadlessInput::ButtonUp:
        if (button.isHardwareButton())
            core.keyUp(button.code);
        else
            game.OnButtonUp(input.a);
        break;
    case HeadlessInput::Close: game.OnCloseRequest(); break;
    case HeadlessInput::Terminate: game.OnTerminateRequest(); break;
    case HeadlessInput::KeyDown: core.keyDown(input.key.code, input.key); break;
    case HeadlessInput::KeyUp: core.keyUp(input.key.code); break;
    case HeadlessInput::StylusCancel: game.OnStylusCancel(); break;
    case HeadlessInput::FingerTap: game.OnFingerTap(input.fingers, input.a, input.b); break;
    case HeadlessInput::Suspend: core.setUnfocused(true); break;
    case HeadlessInput::Resume: core.setUnfocused(false); break;
    }
}

void queue(PendingInput input)
{
    HeadlessState& s = state();
    input.order = s.nextOrder++;
    s.inputs.push_back(input);
}

// Takes the oldest due input out of the queue; false when none is due.
bool takeDueInput(PendingInput& out)
{
    HeadlessState& s = state();
    auto due = s.inputs.end();
    for (auto it = s.inputs.begin(); it != s.inputs.end(); ++it) {
        if (!tickReached(s.now, it->tick))
            continue;
        if (due == s.inputs.end() || it->order < due->order)
            due = it;
    }
    if (due == s.inputs.end())
        return false;
    out = *due;
    s.inputs.erase(due);
    return true;
}

class HeadlessBackend : public Backend {
public:
    int32_t tickCount() override { return state().now; }

    void sleep(int32_t milliseconds) override
    {
        if (milliseconds > 0)
            advanceClock(milliseconds);
    }

    void pumpMessages() override
    {
        HeadlessState& s = state();
        if (s.pumpHook) {
            // The hook may replace itself; keep the running one alive meanwhile.
            const auto hook = s.pumpHook;
            hook(s.now);
        }
        if (InstanceLock::takeComeForwardRequests(GetTickCount()))
            ++s.comeForwardRequests;
        HeadlessDeliverDue();
    }

    void runLoop(Game& game) override
    {
        if (!HeadlessStart(game))
            FatalError("Game::Init() failed");
        while (HeadlessTurn(game)) { }
        endRun();
    }

    Display* display() override { return state().display.get(); }
    void releaseDisplay() override { state().display.reset(); }

    // The wall clock moves on with the virtual one from the real time of the
    // start, as far as the test set it.
    int64_t wallClockSeconds() override
    {
        static const int64_t realStart = static_cast<int64_t>(std::time(nullptr));
        return realStart + state().wallClockSet + TickDiff(state().now, kHeadlessStartTick) / 1000;
    }

    bool inputCanCome() override
    {
        const HeadlessState& s = state();
        return !s.inputs.empty() || s.pumpHook != nullptr;
    }

    // The test driver's part of a run.
    bool start(Game& game)
    {
        HeadlessState& s = state();
        fullscreen_ = startFullscreen();
        BackgroundImageWriter::SetDefaultMode(BackgroundImageWriter::Mode::Inline);
        beginRun(game);
        s.display = std::make_unique<HeadlessDisplay>();
        s.presented = std::make_unique<Surface>(kHeadlessWidth, kHeadlessHeight);
        std::fill_n(s.presented->pixels.get(), kHeadlessWidth * kHeadlessHeight, Pixel565(0));
        if (!game.OnInit()) {
            s.display.reset();
            endRun();
            return false;
        }
        return true;
    }
    void stop() { endRun(); }
    void reset()
    {
        endRun();
        fullscreen_ = false;
        setStartFullscreen(false);
        setSoundOff(false);
    }
};

constinit HeadlessBackend backend;

HeadlessBackend& headless() { return backend; }

void advanceClock(int32_t milliseconds)
{
    HeadlessState& s = state();
    s.now = TickAdd(s.now, milliseconds);
    SoundMixer* mixer = headless().soundMixer();
    if (!s.recordSound || !mixer)
        return;
    const size_t at = s.heard.size();
    const int32_t frames = milliseconds * (kHeadlessSoundRate / 1000);
    s.heard.resize(at + static_cast<size_t>(frames));
    mixer->render(s.heard.data() + at, frames);
}

} // namespace

void HeadlessRecordSound(bool on)
{
    HeadlessState& s = state();
    s.recordSound = on;
    s.heard.clear();
    if (SoundMixer* mixer = headless().soundMixer())
        mixer->setRate(kHeadlessSoundRate);
}

const std::vector<float>& HeadlessHeard() { return state().heard; }

Backend& TheBackend() { return headless(); }

void HeadlessDeliverDue()
{
    HeadlessState& s = state();
    PendingInput input;
    while (headless().game() && s.display && takeDueInput(input))
        deliver(*headless().game(), input);
}

// The test driver.

void HeadlessReset()
{
    HeadlessState& s = state();
    s.now = kHeadlessStartTick;
    headless().reset();
    s.display.reset();
    s.presented.reset();
    s.presentCount = 0;
    s.presentedThisTurn = false;
    s.inputs.clear();
    s.pumpHook = nullptr;
    s.comeForwardRequests = 0;
    s.wallClockSet = 0;
    s.recordSound = false;
    s.heard.clear();
}

void HeadlessSetWallClock(int64_t seconds) { state().wallClockSet += seconds; }

int32_t HeadlessComeForwardRequests() { return state().comeForwardRequests; }

int32_t HeadlessTime() { return state().now; }

void HeadlessSetTime(int32_t tick) { state().now = tick; }

void HeadlessAdvance(int32_t milliseconds) { state().now = TickAdd(state().now, milliseconds); }

namespace {

void QueueInput(HeadlessInput kind, int32_t a, int32_t b, int32_t tick, bool raw)
{
    PendingInput input;
    input.kind = kind;
    input.a = a;
    input.b = b;
    input.tick = tick;
    input.raw = raw;
    queue(input);
}

void QueueStylus(HeadlessInput kind, const StylusSample& sample, int32_t tick, bool raw)
{
    PendingInput input;
    input.kind = kind;
    input.a = sample.x;
    input.b = sample.y;
    input.sample = sample;
    input.tick = tick;
    input.raw = raw;
    queue(input);
}

void QueueKey(HeadlessInput kind, const KeyPress& key, int32_t tick, bool raw)
{
    PendingInput input;
    input.kind = kind;
    input.key = key;
    input.tick = tick;
    input.raw = raw;
    queue(input);
}

} // namespace

void HeadlessQueue(HeadlessInput kind, int32_t a, int32_t b, int32_t tick) { QueueInput(kind, a, b, tick, false); }

void HeadlessQueueStylus(HeadlessInput kind, const StylusSample& sample, int32_t tick)
{
    QueueStylus(kind, sample, tick, false);
}

void HeadlessInject(HeadlessInput kind, int32_t a, int32_t b, int32_t tick) { QueueInput(kind, a, b, tick, true); }

void HeadlessInjectStylus(HeadlessInput kind, const StylusSample& sample, int32_t tick)
{
    QueueStylus(kind, sample, tick, true);
}

void HeadlessInjectKeyPress(const KeyPress& key, int32_t tick)
{
    QueueKey(HeadlessInput::KeyDown, key, tick, true);
    QueueKey(HeadlessInput::KeyUp, key, TickAdd(tick, 30), true);
}

void HeadlessInjectKeyDown(const KeyPress& key, int32_t tick) { QueueKey(HeadlessInput::KeyDown, key, tick, true); }

void HeadlessQueueTap(int32_t x, int32_t y, int32_t tick)
{
    HeadlessQueue(HeadlessInput::StylusDown, x, y, tick);
    HeadlessQueue(HeadlessInput::StylusUp, x, y, TickAdd(tick, 30));
}

void HeadlessQueueKey(int32_t key, int32_t tick)
{
    HeadlessQueue(HeadlessInput::ButtonDown, key, 0, tick);
    HeadlessQueue(HeadlessInput::ButtonUp, key, 0, TickAdd(tick, 30));
}

void HeadlessQueueKeyDown(const KeyPress& key, int32_t tick) { QueueKey(HeadlessInput::KeyDown, key, tick, false); }

void HeadlessQueueKeyUp(const KeyPress& key, int32_t tick) { QueueKey(HeadlessInput::KeyUp, key, tick, false); }

void HeadlessQueueKeyPress(const KeyPress& key, int32_t tick)
{
    HeadlessQueueKeyDown(key, tick);
    HeadlessQueueKeyUp(key, TickAdd(tick, 30));
}

void HeadlessQueueFingerTap(int32_t fingers, int32_t x, int32_t y, int32_t tick)
{
    PendingInput input;
    input.kind = HeadlessInput::FingerTap;
    input.fingers = fingers;
    input.a = x;
    input.b = y;
    input.tick = tick;
    queue(input);
}

bool HeadlessStart(Game& game) { return headless().start(game); }

// One turn of the kit's loop: pending messages first, then a frame. A turn that presents nothing still lets one
// frame period pass, as the desktop loop waits for the next refresh.
bool HeadlessTurn(Game& game)
{
    HeadlessState& s = state();
    if (headless().game() != &game || !s.display)
        return false;
    PumpMessages();
    s.presentedThisTurn = false;
    if (s.display)
        game.OnFrame();
    if (!s.presentedThisTurn)
        s.now = TickAdd(s.now, kHeadlessFrameMs);
    return s.display != nullptr;
}

bool HeadlessRunUntil(Game& game, int32_t tick)
{
    while (HeadlessRunning(game) && !tickReached(state().now, tick))
        HeadlessTurn(game);
    return HeadlessRunning(game);
}

bool HeadlessRunFor(Game& game, int32_t milliseconds)
{
    return HeadlessRunUntil(game, TickAdd(state().now, milliseconds));
}

bool HeadlessRunning(const Game& game) { return headless().game() == &game && state().display != nullptr; }

void HeadlessStop(Game& game)
{
    EndGame(game);
    if (headless().game() == &game)
        headless().stop();
}

const Surface* HeadlessPresented() { return state().presented.get(); }

int32_t HeadlessPresentCount() { return state().presentCount; }

void HeadlessSetPumpHook(std::function<void(int32_t now)> hook) { state().pumpHook = std::move(hook); }

void HeadlessSetPresentCheck(bool on, void (*onDifference)(const char*))
{
    state().presentCheck = on;
    state().presentDifference = onDifference;
}
