// The web backend: the 240 x 320 display on one canvas of a web page, as
// large as fits and letterboxed: at a whole-number scale the canvas keeps
// 240 x 320 pixels and the browser widens each crisply; between whole
// numbers the canvas has the picture's device pixels, drawn by our own
// upscale (blocks with blended rows and columns, WindowPlacement); mouse, pen and touch as the stylus, with their
// pressure and tilt, and finger taps on a touch screen (the pointer events
// of web/pre.js, since Emscripten's own callbacks carry neither); every key
// of the keyboard (the kit passes the arrow keys on as the hardware buttons). The program's files live in the
// browser's storage; web/pre.js keeps them there, offers saved pictures as
// downloads and holds the single-copy lock.
//
// Sections: state; the display (upload and pacing); input (the browser's
// events, handed to the input core); the backend's entries; the loop.
//
// Nothing in a browser may block. The loop and every nested wait reach the
// browser in one place, pace(): the program's stack is set aside (Asyncify)
// until the next animation frame, so the page stays responsive and a hidden
// tab runs nothing at all. Input arrives
// in between through the event callbacks, which only queue it; the next
// message pump hands it to the game, as the desktop's pump does.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/background_image_writer.h"
#include "platform/game.h"
#include "platform/key_press.h"
#include "platform/system.h"
#include "platform/web.h"
#include "platform/window_placement.h"
#include "platform/window_upscale.h"
#include "sound/sound_mixer.h"

namespace {

// The most samples the page's audio processor asks for at once.
constexpr int32_t kWebSoundFrames = 4096;

// The browser's side of the display and the frame pacing (web/pre.js).
EM_JS(void, qcJsPageSize, (int32_t * width, int32_t* height), {
    const ratio = window.devicePixelRatio || 1;
    HEAP32[width >> 2] = Math.floor(window.innerWidth * ratio);
    HEAP32[height >> 2] = Math.floor(window.innerHeight * ratio);
});
EM_JS(double, qcJsPixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, qcJsPlaceCanvas,
      (int32_t left, int32_t top, int32_t width, int32_t height, int32_t canvasWidth, int32_t canvasHeight),
      { Module.qcScreen.place(left, top, width, height, canvasWidth, canvasHeight); });
EM_JS(void, qcJsUpload, (const uint8_t* rgba, int32_t width, int32_t height, int32_t firstRow, int32_t rows),
      { Module.qcScreen.upload(rgba, width, height, firstRow, rows); });
EM_ASYNC_JS(void, qcJsWaitFrame, (int32_t idleMs), { await Module.qcFrames.wait(idleMs); });
EM_JS(void, qcJsWake, (int32_t now), { Module.qcFrames.wake(now != 0); });
EM_JS(void, qcJsShowFatalError, (const char* text), { Module.qcScreen.fatal(UTF8ToString(text)); });
EM_JS(void, qcJsOfferRestart, (), { Module.qcScreen.offerRestart(); });
EM_JS(void, qcJsListenPointers, (int32_t on), { Module.qcPointers.listen(on ? true : false); });
EM_JS(int32_t, qcJsIsFullscreen, (), { return document.fullscreenElement ? 1 : 0; });
// The browser grants full screen only soon after the child's own key press
// or tap, which the key that asks for it is; otherwise it stays as it is.
EM_JS(void, qcJsSetFullscreen, (int32_t on), {
    const done = on ? (document.documentElement.requestFullscreen && document.documentElement.requestFullscreen())
                    : (document.fullscreenElement && document.exitFullscreen());
    if (done && done.catch)
        done.catch(function(){});
});

class WebDisplay;

// What the event callbacks queue for the next message pump.
struct WebEvent {
    enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Suspend, Resume };
    explicit WebEvent(Kind k) : kind(k) { }
    Kind kind;
    // A pointer's sample, in window pixels of the page (device pixels), and
    // whether it is a finger of a touch screen.
    StylusSample sample;
    int64_t pointer = 0;
    bool finger = false;
    KeyPress key;
    int32_t keyId = 0;    // which key of the keyboard, to pair its release with its press
    bool ofFocus = false; // a suspension for the focus rather than the tab being hidden
};

struct WebState {
    std::unique_ptr<WebDisplay> display;
    std::deque<WebEvent> events;
    bool presentedThisTurn = false;
    std::vector<void (*)()> atExit;
};

WebState& state()
{
    static WebState instance;
    return instance;
}

Game* game() { return TheBackend().game(); }

InputCore& input() { return TheBackend().input(); }

