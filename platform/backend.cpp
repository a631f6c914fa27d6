// The services and loop calls every backend shares, over the one backend
// linked into the program (TheBackend), with the shared answers of its
// optional entries.

#include "platform/backend.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/game.h"
#include "platform/system.h"
#include "sound/sound_mixer.h"

int64_t Backend::wallClockSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void Backend::setFullscreen(bool fullscreen)
{
    if (display())
        fullscreen_ = fullscreen;
}

void Backend::setSoundOutput(SoundMixer* mixer)
{
    sound_ = mixer;
    if (sound_)
        sound_->setMuted(soundOff_);
}

void Backend::setSoundOff(bool off)
{
    soundOff_ = off;
    if (sound_)
        sound_->setMuted(off);
}

void Backend::registerAtExit(void (*function)()) { std::atexit(function); }

static_assert(kMaxShortcutKeys == 16, "the backend keeps kMaxShortcutKeys shortcuts");

void Backend::setShortcutKeys(std::span<const KeyPress> keys)
{
    shortcutCount_ = std::min(keys.size(), shortcutKeys_.size());
    std::copy_n(keys.begin(), shortcutCount_, shortcutKeys_.begin());
}

bool Backend::isShortcutKey(const KeyPress& key) const
{
    return std::any_of(shortcutKeys_.begin(), shortcutKeys_.begin() + static_cast<std::ptrdiff_t>(shortcutCount_),
                       [&](const KeyPress& k) { return key.is(k.code, k.modifiers); });
}

void Backend::beginRun(Game& game)
{
    game_ = &game;
    input_ = std::make_unique<InputCore>(game);
}

void Backend::endRun()
{
    game_ = nullptr;
    input_.reset();
}

// System services.

int32_t GetTickCount() { return TheBackend().tickCount(); }

void SleepMs(int32_t milliseconds) { TheBackend().sleep(milliseconds); }

int64_t WallClockSeconds() { return TheBackend().wallClockSeconds(); }

void PumpMessages() { TheBackend().pumpMessages(); }

bool InputCanCome() { return TheBackend().inputCanCome(); }

void SetStartFullscreen(bool fullscreen) { TheBackend().setStartFullscreen(fullscreen); }

bool IsFullscreen() { return TheBackend().isFullscreen(); }

void SetFullscreen(bool fullscreen) { TheBackend().setFullscreen(fullscreen); }

void RegisterAtExit(void (*function)()) { TheBackend().registerAtExit(function); }

void SetShortcutKeys(std::span<const KeyPress> keys) { TheBackend().setShortcutKeys(keys); }

bool IsShortcutKey(const KeyPress& key) { return TheBackend().isShortcutKey(key); }

void SetSoundOutput(SoundMixer* mixer) { TheBackend().setSoundOutput(mixer); }

void SetSoundOff(bool off) { TheBackend().setSoundOff(off); }

bool SoundOff() { return TheBackend().soundOff(); }

void FatalError(const char* text)
{
    std::fprintf(stderr, "Fatal Error: %s\n", text);
    std::fflush(stderr);
    TheBackend().showFatalError(text);
    std::exit(255);
}

// The kit contract.

void RunLoop(Game& game) { TheBackend().runLoop(game); }

void EndGame(Game& game)
{
    Backend& backend = TheBackend();
    if (backend.game() != &game || !backend.display())
        return;
    game.OnEnd();
    backend.releaseDisplay();
}

Display* CurrentDisplay(Game& game)
{
    Backend& backend = TheBackend();
    return backend.game() == &game ? backend.display() : nullptr;
}
