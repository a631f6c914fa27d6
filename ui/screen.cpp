// Screen: widget and effect lists, the stylus queue with its bounce filter
// and move coalescing, drawing, and the modal wait.
//
// Sections: construction; widgets and effects (with the operations that
// make a widget and add it); drawing and effect sweep; event dispatch; modal
// wait; queue.

#include "ui/screen.h"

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

Screen::Screen(int32_t id_) : id(id_) { }

Screen::~Screen()
{
    // One at a time, so a widget whose destructor removes other widgets
    // never sees the list half released.
    while (widgets.count() > 0) {
        Widget* widget = widgets[0];
        widgets.removeFirst();
        widget->release();
    }
    while (effects.count() > 0) {
        TimedEffect* effect = effects[0];
        effect->finish();
        effects.removeFirst();
        effect->release();
    }
}

void Screen::addWidget(Widget* widget)
{
    int32_t index = 0;
    while (index < widgets.count() && widgets[index]->layer < widget->layer)
        ++index;
    widgets.insertAt(index, widget);
    widget->addRef();
}

void Screen::removeWidget(Widget* widget)
{
    if (widgets.removeValue(widget))
        widget->release();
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
    if (widget && widget->image)
        SetColorKeyFromPixel(*widget->image, x, y);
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
        if (widget->visible && widget->tappable && widget->Tap(x, y))
            return widget;
    }
    return nullptr;
}

void Screen::draw(Surface& target)
{
    if (finished)
        return;
    paint(target);
    stepEffects();
    dispatchEvents();
    drawWidgets(target);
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
        case EventRecord::Cancel: stylusCancel(); break;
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
    while (TickDiff(GetTickCount(), endTime) < 0) {
        if (finished)
            break;
        PumpMessages();
        stepEffects();
        Display* display = theApp ? CurrentDisplay(*theApp) : nullptr;
        if (display) {
            display->Present();
            if (Surface* backBuffer = display->BackBuffer())
                drawWidgets(*backBuffer);
        } else {
            // No display to pace the loop (the game has ended): still let time pass.
            SleepMs(16);
        }
        if (options.stopOnTap && hasQueuedTap())
            break;
        if (keyAnswers && keyAnswers->given != -1)
            break;
    }
    if (inputBlocked && hasQueuedTap())
        eventQueue.clear();
    inputBlocked = outerBlocked;
}

bool Screen::hasQueuedTap()
{
    for (const EventRecord& event : eventQueue)
        if (event.type == EventRecord::Down)
            return true;
    return false;
}

bool Screen::hasEvents() { return eventQueue.count() > 0; }

EventRecord Screen::popEvent()
{
    if (eventQueue.count() == 0)
        return EventRecord(EventRecord::None, 0, 0, GetTickCount());
    const EventRecord event = eventQueue[0];
    eventQueue.removeFirst();
    return event;
}

void Screen::queueStylusDown(int32_t x, int32_t y)
{
    eventQueue.append(EventRecord(EventRecord::Down, x, y, GetTickCount()));
}

void Screen::queueStylusUp(int32_t x, int32_t y)
{
    eventQueue.append(EventRecord(EventRecord::Up, x, y, GetTickCount()));
}

void Screen::queueStylusMove(int32_t x, int32_t y)
{
    const int32_t count = eventQueue.count();
    if (count > 0 && eventQueue[count - 1].type == EventRecord::Move)
        eventQueue.dropNewest();
    eventQueue.append(EventRecord(EventRecord::Move, x, y, GetTickCount()));
}

void Screen::queueStylusCancel() { eventQueue.append(EventRecord(EventRecord::Cancel, 0, 0, GetTickCount())); }

void Screen::queueFingerTap(int32_t fingers, int32_t x, int32_t y)
{
    if (fingers > 1)
        eventQueue.append(EventRecord(EventRecord::FingerTap + fingers, x, y, GetTickCount()));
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
