// The desktop backend on SDL2: one resizable window (or full screen) showing
// the 240 x 320 display as large as fits (WindowPlacement), letterboxed; mouse, touch and pen as the
// stylus, with finger taps on a touch screen; every key of the keyboard (the
// kit passes the arrow keys on as the hardware buttons).
//
// Sections: state and timing; the display (upload and pacing); input (SDL's
// events, handed to the input core); the sound's output; the backend's
// entries; the loop.
//
// The picture goes through the window surface with our own upscale:
// far cheaper than a renderer under a software GL. A present uploads only
// the rectangles the frame repainted, and with nothing to do the loop
// sleeps until the game's next timer or the next event.

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "platform/backend.h"
#include "platform/game.h"
#include "platform/instance_lock.h"
#include "platform/key_press.h"
#include "platform/system.h"
#include "platform/window_placement.h"
#include "platform/window_upscale.h"
#include "raster/icon_image.h"
#include "sound/sound_mixer.h"

namespace {

// More rectangles than a frame's damage ever holds.
constexpr int DamageRectsMax = 16;

using Clock = std::chrono::steady_clock;
constexpr auto kComeForwardCheckPeriod = std::chrono::milliseconds(400);

class SdlDisplay;

struct SdlState {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlDisplay> display;
    bool closeRequested = false;
    bool presentedThisTurn = false;
    Clock::time_point nextComeForwardCheck{};
    // Full screen: the window's place and size to go back to.
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth, kDisplayHeight};
    // Whether the window had a frame of the window manager's (a title bar)
    // when it went full screen; unknown when it started so.
    std::optional<bool> framed;
    // Back from full screen, the place waits for the frame (see placeWhenFramed).
    std::optional<Clock::time_point> placeUntil;
};

SdlState& state()
{
    static SdlState instance;
    return instance;
}

Game* game() { return TheBackend().game(); }

InputCore& input() { return TheBackend().input(); }

// SDL's time of an event on the tick count: as old as it is on SDL's clock.
int32_t tickOf(Uint32 timestamp) { return TickDiff(GetTickCount(), static_cast<int32_t>(SDL_GetTicks() - timestamp)); }

volatile std::sig_atomic_t terminateSignal = 0;

void onTerminateSignal(int) { terminateSignal = 1; }

// The sound's output opens or closes as the mixer asks (below).
void serviceSound();

class SdlDisplay : public Display {
public:
    SdlDisplay() : Display(kDisplayWidth, kDisplayHeight), backBuffer_(kDisplayWidth, kDisplayHeight)
    {
        SDL_DisplayMode mode;
        int refresh = 60;
        if (SDL_GetWindowDisplayMode(state().window, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 240)
            refresh = mode.refresh_rate;
        period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refresh));
        windowChanged();
    }

    Surface* BackBuffer() override { return &backBuffer_; }

    void Present(const Rect* changed, int32_t count) override
    {
        const Clock::time_point started = Clock::now();
        const bool shown = upload(changed, count);
        state().presentedThisTurn = true;
        // At most one picture per refresh: the next may follow a period after
        // this one began.
        if (shown)
            std::this_thread::sleep_until(started + period_);
        waitForWork();
    }

    // The window was resized, exposed or shown: the next present redraws all.
    void windowChanged()
    {
        fullRedraw_ = true;
        int w = 0, h = 0;
        SDL_GetWindowSize(state().window, &w, &h);
        placement_ = WindowPlacement::fit(w, h, kDisplayWidth, kDisplayHeight);
        input().setPlacement(placement_);
    }

    // Sleeps until the game's next frame is due (its next timer: an effect's
    // step, the eraser's wiggle, a countdown) or an event arrives, whichever
    // comes first. Without a timer the wait still ends after a second, so
    // that a termination signal is taken up, and never goes past the next
    // look at the come-forward socket, so that an idle window answers a
    // second copy within 0.4 s too.
    void waitForWork()
    {
        // A sound the frame asked for starts before the wait.
        serviceSound();
        const SdlState& s = state();
        const int32_t next = game() ? game()->NextFrameIn() : 0;
        if (next == 0)
            return;
        int64_t wait = next < 0 ? kLongestWaitMs : std::min(next, kLongestWaitMs);
        if (InstanceLock::held()) {
            const auto untilCheck = std::chrono::ceil<std::chrono::milliseconds>(s.nextComeForwardCheck - Clock::now());
            wait = std::clamp<int64_t>(untilCheck.count(), 0, wait);
        }
        if (wait > 0)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
    }

