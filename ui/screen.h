#pragma once

#include <cstdint>
#include <deque>

#include "foundation/lists.h"
#include "foundation/wstring.h"
#include "platform/key_press.h"
#include "platform/stylus_sample.h"
#include "raster/raster.h"
#include "ui/damage_list.h"

class Font;
enum class ImageId : int32_t;
class ImageWidget;
class MoveEffect;
class TextWidget;
class TimedEffect;
class Widget;

// One queued stylus event, 16 bytes. A default record has type, x and y 0 and
// the tick count of its construction. What the device said of a down, move,
// up or hover beyond its place (pressure, tilt, kind) waits beside it in the
// screen's queue of samples, one a stylus record in the same order.
struct EventRecord {
    // Cancel: the stroke of the stylus down before it was the start of a
    // gesture. Key: the key or hardware button of the screen's key queue
    // whose serial is x. Hover: a pointer above the surface at (x, y), with
    // its sample. FingerTap + n: a tap of n fingers at (x, y).
    enum : int32_t { None = 0, Down = 1, Up = 2, Move = 3, Cancel = 4, Key = 5, Hover = 6, FingerTap = 16 };

    EventRecord();
    EventRecord(int32_t type, int32_t x, int32_t y, int32_t time);

    int32_t type;
    int32_t x;
    int32_t y;
    int32_t time;
};
static_assert(sizeof(EventRecord) == 16);

using RecordList = GrowableList<EventRecord>;

// A key or hardware button waiting in the queue: what came, the serial its
// EventRecord::Key names, and the input scope that was in front when it came.
struct QueuedKey {
    enum class Kind : int32_t { KeyDown, KeyUp, ButtonDown, ButtonUp };
    Kind kind = Kind::KeyDown;
    // A button's code is key.code.
    KeyPress key;
    int32_t serial = 0;
    uint32_t scope = 0;
};

// How a modal wait ends and what it lets through.
struct WaitOptions {
    // A stylus down ends the wait.
    bool stopOnTap = false;
    // A queued key ends the wait (a message box takes it from the queue).
    bool stopOnKey = false;
    // Queued input is handed to the screen's handlers during the wait;
    // otherwise a tap that ends the wait is dropped.
    bool acceptInput = false;
};

// What Escape and Enter answer in a message box that waits for an answer
// (DialogBuilder::run): the result ids they stand for (-1: none), and the
// answer once a key has given one (-1 until then).
struct KeyAnswers {
    int32_t escape = -1;
    int32_t enter = -1;
    int32_t given = -1;
};

// A full-screen page: owns its widgets (sorted by layer) and effects through
// one reference each, queues stylus events and hands them to its handlers.
//
// A frame repaints only what changed: the rectangles reported with damage,
// whatever was drawn straight onto the back buffer (paint), and what the
// widgets themselves show changed (moves, showing, hiding, a new look, their
// surfaces drawn into). Each damaged rectangle is drawn again from the
// bottom widget up, clipped to it; the display uploads only those.
class Screen {
public:
    explicit Screen(int32_t id);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    virtual ~Screen();

    virtual void load() = 0;
    virtual void unload() = 0;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void uncovered() { }
    virtual void paint(Surface& target) = 0;
    virtual void stylusDown(int32_t, int32_t) { }
    virtual void stylusUp(int32_t, int32_t) { }
    virtual void stylusMove(int32_t, int32_t) { }
    // A pointer above the surface (a pen hovering, the mouse with no button
    // pressed), in its turn among the stylus events; hoverSample() is the
    // sample. The screen draws nothing for it.
    virtual void stylusHover(const StylusSample&) { }
    virtual void widgetTapped(Widget*, int32_t, int32_t) { }
    virtual void buttonDown(int32_t) { }
    virtual void buttonUp(int32_t) { }
    // Every key, taken from the queue in the order the keys came (never
    // inside a nested wait that is not a message box's). The base hands a
    // hardware button on to buttonDown / buttonUp.
    virtual void keyDown(const KeyPress& key);
    virtual void keyUp(const KeyPress& key);
    // While a message box waits, every key is its own: Escape and Enter
    // answer it and the rest do nothing. True when a box took the key.
    bool answerByKey(const KeyPress& key);
    // Queued like the stylus events, in their order.
    virtual void stylusCancel() { }
    virtual void fingerTap(int32_t, int32_t, int32_t) { }
    // A message box on this screen was answered by a tap on one of its
    // buttons or by a key (the main screen clicks for it).
    virtual void messageBoxAnswered() { }
    virtual void effectFinished(TimedEffect*) { }
    // Milliseconds from now until paint has work to do of its own (a timer
    // of the screen), kNoTimer when it has none. The base cannot know, so it
    // asks again after kDefaultTimerMs.
    virtual int32_t paintTimer(int32_t) { return kDefaultTimerMs; }

