// Screen: widget and effect lists, the stylus queue with its bounce filter
// and move coalescing, drawing, and the modal wait.
//
// Sections: construction; widgets and effects (with the operations that
// make a widget and add it); drawing and effect sweep; repaint; event
// dispatch; modal wait; queue.

#include "ui/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/game.h"
#include "platform/system.h"
#include "ui/app.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/text_widgets.h"
#include "ui/timed_effects.h"
#include "ui/widget.h"

EventRecord::EventRecord() : type(None), x(0), y(0), time(GetTickCount()) { }

EventRecord::EventRecord(int32_t type_, int32_t x_, int32_t y_, int32_t time_) : type(type_), x(x_), y(y_), time(time_)
{ }

namespace {

bool repaintCheck = false;
Screen::RepaintDifference repaintDifference = nullptr;
// Frames repainted while the check is on, for its messages.
uint64_t checkedFrames = 0;

} // namespace

Screen::Screen(int32_t id_) : id(id_) { }

Screen::~Screen()
{
    // The effects finish first, while everything they move is still there: a
    // group's slide moves children the group does not hold.
    while (effects.count() > 0) {
        TimedEffect* effect = effects[0];
        effect->finish();
        effects.removeFirst();
        effect->release();
    }
    // One at a time, so a widget whose destructor removes other widgets
    // never sees the list half released.
    while (widgets.count() > 0) {
        Widget* widget = widgets[0];
        widgets.removeFirst();
        widget->release();
    }
}

void Screen::addWidget(Widget* widget)
{
    int32_t index = 0;
    while (index < widgets.count() && widgets[index]->layer < widget->layer)
        ++index;
    widgets.insertAt(index, widget);
    widget->addRef();
    // Drawn for the first time at the next repaint.
    widget->drawnBounds = Rect();
    widget->drawnLook = Widget::kRepaintAlways;
    widget->LookChanged();
}

void Screen::removeWidget(Widget* widget)
{
    if (widgets.removeValue(widget)) {
        damage(widget->drawnBounds);
        widget->drawnBounds = Rect();
        widget->release();
    }
}

void Screen::addEffect(TimedEffect* effect)
{
    effects.append(effect);
    effect->addRef();
}

void Screen::removeEffect(TimedEffect* effect)
{
    if (effects.removeValue(effect))
        effect->release();
}

ImageWidget* Screen::addImageWidget(Surface* image, int32_t x, int32_t y, int32_t layer, int32_t srcLeft,
                                    int32_t srcTop, int32_t width, int32_t height)
{
    auto* widget = new ImageWidget(x, y, layer, image, srcLeft, srcTop, width, height, true, false);
    addWidget(widget);
    return widget;
}

ImageWidget* Screen::addImageWidgetById(ImageId imageId, int32_t x, int32_t y, int32_t layer, int32_t srcLeft,
                                        int32_t srcTop, int32_t width, int32_t height)
{
    return addImageWidget(GetImage(imageId), x, y, layer, srcLeft, srcTop, width, height);
}

void Screen::keyWidgetImage(ImageWidget* widget, int32_t x, int32_t y)
{
    if (!widget || !widget->image)
        return;
    SetColorKeyFromPixel(*widget->image, x, y);
    // The key is the surface's, and any widget may show the same surface.
    for (Widget* shown : widgets)
        shown->LookChanged();
}

TextWidget* Screen::addTextWidget(const WString& text, Font* font, int32_t x, int32_t y, int32_t layer)
{
    auto* widget = new TextWidget(text, font, x, y, layer, true, false);
    addWidget(widget);
    return widget;
}

MoveEffect* Screen::animateWidget(Widget* widget, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY,
                                  int32_t duration, int32_t delay)
{
    auto* effect = new MoveEffect(widget, fromX, fromY, toX, toY, duration);
    addEffect(effect);
    effect->startAt(TickAdd(GetTickCount(), delay));
    return effect;
}