private:
    static constexpr int32_t kLongestWaitMs = 1000;

    bool upload(const Rect* changed, int32_t count);
    // The display rectangle r onto the window surface, scaled.
    void drawRect(SDL_Surface* target, const Rect& r);
    void chooseUpscale(const SDL_PixelFormat* format);

    Surface backBuffer_;
    bool fullRedraw_ = true;
    WindowPlacement placement_;
    Clock::duration period_{};
    // The widening for the window's format, when it has 8-bit channels in 32
    // bits; other formats go through SDL's own scaled blit.
    std::optional<WindowUpscale> upscale_;
    uint32_t upscaleFormat_ = 0;
};

void SdlDisplay::chooseUpscale(const SDL_PixelFormat* format)
{
    if (upscaleFormat_ == format->format)
        return;
    upscaleFormat_ = format->format;
    upscale_.reset();
    const bool eightBits = format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
                           format->Bloss == 0 && format->Rmask == 0xFFu << format->Rshift &&
                           format->Gmask == 0xFFu << format->Gshift && format->Bmask == 0xFFu << format->Bshift &&
                           // whole bytes, which the blended rows and columns average byte by byte
                           format->Rshift % 8 == 0 && format->Gshift % 8 == 0 && format->Bshift % 8 == 0;
    // SDL_MapRGB gives a format with alpha an opaque pixel: all alpha bits set.
    if (eightBits)
        upscale_.emplace(format->Rshift, format->Gshift, format->Bshift, format->Amask);
}

// True when something reached the window: the changed rectangles, or all of
// the picture after the window changed.
bool SdlDisplay::upload(const Rect* changed, int32_t count)
{
    SDL_Window* window = state().window;
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || (!fullRedraw_ && count == 0))
        return false;
    chooseUpscale(target->format);
    const WindowPlacement& p = placement_;
    if (SDL_MUSTLOCK(target))
        SDL_LockSurface(target);
    if (fullRedraw_) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        drawRect(target, backBuffer_.bounds());
    } else {
        for (int32_t i = 0; i < count; ++i)
            drawRect(target, changed[i]);
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);

    if (fullRedraw_) {
        SDL_UpdateWindowSurface(window);
        fullRedraw_ = false;
        return true;
    }
    SDL_Rect rects[DamageRectsMax];
    int n = 0;
    for (int32_t i = 0; i < count && n < DamageRectsMax; ++i) {
        const Rect shown = p.toWindow(changed[i]);
        const int32_t l = std::max(shown.left, 0), t = std::max(shown.top, 0);
        const int32_t rr = std::min(shown.right, target->w), b = std::min(shown.bottom, target->h);
        if (l < rr && t < b)
            rects[n++] = SDL_Rect{l, t, rr - l, b - t};
    }
    if (n > 0)
        SDL_UpdateWindowSurfaceRects(window, rects, n);
    return n > 0;
}

void SdlDisplay::drawRect(SDL_Surface* target, const Rect& r)
{
    const WindowPlacement& p = placement_;
    if (upscale_) {
        upscale_->drawFitted(backBuffer_, r, target->pixels, target->pitch, target->w, target->h, p);
        return;
    }
    // Other window formats are rare; let SDL convert and scale the rectangle.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(backBuffer_.pixels.get(), kDisplayWidth, kDisplayHeight,
                                                             16, kDisplayWidth * 2, SDL_PIXELFORMAT_RGB565);
    if (!source)
        return;
    SDL_Rect from{r.left, r.top, r.width(), r.height()};
    // Between blocks SDL's blit takes the nearest pixel, not a blend.
    const Rect shown = p.toWindow(r);
    SDL_Rect to{shown.left, shown.top, shown.width(), shown.height()};
    SDL_BlitScaled(source, &from, target, &to);
    SDL_FreeSurface(source);
}