    // The window manager asks to close the window. The base finishes the screen.
    virtual void closeRequested() { finished = true; }
    // A termination signal arrived (SIGTERM, SIGINT, SIGHUP): save what must
    // not be lost and finish. Called from the next message pump (the frame
    // loop's or a modal wait's), never from the handler.
    virtual void terminateRequested() { finished = true; }
    // The window lost the focus or was minimised: the user may not come
    // back, so what is unsaved should be written now.
    virtual void suspended() { }

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void addEffect(TimedEffect* effect);
    void removeEffect(TimedEffect* effect);
    // The topmost visible, tappable widget whose Tap takes the point (its
    // press feedback runs in Tap), or null; also null when the widget left
    // the screen during its feedback or the screen finished meanwhile.
    Widget* hitTest(int32_t x, int32_t y);
    // The widget hitTest would hand on for the point, asked without press
    // feedback and changing nothing: the topmost visible, tappable widget
    // that Hits it, or null.
    Widget* widgetAt(int32_t x, int32_t y) const;
    // The widget is on the screen.
    bool contains(const Widget* widget) const;
    void draw(Surface& target);
    // Steps every started effect and removes the finished ones.
    void stepEffects();
    // Hands every queued stylus event to the handlers and the hit widget.
    void dispatchEvents();
    // Every visible widget, whatever changed: the picture a full repaint gives.
    void drawWidgets(Surface& target);
    // Draws again what changed since the last repaint and adds it to what the
    // next present shows.
    void repaint(Surface& target);
    // The rectangle (display pixels) is drawn again at the next repaint.
    void damage(const Rect& r) { pending_.add(r); }
    void damageAll() { repaintAll_ = true; }
    // What the repaints since the last present drew: the parts of the back
    // buffer the display must show. The caller clears it once shown.
    DamageList& repainted() { return repainted_; }
    // Presents what was repainted on the display of the app and forgets it.
    void present();
    // Milliseconds from now until the screen needs the next frame: 0 when
    // something is due at once (damage, queued input, a running effect; in a
    // modal wait also a widget changed since its last repaint, or the wait
    // ending), kNoTimer when only input can change anything. In a modal wait
    // that takes no input, only a tap or key that ends it counts as input.
    int32_t nextFrameIn(int32_t now);

    static constexpr int32_t kNoTimer = -1;
    static constexpr int32_t kDefaultTimerMs = 50;

