#pragma once

// A whole session of the main screen on the headless backend. Every session
// runs with its own home, data and config folders in a temporary folder; the
// settings store of the tests reads and writes no file but lives as long as
// the test process, so a test sets the stored state it needs in theSettings()
// itself, and a Restart sees what the previous run stored, as the next start
// would.

#include <cstdlib>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "document/settings_store.h"
#include "drawing/main_screen.h"
#include "platform/headless.h"
#include "platform/instance_lock.h"
#include "tests/support/repaint_check.h"
#include "tests/support/temp_folder.h"
#include "ui/app.h"
#include "ui/screen_manager.h"
#include "ui/widget.h"

constexpr int32_t kStartUp = 1600; // start-up picture, toolbar slide and a little more

// Failed expectations name the dialog kind rather than show its bytes.
inline void PrintTo(DialogKind kind, std::ostream* out)
{
    static const char* const names[] = {"None",        "PencilColour", "PageColour",    "Paper",      "SavePicture",
                                        "ConfirmExit", "SetPassword",  "EnterPassword", "PencilSets", "OpenPicture"};
    const auto index = static_cast<size_t>(kind);
    *out << (index < std::size(names) ? names[index] : "?");
}

class HeadlessSession : public ::testing::Test {
protected:
    // A tap is followed by tapRunMs of running, enough for what the tap
    // starts to settle.
    explicit HeadlessSession(int32_t tapRunMs) : tapRunMs_(tapRunMs) { }

    // The program's own screen 0, registered at start-up, is replaced by a
    // fresh one in every test.
    static void SetUpTestSuite() { destroyAllScreens(); }

    void SetUp() override
    {
        root = MakeTempFolder("qc-session");
        ASSERT_FALSE(root.empty());
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        FirstRunSettings();
        HeadlessReset();
        CheckEveryFrame(true);
    }

    // The settings of a first run: the defaults, plain paper, no lock stored,
    // the sound on.
    static void FirstRunSettings()
    {
        SettingsStore& store = theSettings();
        store.resetToDefaults();
        store.paper = 0;
        store.passwordActive = 0;
        store.password[0] = 0;
        store.sound = 1;
    }

    void TearDown() override
    {
        if (app) {
            HeadlessStop(*app);
            destroyAllScreens();
            theApp = nullptr;
            app.reset();
        }
        InstanceLock::release();
        RemoveFolder(root);
        CheckEveryFrame(false);
    }

    // Called by Start just before the backend starts, after HeadlessReset
    // has forgotten any pump hook.
    virtual void BeforeStart() { }

    // A new screen 0 and App, run until the toolbar has slid in.
    void Start()
    {
        screen = new MainScreen();
        registerScreen(screen);
        startupPending = true;
        app = std::make_unique<App>();
        theApp = app.get();
        BeforeStart();
        ASSERT_TRUE(HeadlessStart(*app));
        Run(kStartUp);
    }

    // Ends the run as the program's end does (deactivate stores the state)
    // and starts the next one; with firstRun, from the settings of a first
    // run instead of those the last run left.
    void Restart(bool firstRun = false)
    {
        HeadlessStop(*app);
        destroyAllScreens();
        app.reset();
        theApp = nullptr;
        InstanceLock::release();
        if (firstRun)
            FirstRunSettings();
        HeadlessReset();
        Start();
    }

    bool Run(int32_t ms) { return HeadlessRunFor(*app, ms); }
    bool Running() const { return HeadlessRunning(*app); }

    void Tap(int32_t x, int32_t y)
    {
        HeadlessQueueTap(x, y, HeadlessTime() + 1);
        Run(tapRunMs_);
    }

    // Taps the centre of a widget.
    void Tap(const Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const Rect r = widget->GetBounds();
        Tap(r.left + r.width() / 2, r.top + r.height() / 2);
    }

    void Key(int32_t key)
    {
        HeadlessQueueKey(key, HeadlessTime() + 1);
        Run(60);
    }

    std::string PagePath(int32_t n) const
    {
        return root + "/data/Orvanta/Quillcase/Quillcase_240x320_" + std::to_string(n) + ".bmp";
    }

    std::string root;
    std::unique_ptr<App> app;
    MainScreen* screen = nullptr;

private:
    int32_t tapRunMs_;
};
