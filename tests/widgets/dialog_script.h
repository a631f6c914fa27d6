#pragma once

// Answers modal dialogs from the message pump: each step runs once, at the
// first pump at or after its time (milliseconds after the script was made),
// and may tap a point, tap the dialog button with a given id, finish the
// screen or look at what is on screen.

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/widget.h"

class DialogScript {
public:
    DialogScript() : start_(HeadlessTime())
    {
        HeadlessSetPumpHook([this](int32_t now) { pump(now); });
    }
    ~DialogScript() { HeadlessSetPumpHook(nullptr); }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void at(int32_t ms, std::function<void(int32_t now)> action) { steps_.push_back(Step{ms, std::move(action)}); }

    void tapAt(int32_t ms, int32_t x, int32_t y)
    {
        at(ms, [x, y](int32_t now) { HeadlessQueueTap(x, y, now); });
    }

    // The centre of the topmost visible widget with that id on layer 11000 or above.
    void tapButton(int32_t ms, int32_t id)
    {
        at(ms, [id](int32_t now) {
            Widget* button = findButton(id);
            if (!button) {
                ADD_FAILURE() << "no dialog button with id " << id << " on screen";
                return;
            }
            const Rect b = button->GetBounds();
            HeadlessQueueTap(b.left + b.width() / 2, b.top + b.height() / 2, now);
        });
    }

    void finishScreen(int32_t ms)
    {
        at(ms, [](int32_t) { currentScreen()->finished = true; });
    }

    bool done() const
    {
        for (const Step& step : steps_)
            if (!step.ran)
                return false;
        return true;
    }

    static Widget* findButton(int32_t id)
    {
        Screen* screen = currentScreen();
        for (int32_t i = screen->widgets.count() - 1; i >= 0; --i) {
            Widget* w = screen->widgets[i];
            if (w->layer >= 11000 && w->visible && w->id == id)
                return w;
        }
        return nullptr;
    }

private:
    struct Step {
        int32_t ms;
        std::function<void(int32_t)> action;
        bool ran = false;
    };

    void pump(int32_t now)
    {
        for (Step& step : steps_) {
            if (!step.ran && now - start_ >= step.ms) {
                step.ran = true;
                step.action(now);
            }
        }
    }

    int32_t start_;
    std::vector<Step> steps_;
};