    // Every repaint is checked against a full repaint of a picture kept
    // beside it. A difference (a change that was not reported) is handed to
    // onDifference with a message naming the frame and the first differing
    // pixel; without one it ends the process with that message on standard
    // error. After a difference the next frame repaints everything, so one
    // fault is reported once. For tests of the headless program.
    using RepaintDifference = void (*)(const char* message);
    static void SetRepaintCheck(bool on, RepaintDifference onDifference = nullptr);
    static bool RepaintCheckOn();
    // The one place the program waits: pumps the platform's messages, steps
    // the effects and redraws the widgets over the last picture until the
    // time is up, a tap arrives (stopOnTap) or the screen finishes. Press
    // feedback, message boxes and the saving box all wait here, so a backend
    // that cannot block makes this loop yield inside its message pump.
    void modalWait(int32_t duration, WaitOptions options = {});
    bool hasQueuedTap();
    bool hasQueuedKey() const { return keyQueue_.count() > 0; }
    bool hasEvents();
    // The oldest record; a down, move or up makes its sample the current one.
    EventRecord popEvent();
    // The sample of the stylus record popped last: the down, move or up a
    // handler (stylusDown, stylusMove, stylusUp) is given, with its pressure,
    // tilt and kind. A default sample until the first.
    const StylusSample& stylusSample() const { return currentSample_; }
    // The sample of the hover popped last, a default one until the first; a
    // hover leaves stylusSample() as it was.
    const StylusSample& hoverSample() const { return hoverSample_; }
    // Keys and hardware buttons wait in the queue with the stylus events, so
    // that each is handled after what came before it is done: a key that
    // comes during a press feedback or a key's flash waits for it.
    void queueKeyDown(const KeyPress& key);
    void queueKeyUp(const KeyPress& key);
    void queueButtonDown(int32_t code);
    void queueButtonUp(int32_t code);
    // Takes the key of a popped EventRecord::Key out of the key queue and,
    // with handle, hands it on (a message box's answer, keyDown, keyUp,
    // buttonDown or buttonUp); a key that came while another input scope was
    // in front, or once the screen has finished, is dropped.
    void takeKey(const EventRecord& record, bool handle = true);
    // What takes the keys has changed (a dialog or message box opened or
    // closed): the keys queued so far were meant for what is gone.
    void newInputScope() { ++inputScope_; }
    uint32_t inputScope() const { return inputScope_; }
    // A modal wait runs (press feedback, a message box, the saving box).
    bool inModalWait() const { return waiting_; }
    // The stylus as the backend reported it; the (x, y) forms are a mouse's
    // samples, read now.
    void queueStylusDown(const StylusSample& sample);
    void queueStylusUp(const StylusSample& sample);
    void queueStylusMove(const StylusSample& sample);
    // A hover replaces a trailing hover, sample and all, as a move does.
    void queueStylusHover(const StylusSample& sample);
    void queueStylusDown(int32_t x, int32_t y);
    void queueStylusUp(int32_t x, int32_t y);
    void queueStylusMove(int32_t x, int32_t y);
    void queueStylusCancel();
    void queueFingerTap(int32_t fingers, int32_t x, int32_t y);

    // Convenience operations that create a widget or effect, add it to this
    // screen and return it.
    ImageWidget* addImageWidget(Surface* image, int32_t x, int32_t y, int32_t layer, int32_t srcLeft, int32_t srcTop,
                                int32_t width, int32_t height);
    ImageWidget* addImageWidgetById(ImageId imageId, int32_t x, int32_t y, int32_t layer, int32_t srcLeft,
                                    int32_t srcTop, int32_t width, int32_t height);
    void keyWidgetImage(ImageWidget* widget, int32_t x, int32_t y);
    TextWidget* addTextWidget(const WString& text, Font* font, int32_t x, int32_t y, int32_t layer);
    MoveEffect* animateWidget(Widget* widget, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t duration,
                              int32_t delay);

    RecordList eventQueue;
    PtrList<Widget> widgets;
    PtrList<TimedEffect> effects;
    bool inputBlocked = false;
    // The message box waiting for an answer, if any; a modal wait ends once
    // a key has answered it.
    KeyAnswers* keyAnswers = nullptr;
    int32_t lastStylusTime = 0;
    int32_t id;
    bool loaded = false;
    bool active = false;
    bool finished = false;

private:
    void queueKey(QueuedKey::Kind kind, const KeyPress& key);
    // The stylus events go; the keys stay for their turn.
    void dropStylusEvents();
    bool surveyWidgets(DamageList& frame, bool record);
    // Queued input that the next frame must handle.
    bool inputDue() const;
    void checkRepaint(const Surface& target, bool before);

    DamageList pending_{Rect{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}};
    DamageList frame_;
    DamageList repainted_;
    bool repaintAll_ = true;
    // The end of the modal wait that runs, if any.
    bool waiting_ = false;
    int32_t waitEnd_ = 0;
    WaitOptions waitOptions_;
    GrowableList<QueuedKey> keyQueue_;
    // One sample for every Down, Up, Move and Hover record of eventQueue, in
    // order.
    std::deque<StylusSample> samples_;
    StylusSample currentSample_;
    StylusSample hoverSample_;
    int32_t nextKeySerial_ = 0;
    uint32_t inputScope_ = 0;
    // The full repaint's picture, in the repaint check only.
    SurfacePtr reference_;
};