Widget* Screen::hitTest(int32_t x, int32_t y)
{
    // Topmost first. Tap may run a modal wait that changes the list, so the
    // index is checked against the count at every step.
    for (int32_t i = widgets.count() - 1; i >= 0; --i) {
        if (i >= widgets.count())
            continue;
        Widget* widget = widgets[i];
        if (!widget->visible || !widget->tappable)
            continue;
        // The press feedback runs the screen: the widget is held through it,
        // and one taken off the screen meanwhile, or a screen that finished,
        // has no tap to give.
        const Ref<Widget> held(widget);
        if (widget->Tap(x, y))
            return !finished && contains(widget) ? widget : nullptr;
    }
    return nullptr;
}

Widget* Screen::widgetAt(int32_t x, int32_t y) const
{
    for (int32_t i = widgets.count() - 1; i >= 0; --i) {
        Widget* widget = widgets[i];
        if (widget->visible && widget->tappable && widget->Hits(x, y))
            return widget;
    }
    return nullptr;
}

bool Screen::contains(const Widget* widget) const
{
    for (const Widget* shown : widgets)
        if (shown == widget)
            return true;
    return false;
}

void Screen::draw(Surface& target)
{
    if (finished)
        return;
    paint(target);
    stepEffects();
    dispatchEvents();
    repaint(target);
}

void Screen::stepEffects()
{
    const int32_t now = GetTickCount();
    int32_t index = 0;
    while (index < effects.count()) {
        TimedEffect* effect = effects[index];
        if (!effect->finished && effect->startTime != -1 && TickDiff(effect->startTime, now) < 0)
            effect->step(now);
        if (effect->finished) {
            effect->finish();
            effectFinished(effect);
            // effectFinished may have removed it already; remove what is there.
            if (index < effects.count() && effects[index] == effect) {
                effects.removeAt(index);
                effect->release();
            }
        } else {
            ++index;
        }
    }
}

void Screen::dispatchEvents()
{
    while (hasEvents()) {
        const EventRecord event = popEvent();
        switch (event.type) {
        case EventRecord::Down:
            // A down closer than 50 ms to the last accepted down or up is a bounce.
            if (TickDiff(event.time, lastStylusTime) < 50)
                break;
            stylusDown(event.x, event.y);
            if (!inputBlocked) {
                if (Widget* hit = hitTest(event.x, event.y))
                    widgetTapped(hit, event.x, event.y);
            }
            lastStylusTime = event.time;
            break;
        case EventRecord::Up:
            stylusUp(event.x, event.y);
            lastStylusTime = event.time;
            break;
        case EventRecord::Move: stylusMove(event.x, event.y); break;
        case EventRecord::Hover: stylusHover(hoverSample_); break;
        case EventRecord::Cancel: stylusCancel(); break;
        case EventRecord::Key: takeKey(event); break;
        default:
            if (event.type > EventRecord::FingerTap)
                fingerTap(event.type - EventRecord::FingerTap, event.x, event.y);
            break;
        }
    }
}

void Screen::drawWidgets(Surface& target)
{
    for (Widget* widget : widgets)
        if (widget->visible)
            widget->Draw(target);
}

// ---- Repaint ----------------------------------------------------------------

void Screen::SetRepaintCheck(bool on, RepaintDifference onDifference)
{
    repaintCheck = on;
    repaintDifference = onDifference;
    checkedFrames = 0;
}

bool Screen::RepaintCheckOn() { return repaintCheck; }

// A widget that moved, appeared, disappeared or looks different damages
// where it was and where it is; one that stayed reports what was drawn into
// its surfaces. One that cannot have changed (Widget::SurveyDue) is asked
// for its surfaces only. With record false the widgets keep what they were
// last drawn with, and true says that something would be damaged.
bool Screen::surveyWidgets(DamageList& frame, bool record)
{
    const Rect screen = frame.bounds();
    bool changed = false;
    for (Widget* widget : widgets) {
        if (!widget->SurveyDue()) {
            if (widget->visible && widget->ShownSurfaceChanged())
                widget->SurfaceChanges(frame);
            continue;
        }
        Rect now;
        // Surface changes of a widget that moves or changes its look fall
        // inside the bounds it damages anyway.
        uint64_t look = 1;
        if (widget->visible) {
            look = widget->Survey(now, frame);
            now = Intersect(now, screen);
        }
        if (now.empty())
            look = 1;
        if (now != widget->drawnBounds || look != widget->drawnLook || look == Widget::kRepaintAlways) {
            changed = true;
            if (!record)
                continue;
            frame.add(widget->drawnBounds);
            frame.add(now);
            widget->drawnBounds = now;
            widget->drawnLook = look;
        }
        if (record)
            widget->Surveyed();
    }
    return changed || !frame.empty();
}

