#pragma once

// A rub of something on paper (the pencil's lead, the eraser's rubber):
// white noise through a band-pass whose centre rises with the speed, at a
// level that follows the stroke, dipped now and then by the paper's grain.
//
//   noise -> state-variable band-pass (centre: tone.lowHz .. tone.highHz by
//   the brightness, lowered by the pen's depth) -> one-pole low-pass ->
//   grain dips -> level
//
// The level glides towards its target (a few milliseconds up, a short
// release down), so a stroke never starts or ends with a step: no click.
// The grain dips come at the rate the stamps were laid: each one pulls the
// level down by a random part of the grain's depth and lets it back within
// three milliseconds, so a rough paper crackles and a smooth one hisses.

#include <cstdint>

#include "sound/noise_source.h"

class RubVoice {
public:
    // What makes the lead and the rubber sound apart.
    struct Tone {
        float lowHz = 900.0f;   // the centre of a slow stroke
        float highHz = 3800.0f; // the centre of the brightest
        float depthDrop = 0.4f; // how much lower the thickest pen's centre is
        float damping = 1.1f;   // 1 / Q of the band-pass
        // The one-pole low-pass after it, as a multiple of the centre: low
        // for a dull rub, which keeps the band-pass's skirt out.
        float smoothing = 4.0f;
        float gain = 0.1f; // the RMS of a full-level rub
        float grainDepth = 0.8f;
        float attackMs = 6.0f;
        float releaseMs = 45.0f;
    };

    // The stroke as it moves, each 0 .. 1 but the rate.
    struct Motion {
        float level = 0.0f;
        float brightness = 0.0f;
        float grain = 0.0f;
        float grainRate = 100.0f; // grain dips per second
        float depth = 0.0f;       // the pen's size: thicker is deeper
    };

    RubVoice() = default;
    explicit RubVoice(const Tone& tone) : tone_(tone) { }

    // Adds frames samples of the rub to out; held false lets the level go
    // down to silence. False when the voice was silent all along.
    bool render(float* out, int32_t frames, int32_t rate, NoiseSource& noise, const Motion& motion, bool held);
    bool silent() const { return level_ == 0.0f; }

private:
    Tone tone_;
    float level_ = 0.0f;
    // The band-pass's state.
    float low_ = 0.0f;
    float band_ = 0.0f;
    float smooth_ = 0.0f;
    // The grain's dip and the samples until the next one.
    float dip_ = 0.0f;
    int32_t untilGrain_ = 0;
};