int32_t keyCode(SDL_Keycode key, Uint16 mod)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    // The keypad's digits type digits while Num Lock is on.
    if ((mod & KMOD_NUM) && key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return '1' + (key - SDLK_KP_1);
    if ((mod & KMOD_NUM) && key == SDLK_KP_0)
        return '0';
    switch (key) {
    case SDLK_BACKSPACE: return KeyPress::Backspace;
    case SDLK_TAB: return KeyPress::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyPress::Return;
    case SDLK_ESCAPE: return KeyPress::Escape;
    case SDLK_SPACE: return KeyPress::Space;
    case SDLK_LEFT: return KeyPress::Left;
    case SDLK_UP: return KeyPress::Up;
    case SDLK_RIGHT: return KeyPress::Right;
    case SDLK_DOWN: return KeyPress::Down;
    case SDLK_F11: return KeyPress::F11;
    default: return KeyPress::Unknown;
    }
}

KeyPress keyPress(const SDL_Keysym& keysym)
{
    uint32_t modifiers = KeyPress::NoModifier;
    if (keysym.mod & KMOD_SHIFT)
        modifiers |= KeyPress::Shift;
    if (keysym.mod & KMOD_CTRL)
        modifiers |= KeyPress::Ctrl;
    if (keysym.mod & KMOD_ALT)
        modifiers |= KeyPress::Alt;
    return KeyPress::typed(keyCode(keysym.sym, keysym.mod), modifiers, (keysym.mod & KMOD_CAPS) != 0);
}

void handleKey(const SDL_KeyboardEvent& event)
{
    if (event.type == SDL_KEYDOWN)
        input().keyDown(event.keysym.sym, keyPress(event.keysym), event.repeat != 0);
    else
        input().keyUp(event.keysym.sym);
}

// The mouse, in window pixels; it reports no pressure nor tilt. A motion
// without the left button hovers.
constexpr int64_t kMousePointer = 0;

void mouse(Uint32 kind, int32_t wx, int32_t wy, Uint32 timestamp, bool hovering = false)
{
    StylusSample sample;
    sample.x = wx;
    sample.y = wy;
    sample.kind = StylusSample::Kind::Mouse;
    sample.hovering = hovering;
    sample.time = tickOf(timestamp);
    if (kind == SDL_MOUSEBUTTONDOWN)
        input().pointerDown(kMousePointer, sample);
    else if (kind == SDL_MOUSEMOTION)
        input().pointerMove(kMousePointer, sample);
    else
        input().pointerUp(kMousePointer, sample);
}

// Finger coordinates are 0..1 of the window; their pressure is the touch
// screen's (a constant on some: the input core tells).
void finger(const SDL_TouchFingerEvent& event)
{
    int w = 0, h = 0;
    SDL_GetWindowSize(state().window, &w, &h);
    StylusSample sample;
    sample.x = static_cast<int32_t>(event.x * static_cast<float>(w));
    sample.y = static_cast<int32_t>(event.y * static_cast<float>(h));
    sample.pressure = event.pressure;
    sample.kind = StylusSample::Kind::Finger;
    sample.time = tickOf(event.timestamp);
    if (event.type == SDL_FINGERDOWN)
        input().fingerDown(event.fingerId, sample);
    else if (event.type == SDL_FINGERMOTION)
        input().fingerMove(event.fingerId, sample);
    else
        input().fingerUp(event.fingerId, sample);
}

