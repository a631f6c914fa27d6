#include "ui/timed_effects.h"

#include "platform/system.h"
#include "ui/widget.h"

void TimedEffect::startNow() { startAt(GetTickCount()); }

void TimedEffect::startAt(int32_t tick)
{
    startTime = tick;
    finished = false;
}

void TimedEffect::applyStart() { step(startTime); }

MoveEffect::MoveEffect(Widget* widget_, int32_t fromX_, int32_t fromY_, int32_t toX_, int32_t toY_, int32_t duration_)
    : widget(widget_), duration(duration_), fromX(fromX_), fromY(fromY_), toX(toX_), toY(toY_)
{
    widget->addRef();
}

MoveEffect::~MoveEffect() { widget->release(); }

void MoveEffect::finish()
{
    finished = true;
    widget->SetPosition(toX, toY);
}

// Position = from + (to - from) * elapsed / duration, the product first and
// the quotient truncated towards zero, so elapsed = duration lands exactly on
// the end point.
void MoveEffect::step(int32_t now)
{
    const int32_t elapsed = TickDiff(now, startTime);
    // A duration of 0 or less has nothing to interpolate (and must not divide).
    if (elapsed > duration || duration <= 0) {
        finish();
        return;
    }
    const int64_t x = fromX + static_cast<int64_t>(toX - fromX) * elapsed / duration;
    const int64_t y = fromY + static_cast<int64_t>(toY - fromY) * elapsed / duration;
    widget->SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

HideLaterEffect::HideLaterEffect(Widget* widget_, int32_t duration_) : widget(widget_), duration(duration_)
{
    widget->addRef();
}

HideLaterEffect::~HideLaterEffect() { widget->release(); }

void HideLaterEffect::finish()
{
    finished = true;
    widget->Hide();
}

void HideLaterEffect::step(int32_t now)
{
    if (TickDiff(now, startTime) >= duration)
        finish();
}

PulseEffect::PulseEffect(IntensityTarget* target_) : target(target_) { }

void PulseEffect::finish() { finished = true; }

// 255 - ((now / 3) mod 255): falls by one every 3 ms from 255 to 1.
void PulseEffect::step(int32_t now) { target->SetIntensity(255 - (now / 3) % 255); }
