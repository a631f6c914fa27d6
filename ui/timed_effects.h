#pragma once

#include <cstdint>

#include "foundation/ref_counted.h"

class Widget;

// Changes a widget over time. startTime -1 means not started; a screen steps
// an effect only once the tick count is strictly past its start and sweeps it
// out when it reports itself finished.
class TimedEffect : public RefCounted {
public:
    ~TimedEffect() override = default;

    virtual void startNow();
    virtual void startAt(int32_t tick);
    virtual void finish() = 0;
    virtual void step(int32_t now) = 0;
    virtual void applyStart();

    int32_t startTime = -1;
    bool finished = false;
};

// Slides a widget in a straight line; holds one reference on it.
class MoveEffect : public TimedEffect {
public:
    MoveEffect(Widget* widget, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t duration);
    ~MoveEffect() override;

    void finish() override;
    void step(int32_t now) override;

    Widget* widget;
    int32_t duration;
    int32_t fromX, fromY, toX, toY;
};

// Shows a widget for a while and then hides it; holds one reference on it.
// Finishing early hides it at once.
class HideLaterEffect : public TimedEffect {
public:
    HideLaterEffect(Widget* widget, int32_t duration);
    ~HideLaterEffect() override;

    void finish() override;
    void step(int32_t now) override;

    Widget* widget;
    int32_t duration;
};

// What a PulseEffect drives: one intensity 1..255.
class IntensityTarget {
public:
    virtual void SetIntensity(int32_t value) = 0;

protected:
    ~IntensityTarget() = default;
};

// A falling sawtooth 255 - ((now / 3) mod 255), locked to the tick count.
// Holds no reference: the target stops the effect before it goes away.
class PulseEffect : public TimedEffect {
public:
    explicit PulseEffect(IntensityTarget* target);

    void finish() override;
    void step(int32_t now) override;

    IntensityTarget* target;
};