void handleWindowEvent(const SDL_WindowEvent& event)
{
    SdlState& s = state();
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: s.closeRequested = true; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: input().setHidden(true); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        input().setHidden(false);
        if (s.display)
            s.display->windowChanged();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: input().setUnfocused(true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: input().setUnfocused(false); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (s.display)
            s.display->windowChanged();
        break;
    default: break;
    }
}

void handleEvent(const SDL_Event& event)
{
    SdlState& s = state();
    if (!game() || !s.display)
        return;
    switch (event.type) {
    case SDL_QUIT: s.closeRequested = true; break;
    case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; their mouse copies are skipped.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            mouse(event.type, event.button.x, event.button.y, event.button.timestamp);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            mouse(SDL_MOUSEMOTION, event.motion.x, event.motion.y, event.motion.timestamp,
                  (event.motion.state & SDL_BUTTON_LMASK) == 0);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(event.tfinger); break;
    default: break;
    }
}

// Whether the window manager has put a frame around the window, as far as
// SDL knows (its _NET_FRAME_EXTENTS).
bool hasFrame(SDL_Window* window)
{
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
           (top > 0 || left > 0 || bottom > 0 || right > 0);
}

// SDL places a window by its frame, using the borders the window manager
// last reported. Right after full screen those are still the full-screen
// window's (none), so a place given then puts the frame where the window
// belongs and the window a title bar lower, again at every round trip. So a
// framed window takes its old place only once its frame is known again (or,
// should it never come, after a second); one that started in full screen,
// where nothing says whether a frame will come, is placed at once and again
// when a frame appears.
void placeWhenFramed()
{
    SdlState& s = state();
    if (!s.placeUntil || !s.window)
        return;
    const bool framed = hasFrame(s.window);
    if (!framed && Clock::now() < *s.placeUntil)
        return;
    s.placeUntil.reset();
    SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
    s.framed = framed;
}

// A second copy asked for this window. Where the desktop refuses the focus
// (focus-stealing prevention, Wayland) the raise does nothing visible, so the
// window also asks for attention until it has the focus.
void comeForward()
{
    SDL_Window* window = state().window;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS))
        SDL_FlashWindow(window, SDL_FLASH_UNTIL_FOCUSED);
    std::fprintf(stderr, "quillcase: another copy was started; this window comes forward\n");
}