void Screen::repaint(Surface& target)
{
    if (repaintCheck)
        checkRepaint(target, true);
    frame_.setBounds(target.bounds());
    frame_.clear();
    if (repaintAll_)
        frame_.addAll();
    for (const Rect& r : pending_)
        frame_.add(r);
    pending_.clear();
    repaintAll_ = false;
    // Whatever was drawn straight onto the picture (paint) is covered again.
    frame_.add(target.takeChanged());
    surveyWidgets(frame_, true);
    frame_.forgetSurfaceChanges();

    for (const Rect& r : frame_) {
        target.clip = r;
        for (Widget* widget : widgets)
            if (!Intersect(widget->drawnBounds, r).empty())
                widget->Draw(target);
        repainted_.setBounds(target.bounds());
        repainted_.add(r);
    }
    target.clip = target.bounds();
    target.takeChanged();
    if (repaintCheck)
        checkRepaint(target, false);
}

// Called before a repaint and after it. Before, the kept picture takes over
// what was drawn straight onto the target (all of it when the screen starts
// afresh); after, it gets a full repaint, and the two must be the same.
void Screen::checkRepaint(const Surface& target, bool before)
{
    const size_t bytes = sizeof(Pixel565) * static_cast<size_t>(target.width) * static_cast<size_t>(target.height);
    if (before) {
        if (repaintAll_ || !reference_ || reference_->width != target.width || reference_->height != target.height) {
            reference_ = CreateSurface(target.width, target.height);
            if (reference_)
                std::memcpy(reference_->pixels.get(), target.pixels.get(), bytes);
            return;
        }
        const Rect drawn = Intersect(target.changed, target.bounds());
        for (int32_t y = drawn.top; y < drawn.bottom; ++y)
            std::memcpy(reference_->row(y) + drawn.left, target.row(y) + drawn.left,
                        sizeof(Pixel565) * static_cast<size_t>(drawn.width()));
        return;
    }
    if (!reference_)
        return;
    ++checkedFrames;
    drawWidgets(*reference_);
    reference_->takeChanged();
    if (std::memcmp(reference_->pixels.get(), target.pixels.get(), bytes) == 0)
        return;
    for (int32_t y = 0; y < target.height; ++y)
        for (int32_t x = 0; x < target.width; ++x)
            if (reference_->row(y)[x] != target.row(y)[x]) {
                char message[160];
                std::snprintf(message, sizeof message,
                              "repaint check: frame %llu (tick %d): pixel (%d, %d) is %04x, a full repaint gives %04x",
                              static_cast<unsigned long long>(checkedFrames), static_cast<int>(GetTickCount()), x, y,
                              target.row(y)[x], reference_->row(y)[x]);
                if (!repaintDifference) {
                    std::fprintf(stderr, "%s\n", message);
                    std::abort();
                }
                repaintDifference(message);
                damageAll();
                return;
            }
}

void Screen::present()
{
    Display* display = theApp ? CurrentDisplay(*theApp) : nullptr;
    if (display)
        display->Present(repainted_.begin(), repainted_.count());
    repainted_.clear();
}

bool Screen::inputDue() const
{
    if (!waiting_ || waitOptions_.acceptInput)
        return eventQueue.count() > 0;
    // Input that the wait does not take stays queued for later, and only a
    // tap or a key that ends the wait is work now.
    for (const EventRecord& event : eventQueue)
        if ((waitOptions_.stopOnTap && event.type == EventRecord::Down) ||
            (waitOptions_.stopOnKey && event.type == EventRecord::Key))
            return true;
    return false;
}

