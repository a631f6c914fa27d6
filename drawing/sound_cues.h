#pragma once

// What the main screen is heard saying: the stroke session's motion becomes
// the pencil's or the eraser's rub, and the screen's events (a tap on a
// button, a page turned, a picture saved, a page cleared) become the short
// sounds. The cues own the mixer and hand it to the backend's output for as
// long as they live; they are made with the screen, so nothing plays before
// the first stroke or tap.

#include <cstdint>

#include "document/stroke_motion.h"
#include "sound/sound_mixer.h"

class StrokeSession;

class SoundCues {
public:
    // Listens to the session's strokes from now on.
    explicit SoundCues(StrokeSession& strokes);
    ~SoundCues();
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    void tapped() { mixer_.play(ShortSoundKind::Click); }
    void pageTurned() { mixer_.play(ShortSoundKind::PageTurn); }
    void pictureSaved() { mixer_.play(ShortSoundKind::Saved); }
    void pageCleared() { mixer_.play(ShortSoundKind::Cleared); }

    // How the mixer hears a stroke's motion.
    static SoundMixer::Stroke strokeOf(const StrokeMotion& motion);

    SoundMixer& mixer() { return mixer_; }

private:
    void moved(const StrokeMotion& motion);

    StrokeSession& strokes_;
    SoundMixer mixer_;
};