void installSignalHandlers()
{
    struct sigaction action { };
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// The icon task bars and window lists show: the same pencil box as the
// desktop's icon, made from the title picture built into the program.
void setWindowIcon(SDL_Window* window)
{
    const IconImage icon = IconImage::fromTitlePicture(64);
    if (icon.empty())
        return;
    std::vector<uint8_t> pixels = icon.rgba();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.size(), icon.size(), 32,
                                                              icon.size() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

void destroyWindow()
{
    SdlState& s = state();
    s.display.reset();
    if (s.window) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
}

// The sound's output.
//
// SDL's audio device with a callback that renders the mixer: 48 kHz mono in
// blocks of 256 samples (5.3 ms), or the rate and channels the device gives.
// Even paused, an open device wakes its thread about 192 times a second, so
// the device is opened only when the mixer asks to be heard (looked at once
// a loop turn and before the loop waits) and closed, with SDL's audio, after kCloseAfterSeconds of
// silence: an idle program wakes no more often with sound on than without.
// The first sound after a silence starts once the device is open, about the
// time of SDL's audio start plus one block later than it would on an open
// device.
//
// Without a device (a machine with no sound card) the first attempt says so
// in one line and the run stays silent; ALSA's own complaints, which it
// prints to standard error while SDL looks for a card, are kept out by an
// empty error handler of libasound's, looked up at run time so that the
// program needs no more than SDL does.

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) { }

void QuietAlsa()
{
    static bool quieted = false;
    if (quieted)
        return;
    quieted = true;
    // Already loaded where SDL links libasound; the handle is kept for the
    // run, since the handler stays in the library.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SilentAlsaError);
}

class SdlSoundOutput {
public:
    static constexpr int32_t kCloseAfterSeconds = 3;

    void setMixer(SoundMixer* mixer)
    {
        close();
        mixer_ = mixer;
    }

    // Once a loop turn: opens the device for a sound that is asked for, and
    // closes it once everything has been silent for a while.
    void service(bool off)
    {
        if (!mixer_)
            return;
        const bool woke = mixer_->takeWake();
        if (!device_) {
            if (woke && !off && !failed_)
                open();
        } else if (off || (!woke && mixer_->silentFrames() > static_cast<int64_t>(rate_) * kCloseAfterSeconds)) {
            close();
        }
    }

    void close()
    {
        if (!device_)
            return;
        // Waits for a callback under way: the mixer is not rendered after.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

private:
    void open()
    {
        QuietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            fail();
            return;
        }
        SDL_AudioSpec want{};
        want.freq = SoundMixer::kDefaultRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 256;
        want.callback = &SdlSoundOutput::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (!device_) {
            fail();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        // The device starts paused: nobody renders yet.
        rate_ = have.freq > 0 ? have.freq : SoundMixer::kDefaultRate;
        channels_ = std::max<int>(1, have.channels);
        mixer_->setRate(rate_);
        mixer_->resetSilence();
        SDL_PauseAudioDevice(device_, 0);
    }

    void fail()
    {
        failed_ = true;
        std::fprintf(stderr, "quillcase: no sound device (%s); the program stays silent\n", SDL_GetError());
    }

    // The device's thread: the mixer's mono samples, copied to every channel.
    static void SDLCALL fill(void* userdata, Uint8* stream, int length)
    {
        auto& self = *static_cast<SdlSoundOutput*>(userdata);
        float* out = reinterpret_cast<float*>(stream);
        const int channels = self.channels_;
        int frames = length / static_cast<int>(sizeof(float)) / channels;
        while (frames > 0) {
            const int n = std::min(frames, kScratch);
            self.mixer_->render(self.scratch_, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    *out++ = self.scratch_[i];
            frames -= n;
        }
    }

    static constexpr int kScratch = 1024;
    SoundMixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    int32_t rate_ = SoundMixer::kDefaultRate;
    int channels_ = 1;
    // No device could be opened: the run stays silent.
    bool failed_ = false;
    float scratch_[kScratch] = {};
};

// Constant and with nothing to destroy, like the backend: the main screen's
// cues let go of the mixer from a static destructor, in any order.
constinit SdlSoundOutput theSoundOutput;

SdlSoundOutput& soundOutput() { return theSoundOutput; }

void serviceSound() { soundOutput().service(SoundOff()); }

// The backend's entries.

class SdlBackend : public Backend {
public:
    int32_t tickCount() override
    {
        static const Clock::time_point start = Clock::now();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        return static_cast<int32_t>(static_cast<uint32_t>(ms));
    }

    void sleep(int32_t milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    void pumpMessages() override;
    void runLoop(Game& game) override;
    Display* display() override { return state().display.get(); }
    void releaseDisplay() override { destroyWindow(); }

    bool isFullscreen() override { return fullscreen_; }
    void setFullscreen(bool fullscreen) override;

    void setSoundOutput(SoundMixer* mixer) override
    {
        Backend::setSoundOutput(mixer);
        soundOutput().setMixer(mixer);
    }
    void setSoundOff(bool off) override
    {
        Backend::setSoundOff(off);
        if (off)
            soundOutput().close();
    }

    // Fails quietly where no display can be reached.
    void showFatalError(const char* text) override
    {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Fatal Error", text, state().window);
    }
};

// Window messages, then the requests to end: a close request or a signal
// reaches the game here, so also inside a modal wait, where a message box
// may keep the program for as long as nobody answers it.
void SdlBackend::pumpMessages()
{
    SdlState& s = state();
    SDL_Event event;
    while (s.window && SDL_PollEvent(&event))
        handleEvent(event);
    placeWhenFramed();
    // A second copy waits up to two seconds for an answer; asking the
    // socket every 0.4 s, not at every frame, spares a system call per
    // picture while drawing, and an idle window wakes 2.5 times a second.
    const Clock::time_point now = Clock::now();
    if (s.window && now >= s.nextComeForwardCheck) {
        s.nextComeForwardCheck = now + kComeForwardCheckPeriod;
        if (InstanceLock::takeComeForwardRequests(GetTickCount()))
            comeForward();
    }
    serviceSound();
    if (s.display && terminateSignal) {
        terminateSignal = 0;
        game()->OnTerminateRequest();
    }
    if (s.display && s.closeRequested) {
        s.closeRequested = false;
        game()->OnCloseRequest();
    }
}

// Without a window manager nobody makes a full-screen window cover the
// screen, so the window is first moved over the whole screen itself; going
// back, it takes its old place and size again.
void SdlBackend::setFullscreen(bool fullscreen)
{
    SdlState& s = state();
    if (!s.window || fullscreen == fullscreen_)
        return;
    if (fullscreen) {
        // Still waiting for its place: that place is the one to go back to.
        if (!s.placeUntil)
            SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
        s.placeUntil.reset();
        s.framed = hasFrame(s.window);
        SDL_GetWindowSize(s.window, &s.windowed.w, &s.windowed.h);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &bounds) == 0) {
            SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
            SDL_SetWindowSize(s.window, bounds.w, bounds.h);
        }
        if (SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            std::fprintf(stderr, "quillcase: no full screen: %s\n", SDL_GetError());
            SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
            SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
            return;
        }
    } else {
        SDL_SetWindowFullscreen(s.window, 0);
        SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
        if (s.framed != true)
            SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
        if (s.framed != false)
            s.placeUntil = Clock::now() + std::chrono::seconds(1);
    }
    fullscreen_ = fullscreen;
    if (s.display)
        s.display->windowChanged();
}

// The loop.

void SdlBackend::runLoop(Game& game)
{
    SdlState& s = state();
    // Our own handlers turn the signals into a request at the next frame.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        FatalError("Window creation failed");
    installSignalHandlers();

    // The largest whole-number scale that fits the usable desktop.
    int32_t scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min(usable.w / kDisplayWidth, usable.h / kDisplayHeight));
    s.windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * scale, kDisplayHeight * scale};
    // Full screen from the start: the window is made over the whole screen
    // (see setFullscreen), and leaving full screen gives it the usual size.
    SDL_Rect place = s.windowed;
    SDL_Rect bounds;
    fullscreen_ = startFullscreen() && SDL_GetDisplayBounds(0, &bounds) == 0;
    if (fullscreen_)
        place = bounds;
    s.window = SDL_CreateWindow(game.config.title, place.x, place.y, place.w, place.h,
                                static_cast<Uint32>(SDL_WINDOW_RESIZABLE) |
                                    static_cast<Uint32>(fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!s.window || !SDL_GetWindowSurface(s.window))
        FatalError("Window creation failed");
    SDL_SetWindowMinimumSize(s.window, kDisplayWidth, kDisplayHeight);
    setWindowIcon(s.window);
    beginRun(game);
    s.display = std::make_unique<SdlDisplay>();
    if (!game.OnInit())
        FatalError("Game::Init() failed");

    while (s.display) {
        PumpMessages();
        if (!s.display)
            break;
        if (input().hidden()) {
            // No frames while minimised or hidden; wake for events or signals.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        s.presentedThisTurn = false;
        game.OnFrame();
        // A frame that presented nothing still waits for work.
        if (!s.presentedThisTurn && s.display)
            s.display->waitForWork();
    }
    destroyWindow();
    soundOutput().close();
    endRun();
    fullscreen_ = false;
    s.framed.reset();
    s.placeUntil.reset();
    SDL_Quit();
}

} // namespace

namespace {

constinit SdlBackend backend;

} // namespace

Backend& TheBackend() { return backend; }