class WebDisplay : public Display {
public:
    WebDisplay()
        : Display(kDisplayWidth, kDisplayHeight), backBuffer_(kDisplayWidth, kDisplayHeight),
          shown_(static_cast<size_t>(kDisplayWidth) * kDisplayHeight, 0),
          rgba_(static_cast<size_t>(kDisplayWidth) * kDisplayHeight, 0), upscale_(0, 8, 16, 0xFF000000u)
    {
        // Each bit of a widened pixel comes from one byte of the 16-bit one,
        // so the pixel is the two bytes' parts or-ed together: two tables of
        // 256 instead of one of 65536 made at every start.
        for (uint32_t byte = 0; byte < 256; ++byte) {
            high_[byte] = widened(byte << 8);
            low_[byte] = widened(byte);
        }
        pageChanged();
    }

    Surface* BackBuffer() override { return &backBuffer_; }

    void Present(const Rect*, int32_t) override
    {
        // A modal wait presents before it repaints, so the first present of
        // a run (the start-up picture's wait) finds the back buffer as black
        // as the page behind the canvas: it neither uploads nor waits for a
        // frame, and the first picture on the canvas is the one that the
        // wait's repaint draws at once.
        if (std::exchange(firstPresent_, false) && stillBlack())
            return;
        // The canvas takes the band of rows that differ from what it shows,
        // which covers every changed rectangle.
        const bool shown = upload();
        state().presentedThisTurn = true;
        pace(shown);
    }

    // The page was resized or zoomed: the canvas moves, the picture stays.
    void pageChanged()
    {
        int32_t w = 0, h = 0;
        qcJsPageSize(&w, &h);
        placement_ = WindowPlacement::fit(w, h, kDisplayWidth, kDisplayHeight);
        // The last picture of a run is shown with no input to place.
        if (TheBackend().hasInput())
            input().setPlacement(placement_);
        const bool blended = placement_.blended();
        const int32_t canvasWidth = blended ? placement_.width() : kDisplayWidth;
        const int32_t canvasHeight = blended ? placement_.height() : kDisplayHeight;
        qcJsPlaceCanvas(placement_.left, placement_.top, placement_.width(), placement_.height(), canvasWidth,
                        canvasHeight);
        // A canvas of another size starts blank: the whole picture again.
        if (canvasWidth != canvasWidth_ || canvasHeight != canvasHeight_) {
            const bool first = canvasWidth_ == 0;
            canvasWidth_ = canvasWidth;
            canvasHeight_ = canvasHeight;
            if (blended)
                fitted_.assign(static_cast<size_t>(canvasWidth) * canvasHeight, 0);
            else
                fitted_.clear();
            firstUpload_ = true;
            if (!first)
                upload();
        }
    }

    // Waits for the browser's next animation frame when something was shown
    // or the game wants its next frame at once; otherwise until the game's
    // next timer (at most a second), asking the browser for no frame, though
    // any input ends that wait at the next frame. A hidden tab gets no turn
    // until it is shown.
    void pace(bool shown = false)
    {
        const int32_t next = shown || !game() ? 0 : game()->NextFrameIn();
        qcJsWaitFrame(next < 0 ? kLongestWaitMs : std::min(next, kLongestWaitMs));
    }

    // Shows a picture that no game draws any more (the last one of a run).
    void showStill(const Surface& picture)
    {
        const int32_t w = std::min(picture.width, kDisplayWidth), h = std::min(picture.height, kDisplayHeight);
        std::fill_n(backBuffer_.pixels.get(), static_cast<size_t>(kDisplayWidth) * kDisplayHeight, Pixel565(0));
        for (int32_t y = 0; y < h; ++y)
            std::copy_n(picture.row(y), w, backBuffer_.row(y));
        upload();
    }

private:
    static constexpr int32_t kLongestWaitMs = 1000;

    bool upload();

    // 5 and 6 bits widened by repeating their top bits, so white is white;
    // bytes R, G, B, A in memory order, as the canvas takes them.
    static constexpr uint32_t widened(uint32_t p)
    {
        const uint32_t r = p >> 11 & 0x1F, g = p >> 5 & 0x3F, b = p & 0x1F;
        return (r << 3 | r >> 2) | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2) << 16 | 0xFF000000u;
    }

    bool stillBlack() const
    {
        const Pixel565* pixels = backBuffer_.pixels.get();
        return std::all_of(pixels, pixels + static_cast<size_t>(kDisplayWidth) * kDisplayHeight,
                           [](Pixel565 p) { return p == Pixel565(0); });
    }

    Surface backBuffer_;
    std::vector<Pixel565> shown_; // the picture last uploaded
    bool firstUpload_ = true;
    bool firstPresent_ = true;
    WindowPlacement placement_;
    std::vector<uint32_t> rgba_;               // the canvas's pixels
    std::array<uint32_t, 256> high_{}, low_{}; // a Pixel565's high and low byte -> their part of the canvas pixel
    WindowUpscale upscale_;                    // into fitted_, bytes R, G, B, A
    std::vector<uint32_t> fitted_;             // the canvas's pixels between whole-number scales
    int32_t canvasWidth_ = 0;
    int32_t canvasHeight_ = 0;
};