int32_t Screen::nextFrameIn(int32_t now)
{
    if (repaintAll_ || !pending_.empty() || inputDue())
        return 0;
    if (waiting_) {
        // A modal wait presents before it repaints: whatever changed since
        // its last repaint is still to be drawn, and a key's answer ends it.
        if (finished || (keyAnswers && keyAnswers->given != -1))
            return 0;
        DamageList peek(frame_.bounds());
        if (frame_.bounds().empty() || surveyWidgets(peek, false))
            return 0;
    }
    int32_t next = kNoTimer;
    const auto sooner = [&next](int32_t ms) {
        if (ms >= 0 && (next == kNoTimer || ms < next))
            next = ms;
    };
    for (const TimedEffect* effect : effects) {
        if (effect->finished || effect->startTime == -1)
            continue;
        // Stepped once the tick count is strictly past the start.
        const int32_t untilStart = TickDiff(effect->startTime, now);
        sooner(untilStart < 0 ? 0 : untilStart + 1);
    }
    if (waiting_)
        sooner(std::max(TickDiff(waitEnd_, now), 0));
    sooner(paintTimer(now));
    return next;
}

// Pumps messages, steps effects and redraws the widgets over the last picture
// until the time is up, a tap arrives (when asked) or the screen finishes.
// Each turn presents, and Present is paced, so the wait does not spin a core.
void Screen::modalWait(int32_t duration, WaitOptions options)
{
    stepEffects();
    if (options.acceptInput)
        dispatchEvents();
    if (finished)
        return;
    const bool outerBlocked = inputBlocked;
    inputBlocked = !options.acceptInput;
    const int32_t endTime = TickAdd(GetTickCount(), duration);
    const bool outerWaiting = waiting_;
    const int32_t outerEnd = waitEnd_;
    const WaitOptions outerOptions = waitOptions_;
    waiting_ = true;
    waitEnd_ = outerWaiting && TickDiff(outerEnd, endTime) < 0 ? outerEnd : endTime;
    waitOptions_ = options;
    while (TickDiff(GetTickCount(), endTime) < 0) {
        if (finished)
            break;
        PumpMessages();
        stepEffects();
        Display* display = theApp ? CurrentDisplay(*theApp) : nullptr;
        if (display) {
            present();
            if (Surface* backBuffer = display->BackBuffer())
                repaint(*backBuffer);
        } else {
            // No display to pace the loop (the game has ended): still let time pass.
            SleepMs(16);
        }
        if (options.stopOnTap && hasQueuedTap())
            break;
        if (options.stopOnKey && hasQueuedKey())
            break;
        if (keyAnswers && keyAnswers->given != -1)
            break;
    }
    if (inputBlocked && hasQueuedTap())
        dropStylusEvents();
    inputBlocked = outerBlocked;
    waiting_ = outerWaiting;
    waitEnd_ = outerEnd;
    waitOptions_ = outerOptions;
}

bool Screen::hasQueuedTap()
{
    for (const EventRecord& event : eventQueue)
        if (event.type == EventRecord::Down)
            return true;
    return false;
}

bool Screen::hasEvents() { return eventQueue.count() > 0; }

namespace {

bool isStylusRecord(int32_t type)
{
    return type == EventRecord::Down || type == EventRecord::Up || type == EventRecord::Move ||
           type == EventRecord::Hover;
}

StylusSample mouseSample(int32_t x, int32_t y)
{
    StylusSample sample;
    sample.x = x;
    sample.y = y;
    sample.time = GetTickCount();
    return sample;
}

} // namespace

EventRecord Screen::popEvent()
{
    if (eventQueue.count() == 0)
        return EventRecord(EventRecord::None, 0, 0, GetTickCount());
    const EventRecord event = eventQueue[0];
    eventQueue.removeFirst();
    if (isStylusRecord(event.type) && !samples_.empty()) {
        (event.type == EventRecord::Hover ? hoverSample_ : currentSample_) = samples_.front();
        samples_.pop_front();
    }
    return event;
}

void Screen::queueStylusDown(const StylusSample& sample)
{
    eventQueue.append(EventRecord(EventRecord::Down, sample.x, sample.y, GetTickCount()));
    samples_.push_back(sample);
}

void Screen::queueStylusUp(const StylusSample& sample)
{
    eventQueue.append(EventRecord(EventRecord::Up, sample.x, sample.y, GetTickCount()));
    samples_.push_back(sample);
}

void Screen::queueStylusMove(const StylusSample& sample)
{
    const int32_t count = eventQueue.count();
    if (count > 0 && eventQueue[count - 1].type == EventRecord::Move) {
        eventQueue.dropNewest();
        samples_.pop_back();
    }
    eventQueue.append(EventRecord(EventRecord::Move, sample.x, sample.y, GetTickCount()));
    samples_.push_back(sample);
}

