#pragma once

#include "platform/game.h"

class Screen;

// The application object: the kit calls it for every frame and input event
// and it hands everything to the screen manager. It holds no state of its own.
class App : public Game {
public:
    // Title "Quillcase", orientation 0.
    App();

    bool OnInit() override;
    void OnEnd() override;
    void OnFrame() override;
    void OnButtonDown(int32_t key) override;
    void OnButtonUp(int32_t key) override;
    void OnKeyDown(const KeyPress& key) override;
    void OnKeyUp(const KeyPress& key) override;
    void OnStylusCancel() override;
    void OnFingerTap(int32_t fingers, int32_t x, int32_t y) override;
    // Queued on the current screen with everything the sample says.
    void OnStylusDown(const StylusSample& sample) override;
    void OnStylusMove(const StylusSample& sample) override;
    void OnStylusUp(const StylusSample& sample) override;
    void OnStylusHover(const StylusSample& sample) override;
    // Both go to the current screen, which decides how to finish; without
    // one the game ends at once.
    void OnCloseRequest() override;
    void OnTerminateRequest() override;
    // The window lost the focus or was minimised; the current screen is told.
    void OnSuspend() override;
    int32_t NextFrameIn() override;

private:
    // The screen the last frame drew; a different one repaints everything.
    const Screen* lastDrawn_ = nullptr;
};

// The application object while the loop runs; cleared when the last screen
// has been popped.
extern App* theApp;
// The first frame pushes screen 0 and clears this.
extern bool startupPending;

// The entry point's work: constructs the App, runs the kit's loop and
// returns 0 when it ends.
int RunApplication();