// True when something reached the canvas: only the band of rows that
// changed since the last upload, nothing when none did.
bool WebDisplay::upload()
{
    const size_t rowBytes = sizeof(Pixel565) * kDisplayWidth;
    const auto shownRow = [this](int32_t y) { return shown_.data() + static_cast<ptrdiff_t>(y) * kDisplayWidth; };
    int32_t firstRow = 0, endRow = kDisplayHeight;
    if (!firstUpload_) {
        while (firstRow < kDisplayHeight && std::memcmp(backBuffer_.row(firstRow), shownRow(firstRow), rowBytes) == 0)
            ++firstRow;
        if (firstRow == kDisplayHeight)
            return false;
        while (endRow > firstRow && std::memcmp(backBuffer_.row(endRow - 1), shownRow(endRow - 1), rowBytes) == 0)
            --endRow;
    }
    firstUpload_ = false;
    if (placement_.blended()) {
        std::memcpy(shownRow(firstRow), backBuffer_.row(firstRow), rowBytes * static_cast<size_t>(endRow - firstRow));
        // The canvas is the picture alone: the placement without its offset.
        WindowPlacement onCanvas = placement_;
        onCanvas.left = onCanvas.top = 0;
        const Rect band{0, firstRow, kDisplayWidth, endRow};
        upscale_.drawFitted(backBuffer_, band, fitted_.data(), canvasWidth_ * 4, canvasWidth_, canvasHeight_, onCanvas);
        const Rect shown = onCanvas.toWindow(band);
        qcJsUpload(reinterpret_cast<const uint8_t*>(fitted_.data()), canvasWidth_, canvasHeight_, shown.top,
                   shown.height());
        return true;
    }
    std::memcpy(shownRow(firstRow), backBuffer_.row(firstRow), rowBytes * static_cast<size_t>(endRow - firstRow));
    const size_t first = static_cast<size_t>(firstRow) * kDisplayWidth,
                 end = static_cast<size_t>(endRow) * kDisplayWidth;
    const Pixel565* src = backBuffer_.pixels.get();
    for (size_t i = first; i < end; ++i)
        rgba_[i] = high_[src[i] >> 8] | low_[src[i] & 0xFF];
    qcJsUpload(reinterpret_cast<const uint8_t*>(rgba_.data()), kDisplayWidth, kDisplayHeight, firstRow,
               endRow - firstRow);
    return true;
}

int32_t tickNow() { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()))); }

// The page's coordinates (CSS pixels) in device pixels, where the canvas
// is placed.
int32_t devicePixels(long cssPixels) { return static_cast<int32_t>(static_cast<double>(cssPixels) * qcJsPixelRatio()); }

void queue(WebEvent event)
{
    WebState& s = state();
    if (!game())
        return;
    event.sample.time = tickNow();
    const bool urgent = event.kind == WebEvent::Suspend;
    s.events.push_back(event);
    // A tab being hidden gets no animation frame: its pages are written now.
    qcJsWake(urgent ? 1 : 0);
}

// The key codes of the browser (KeyboardEvent.keyCode) as the window
// backend names the same keys.
int32_t keyCode(const EmscriptenKeyboardEvent& event)
{
    const auto code = static_cast<int32_t>(event.keyCode);
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return code;
    // The keypad's digits: the browser reports them so only while Num Lock is on.
    if (code >= 96 && code <= 105)
        return '0' + (code - 96);
    switch (code) {
    case 8: return KeyPress::Backspace;
    case 9: return KeyPress::Tab;
    case 13: return KeyPress::Return;
    case 27: return KeyPress::Escape;
    case 32: return KeyPress::Space;
    case 37: return KeyPress::Left;
    case 38: return KeyPress::Up;
    case 39: return KeyPress::Right;
    case 40: return KeyPress::Down;
    case 122: return KeyPress::F11;
    default: return KeyPress::Unknown;
    }
}