void Screen::queueStylusHover(const StylusSample& sample)
{
    const int32_t count = eventQueue.count();
    if (count > 0 && eventQueue[count - 1].type == EventRecord::Hover) {
        eventQueue.dropNewest();
        samples_.pop_back();
    }
    eventQueue.append(EventRecord(EventRecord::Hover, sample.x, sample.y, GetTickCount()));
    samples_.push_back(sample);
}

void Screen::queueStylusDown(int32_t x, int32_t y) { queueStylusDown(mouseSample(x, y)); }

void Screen::queueStylusUp(int32_t x, int32_t y) { queueStylusUp(mouseSample(x, y)); }

void Screen::queueStylusMove(int32_t x, int32_t y) { queueStylusMove(mouseSample(x, y)); }

void Screen::queueStylusCancel() { eventQueue.append(EventRecord(EventRecord::Cancel, 0, 0, GetTickCount())); }

void Screen::queueFingerTap(int32_t fingers, int32_t x, int32_t y)
{
    if (fingers > 1)
        eventQueue.append(EventRecord(EventRecord::FingerTap + fingers, x, y, GetTickCount()));
}

void Screen::dropStylusEvents()
{
    int32_t kept = 0;
    for (int32_t i = 0; i < eventQueue.count(); ++i)
        if (eventQueue[i].type == EventRecord::Key)
            eventQueue[kept++] = eventQueue[i];
    while (eventQueue.count() > kept)
        eventQueue.dropNewest();
    samples_.clear();
}

void Screen::queueKey(QueuedKey::Kind kind, const KeyPress& key)
{
    const int32_t serial = nextKeySerial_++;
    keyQueue_.append(QueuedKey{kind, key, serial, inputScope_});
    eventQueue.append(EventRecord(EventRecord::Key, serial, 0, GetTickCount()));
}

void Screen::queueKeyDown(const KeyPress& key) { queueKey(QueuedKey::Kind::KeyDown, key); }

void Screen::queueKeyUp(const KeyPress& key) { queueKey(QueuedKey::Kind::KeyUp, key); }

void Screen::queueButtonDown(int32_t code) { queueKey(QueuedKey::Kind::ButtonDown, KeyPress{code, 0, 0}); }

void Screen::queueButtonUp(int32_t code) { queueKey(QueuedKey::Kind::ButtonUp, KeyPress{code, 0, 0}); }

void Screen::takeKey(const EventRecord& record, bool handle)
{
    // Keys are taken in their order; any older one left behind (its record
    // cleared from the queue) goes with it.
    int32_t found = -1;
    for (int32_t i = 0; i < keyQueue_.count() && found == -1; ++i)
        if (keyQueue_[i].serial == record.x)
            found = i;
    if (found == -1)
        return;
    const QueuedKey queued = keyQueue_[found];
    for (int32_t i = 0; i <= found; ++i)
        keyQueue_.removeFirst();
    if (!handle || finished || queued.scope != inputScope_)
        return;
    switch (queued.kind) {
    case QueuedKey::Kind::KeyDown:
        if (!answerByKey(queued.key))
            keyDown(queued.key);
        break;
    case QueuedKey::Kind::KeyUp: keyUp(queued.key); break;
    case QueuedKey::Kind::ButtonDown: buttonDown(queued.key.code); break;
    case QueuedKey::Kind::ButtonUp: buttonUp(queued.key.code); break;
    }
}

void Screen::keyDown(const KeyPress& key)
{
    if (key.isHardwareButton())
        buttonDown(key.code);
}

bool Screen::answerByKey(const KeyPress& key)
{
    if (!keyAnswers)
        return false;
    if (keyAnswers->given != -1 || (key.modifiers & (KeyPress::Ctrl | KeyPress::Alt)))
        return true;
    if (key.code == KeyPress::Escape)
        keyAnswers->given = keyAnswers->escape;
    else if (key.code == KeyPress::Return)
        keyAnswers->given = keyAnswers->enter;
    return true;
}

void Screen::keyUp(const KeyPress& key)
{
    if (key.isHardwareButton())
        buttonUp(key.code);
}
