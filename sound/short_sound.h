#pragma once

// The short sounds of the program, each made afresh when it plays:
//
//   Click     a soft tick: 30 ms of noise at 3 kHz with a 1.6 kHz tone
//             under it, up in a millisecond, decaying within 6 ms
//   PageTurn  a swish: 220 ms of noise whose band sweeps from 700 Hz to
//             3 kHz, in a sine-squared envelope
//   Cleared   a longer swish: 600 ms sweeping down from 3 kHz to 500 Hz
//   Saved     a gentle chime: two bell-like notes (784 Hz, then 1175 Hz
//             120 ms later), each decaying over a fifth of a second
//
// Every envelope starts and ends at zero, so no sound clicks at its edges
// (the click's tick is its shape, not a step).

#include <cstdint>

#include "sound/noise_source.h"

enum class ShortSoundKind : uint8_t { Click, PageTurn, Cleared, Saved };

constexpr int32_t kShortSoundKinds = 4;

class ShortSound {
public:
    void start(ShortSoundKind kind);
    bool active() const { return active_; }
    // Adds the next frames samples to out; the sound ends by itself.
    void render(float* out, int32_t frames, int32_t rate, NoiseSource& noise);
    // The sound's length in samples at rate.
    static int32_t lengthOf(ShortSoundKind kind, int32_t rate);

private:
    ShortSoundKind kind_ = ShortSoundKind::Click;
    bool active_ = false;
    int32_t position_ = 0;
    // The band-pass of the noisy sounds.
    float low_ = 0.0f;
    float band_ = 0.0f;
};