KeyPress keyPress(const EmscriptenKeyboardEvent& event)
{
    uint32_t modifiers = KeyPress::NoModifier;
    if (event.shiftKey)
        modifiers |= KeyPress::Shift;
    if (event.ctrlKey)
        modifiers |= KeyPress::Ctrl;
    if (event.altKey)
        modifiers |= KeyPress::Alt;
    const int32_t code = keyCode(event);
    // The event carries no Caps Lock state, but a letter's typed character
    // shows it: upper case without Shift, or lower case with it.
    bool capsLock = false;
    if (code >= 'A' && code <= 'Z' && event.key[0] != 0 && event.key[1] == 0) {
        const bool upper = std::isupper(static_cast<unsigned char>(event.key[0])) != 0;
        capsLock = upper != (event.shiftKey != 0);
    }
    return KeyPress::typed(code, modifiers, capsLock);
}

EM_BOOL onKey(int eventType, const EmscriptenKeyboardEvent* event, void*)
{
    const KeyPress press = keyPress(*event);
    if (press.code == KeyPress::Unknown)
        return EM_FALSE;
    if (!event->repeat) {
        WebEvent e{eventType == EMSCRIPTEN_EVENT_KEYDOWN ? WebEvent::KeyDown : WebEvent::KeyUp};
        e.key = press;
        e.keyId = static_cast<int32_t>(event->keyCode);
        queue(e);
    }
    // The browser keeps its own shortcuts (Ctrl+R, Alt+Left...) but those
    // the program answers (its command table's, handed down with
    // SetShortcutKeys) and plain keys (Tab, Backspace and the arrows would
    // scroll or leave the page, F11 is the program's).
    const bool shortcut = (press.modifiers & (KeyPress::Ctrl | KeyPress::Alt)) != 0;
    return !shortcut || IsShortcutKey(press) ? EM_TRUE : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    queue(WebEvent{event->hidden ? WebEvent::Suspend : WebEvent::Resume});
    return EM_FALSE;
}

EM_BOOL onFocus(int eventType, const EmscriptenFocusEvent*, void*)
{
    WebEvent e{eventType == EMSCRIPTEN_EVENT_BLUR ? WebEvent::Suspend : WebEvent::Resume};
    e.ofFocus = true;
    queue(e);
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*)
{
    if (state().display)
        state().display->pageChanged();
    return EM_FALSE;
}

void listen(bool on)
{
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on ? onVisibility : nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, on ? onFocus : nullptr);
    emscripten_set_focus_callback(window, nullptr, EM_TRUE, on ? onFocus : nullptr);
    emscripten_set_resize_callback(window, nullptr, EM_TRUE, on ? onResize : nullptr);
    qcJsListenPointers(on ? 1 : 0);
}

void pointer(const WebEvent& event)
{
    InputCore& core = input();
    switch (event.kind) {
    case WebEvent::PointerDown:
        if (event.finger)
            core.fingerDown(event.pointer, event.sample);
        else
            core.pointerDown(event.pointer, event.sample);
        break;
    case WebEvent::PointerMove:
        if (event.finger)
            core.fingerMove(event.pointer, event.sample);
        else
            core.pointerMove(event.pointer, event.sample);
        break;
    default:
        if (event.finger)
            core.fingerUp(event.pointer, event.sample);
        else
            core.pointerUp(event.pointer, event.sample);
        break;
    }
}

void handleEvent(const WebEvent& event)
{
    switch (event.kind) {
    case WebEvent::PointerDown:
    case WebEvent::PointerMove:
    case WebEvent::PointerUp: pointer(event); break;
    case WebEvent::KeyDown: input().keyDown(event.keyId, event.key); break;
    case WebEvent::KeyUp: input().keyUp(event.keyId); break;
    case WebEvent::Suspend:
    case WebEvent::Resume:
        // The game is suspended while its tab is hidden or without the
        // keyboard focus, and resumed when neither holds any more.
        if (event.ofFocus)
            input().setUnfocused(event.kind == WebEvent::Suspend);
        else
            input().setHidden(event.kind == WebEvent::Suspend);
        break;
    }
}

void runAtExitFunctions()
{
    WebState& s = state();
    while (!s.atExit.empty()) {
        void (*function)() = s.atExit.back();
        s.atExit.pop_back();
        function();
    }
}

} // namespace

// The page is going away (web/pre.js calls this from its pagehide handler):
// a suspension at once, so that changed pages and settings are written.
extern "C" EMSCRIPTEN_KEEPALIVE void qcPageHide() { queue(WebEvent{WebEvent::Suspend}); }

