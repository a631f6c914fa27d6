#pragma once

// Fixtures for the widget tests: a screen that paints a plain page and
// records taps, a headless App session with that screen current, a font of
// known glyph widths built from a strip made here, and small pixel helpers.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "raster/font.h"
#include "raster/raster.h"
#include "tests/widgets/fake_font.h"
#include "ui/app.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/text_entry.h"
#include "ui/widget.h"

class PageScreen : public Screen {
public:
    PageScreen() : Screen(0) { }

    void load() override { }
    void unload() override { }
    void activate() override { }
    void deactivate() override { }
    void paint(Surface& target) override
    {
        DrawContext(target).FillRect(Rect{0, 0, target.width, target.height}, ToRgb565(pageColour));
    }
    // As the main screen does while a keyboard dialog is open, every tapped
    // widget goes to the keyboard first.
    void widgetTapped(Widget* widget, int32_t, int32_t) override
    {
        tappedIds.push_back(widget->id);
        if (keyboard)
            keyboard->handleKeyTap(widget);
    }

    RgbColor pageColour = 0xFFFFFF;
    std::vector<int32_t> tappedIds;
    OnScreenKeyboard* keyboard = nullptr;
};

// A fresh virtual clock and display, and a PageScreen as the current screen.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        // No repaint check here: the page is painted by paint(), not by a
        // widget, and a modal wait repaints without painting, so a
        // translucent widget blends onto its own last picture and a full
        // repaint of this screen is not defined. The program's screens have
        // the canvas as their bottom widget and run with the check on.
        startupPending = false;
        theApp = &app;
        ASSERT_TRUE(HeadlessStart(app));
        screen = new PageScreen();
        registerScreen(screen);
        ASSERT_TRUE(pushScreen(0));
        focusedEntryField = nullptr;
    }
    void TearDown() override
    {
        HeadlessSetPumpHook(nullptr);
        HeadlessStop(app);
        destroyAllScreens();
        theApp = nullptr;
    }

    // Calls probe at every message pump, with the tick.
    void onPump(std::function<void(int32_t)> probe) { HeadlessSetPumpHook(std::move(probe)); }

    App app;
    PageScreen* screen = nullptr;
};

inline SurfacePtr filledSurface(int32_t w, int32_t h, Pixel565 colour)
{
    SurfacePtr s = CreateSurface(w, h);
    DrawContext(*s).FillRect(Rect{0, 0, w, h}, colour);
    return s;
}

inline Pixel565 pixelAt(const Surface& s, int32_t x, int32_t y) { return s.row(y)[x]; }
