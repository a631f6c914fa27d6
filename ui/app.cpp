#include "ui/app.h"

#include "platform/system.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"

App* theApp = nullptr;
bool startupPending = true;

App::App()
{
    config.title = "Quillcase";
    config.orientation = 0;
}

bool App::OnInit() { return true; }

void App::OnEnd() { }

// Start-up push, load, activate, finish check, then paint, effects, queued
// input and widgets of the current screen, and the present.
void App::OnFrame()
{
    if (startupPending) {
        if (!pushScreen(0)) {
            destroyAllScreens();
            EndGame(*this);
        }
        startupPending = false;
    }
    Screen* screen = currentScreen();
    if (!screen)
        return;
    if (!screen->loaded) {
        screen->load();
        screen->loaded = true;
    }
    if (!screen->active) {
        lastDrawn_ = nullptr;
        screen->finished = false;
        screen->activate();
        screen->active = true;
    }
    if (screen->finished) {
        popScreen();
        if (currentScreen())
            return;
        theApp = nullptr;
        EndGame(*this);
        destroyAllScreens();
        return;
    }
    Display* display = CurrentDisplay(*this);
    if (!display)
        return;
    Surface* backBuffer = display->BackBuffer();
    if (!backBuffer)
        return;
    // Another screen than the last frame's draws all of its picture anew.
    if (screen != lastDrawn_) {
        screen->damageAll();
        lastDrawn_ = screen;
    }
    screen->draw(*backBuffer);
    screen->present();
}

int32_t App::NextFrameIn()
{
    Screen* screen = currentScreen();
    if (startupPending || !screen || screen->finished)
        return 0;
    // A modal wait (the title picture's, while the screen loads; press
    // feedback; a message box) is its own loop: the screen knows its work.
    if (screen->inModalWait())
        return screen->nextFrameIn(GetTickCount());
    if (!screen->loaded || !screen->active || screen != lastDrawn_)
        return 0;
    return screen->nextFrameIn(GetTickCount());
}

void App::OnButtonDown(int32_t key) { forwardButtonDown(key); }

void App::OnButtonUp(int32_t key) { forwardButtonUp(key); }

void App::OnKeyDown(const KeyPress& key) { forwardKeyDown(key); }

void App::OnKeyUp(const KeyPress& key) { forwardKeyUp(key); }

void App::OnStylusCancel() { forwardStylusCancel(); }

void App::OnFingerTap(int32_t fingers, int32_t x, int32_t y) { forwardFingerTap(fingers, x, y); }

void App::OnStylusDown(const StylusSample& sample) { forwardStylusDown(sample); }

void App::OnStylusMove(const StylusSample& sample) { forwardStylusMove(sample); }

void App::OnStylusUp(const StylusSample& sample) { forwardStylusUp(sample); }

void App::OnStylusHover(const StylusSample& sample) { forwardStylusHover(sample); }

void App::OnCloseRequest()
{
    if (Screen* screen = currentScreen())
        screen->closeRequested();
    else
        EndGame(*this);
}

void App::OnTerminateRequest()
{
    if (Screen* screen = currentScreen())
        screen->terminateRequested();
    else
        EndGame(*this);
}

void App::OnSuspend() { forwardSuspend(); }

int RunApplication()
{
    App app;
    theApp = &app;
    RunLoop(app);
    theApp = nullptr;
    return 0;
}