// The page's sound (web/pre.js): its audio processor asks for frames samples
// at the context's rate, rendered by the program's mixer into the buffer
// this returns (null when there is no mixer or the sound is off, and then
// the page plays silence). The mixer takes no lock and allocates nothing, so
// the call may come while the program waits for the next animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE float* qcRenderSound(int32_t frames, int32_t rate)
{
    static float buffer[kWebSoundFrames];
    SoundMixer* mixer = TheBackend().soundMixer();
    if (!mixer || SoundOff() || frames <= 0 || frames > kWebSoundFrames)
        return nullptr;
    if (mixer->rate() != rate)
        mixer->setRate(rate);
    mixer->render(buffer, frames);
    return buffer;
}

// Whether the program is heard (web/pre.js): a silent one, by the parent's
// choice in the settings, makes no audio context at all.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t qcSoundHeard() { return SoundOff() ? 0 : 1; }

// A pointer of the page (web/pre.js): phase 0 down, 1 move, 2 up; kind 0
// the mouse, 1 a pen, 2 a finger; the place in the page's CSS pixels; the
// pressure (0 to 1, as the browser reports it) and tilt (degrees); whether a
// pen hovers above the surface.
extern "C" EMSCRIPTEN_KEEPALIVE void qcPointer(int32_t phase, int32_t pointer, int32_t kind, int32_t cssX, int32_t cssY,
                                               float pressure, float tiltX, float tiltY, int32_t hovering)
{
    WebEvent e{phase == 0 ? WebEvent::PointerDown : phase == 1 ? WebEvent::PointerMove : WebEvent::PointerUp};
    e.pointer = pointer;
    e.finger = kind == 2;
    e.sample.x = devicePixels(cssX);
    e.sample.y = devicePixels(cssY);
    e.sample.pressure = pressure;
    e.sample.tiltX = tiltX;
    e.sample.tiltY = tiltY;
    e.sample.kind = kind == 2   ? StylusSample::Kind::Finger
                    : kind == 1 ? StylusSample::Kind::Pen
                                : StylusSample::Kind::Mouse;
    e.sample.hovering = hovering != 0;
    queue(e);
}

namespace {

// The backend's entries.

class WebBackend : public Backend {
public:
    int32_t tickCount() override { return tickNow(); }

    void sleep(int32_t milliseconds) override { emscripten_sleep(static_cast<unsigned>(std::max(milliseconds, 0))); }

    // The queued input, then the suspensions: everything reaches the game
    // here, so also inside a modal wait, as from the desktop's pump. A
    // browser has no close request the program could answer, nor signals.
    void pumpMessages() override
    {
        WebState& s = state();
        while (s.display && !s.events.empty()) {
            const WebEvent event = s.events.front();
            s.events.pop_front();
            handleEvent(event);
        }
    }

    void runLoop(Game& game) override;
    Display* display() override { return state().display.get(); }
    void releaseDisplay() override { state().display.reset(); }

    // Full screen is the browser's: the page's element fills the screen and
    // the canvas is placed anew, as the page's size changes with it. A run
    // cannot start in full screen (the wish is not read), since the browser
    // grants it only after input.
    bool isFullscreen() override { return qcJsIsFullscreen() == 1; }
    void setFullscreen(bool fullscreen) override
    {
        if (fullscreen != isFullscreen())
            qcJsSetFullscreen(fullscreen ? 1 : 0);
    }

    // The page's program never returns from main while the tab is open, so
    // the functions run when the loop has ended.
    void registerAtExit(void (*function)()) override { state().atExit.push_back(function); }

    void showFatalError(const char* text) override { qcJsShowFatalError(text); }
};

// The loop.

void WebBackend::runLoop(Game& game)
{
    WebState& s = state();
    // Emscripten's C library starts with a umask that takes every permission
    // away, so files written with the usual mode could not be read back
    // from the browser's storage: the usual mask of a desktop session.
    umask(022);
    // No threads in the page: pages are encoded and written on the loop's
    // turn that hands them over.
    BackgroundImageWriter::SetDefaultMode(BackgroundImageWriter::Mode::Inline);
    beginRun(game);
    s.display = std::make_unique<WebDisplay>();
    listen(true);
    if (!game.OnInit())
        FatalError("Game::Init() failed");

    while (s.display) {
        PumpMessages();
        if (!s.display)
            break;
        s.presentedThisTurn = false;
        game.OnFrame();
        // A frame that showed nothing still waits for the next one.
        if (!s.presentedThisTurn && s.display)
            s.display->pace();
    }
    listen(false);
    s.events.clear();
    endRun();
    runAtExitFunctions();
}

} // namespace

namespace {

constinit WebBackend backend;

} // namespace

Backend& TheBackend() { return backend; }

void WebShowFinalPicture(const Surface& picture)
{
    WebDisplay still;
    still.showStill(picture);
    qcJsOfferRestart();
}
