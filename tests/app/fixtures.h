#pragma once

// Small fixtures for the shell's tests: a widget that records what is done to
// it, a screen that logs its handler calls, and a headless App session.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "ui/app.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/widget.h"

// One shared log; fixtures append short words to it in the order things happen.
inline std::vector<std::string>& eventLog()
{
    static std::vector<std::string> log;
    return log;
}

inline void logEvent(std::string text) { eventLog().push_back(std::move(text)); }

// A rectangle that is hit where it covers and logs draws, taps and its end.
class ProbeWidget : public Widget {
public:
    ProbeWidget(std::string name_, int32_t layer_, Rect bounds_ = {0, 0, 240, 320}, bool visible_ = true,
                bool tappable_ = true)
        : Widget(bounds_.left, bounds_.top, layer_, visible_, tappable_), name(std::move(name_)), bounds(bounds_)
    { }
    ~ProbeWidget() override { logEvent("destroyed " + name); }

    void Draw(Surface&) override { logEvent("draw " + name); }
    bool Tap(int32_t px, int32_t py) override
    {
        logEvent("tap " + name);
        if (onTap)
            onTap();
        return bounds.contains(px, py);
    }
    void GetBounds(Rect& out) const override { out = bounds; }

    std::string name;
    Rect bounds;
    std::function<void()> onTap;
};

// Logs every handler, with coordinates for the stylus ones.
class ProbeScreen : public Screen {
public:
    explicit ProbeScreen(int32_t id_ = 0) : Screen(id_) { }
    ~ProbeScreen() override { logEvent("~screen " + std::to_string(id)); }

    void load() override { logEvent("load " + std::to_string(id)); }
    void unload() override { logEvent("unload " + std::to_string(id)); }
    void activate() override { logEvent("activate " + std::to_string(id)); }
    void deactivate() override { logEvent("deactivate " + std::to_string(id)); }
    void uncovered() override { logEvent("uncovered " + std::to_string(id)); }
    void paint(Surface&) override
    {
        logEvent("paint");
        if (onPaint)
            onPaint();
    }
    void stylusDown(int32_t x, int32_t y) override { logEvent(at("down", x, y)); }
    void stylusUp(int32_t x, int32_t y) override { logEvent(at("up", x, y)); }
    void stylusMove(int32_t x, int32_t y) override { logEvent(at("move", x, y)); }
    void widgetTapped(Widget* widget, int32_t, int32_t) override
    {
        logEvent("tapped " + static_cast<ProbeWidget*>(widget)->name);
    }
    void buttonDown(int32_t key) override
    {
        logEvent("button down " + std::to_string(key));
        if (onButton)
            onButton(key);
    }
    void buttonUp(int32_t key) override { logEvent("button up " + std::to_string(key)); }
    // The hardware buttons are logged as buttons by the base's answer.
    void keyDown(const KeyPress& key) override
    {
        if (!key.isHardwareButton())
            logEvent(keyText("key down", key));
        Screen::keyDown(key);
    }
    void keyUp(const KeyPress& key) override
    {
        if (!key.isHardwareButton())
            logEvent(keyText("key up", key));
        Screen::keyUp(key);
    }
    void stylusCancel() override { logEvent("cancel"); }
    void fingerTap(int32_t fingers, int32_t x, int32_t y) override
    {
        logEvent(at(("fingers " + std::to_string(fingers)).c_str(), x, y));
    }
    void effectFinished(TimedEffect*) override { logEvent("effect finished"); }
    void closeRequested() override
    {
        logEvent("close requested");
        Screen::closeRequested();
    }
    void terminateRequested() override
    {
        logEvent("terminate requested");
        Screen::terminateRequested();
    }

    static std::string at(const char* what, int32_t x, int32_t y)
    {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    // "key down 90 mods 3 text 0": the code, modifiers and text in decimal.
    static std::string keyText(const char* what, const KeyPress& key)
    {
        return std::string(what) + " " + std::to_string(key.code) + " mods " + std::to_string(key.modifiers) +
               " text " + std::to_string(static_cast<uint32_t>(key.text));
    }

    std::function<void()> onPaint;
    std::function<void(int32_t)> onButton;
};

// Every test starts from a fresh virtual clock, an empty log and no screens,
// with an App running on the headless display.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        // No repaint check here: these tests count every paint and draw in
        // order, and the check draws each widget once more.
        eventLog().clear();
        startupPending = true;
        theApp = &app;
        ASSERT_TRUE(HeadlessStart(app));
    }
    void TearDown() override
    {
        HeadlessStop(app);
        // Tears down whatever a test registered (heap screens) and the stack.
        destroyAllScreens();
        theApp = nullptr;
    }

    // Registers a heap screen; destroyAllScreens deletes it.
    ProbeScreen* makeScreen(int32_t id)
    {
        auto* screen = new ProbeScreen(id);
        registerScreen(screen);
        return screen;
    }

    // The log from the first entry that starts with prefix on.
    std::vector<std::string> logFrom(const std::string& prefix) const
    {
        const auto& log = eventLog();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0)
                return {log.begin() + static_cast<std::ptrdiff_t>(i), log.end()};
        return {};
    }

    App app;
};
