#include "sound/short_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float SecondsOf(ShortSoundKind kind)
{
    switch (kind) {
    case ShortSoundKind::Click: return 0.03f;
    case ShortSoundKind::PageTurn: return 0.22f;
    case ShortSoundKind::Cleared: return 0.6f;
    case ShortSoundKind::Saved: return 0.75f;
    }
    return 0.0f;
}

// A linear taper over the last milliseconds, so that a decay that has not
// reached zero yet does not stop with a step.
float EndTaper(float t, float seconds, float taper) { return std::clamp((seconds - t) / taper, 0.0f, 1.0f); }

// One chime note from its start: up in 4 ms, then an exponential decay, with
// a soft octave over it.
float ChimeNote(float t, float hz)
{
    if (t <= 0.0f)
        return 0.0f;
    const float attack = std::min(1.0f, t / 0.004f);
    const float decay = std::exp(-t / 0.2f);
    return attack * decay * (std::sin(2.0f * kPi * hz * t) + 0.15f * std::sin(4.0f * kPi * hz * t));
}

} // namespace

void ShortSound::start(ShortSoundKind kind)
{
    kind_ = kind;
    active_ = true;
    position_ = 0;
    low_ = band_ = 0.0f;
}

int32_t ShortSound::lengthOf(ShortSoundKind kind, int32_t rate)
{
    return static_cast<int32_t>(SecondsOf(kind) * static_cast<float>(rate));
}

void ShortSound::render(float* out, int32_t frames, int32_t rate, NoiseSource& noise)
{
    if (!active_)
        return;
    const int32_t length = lengthOf(kind_, rate);
    const float seconds = SecondsOf(kind_);
    const float fs = static_cast<float>(rate);
    // The noisy sounds' band-pass centre is set per sample from the sweep.
    for (int32_t i = 0; i < frames && position_ < length; ++i, ++position_) {
        const float t = static_cast<float>(position_) / fs;
        float centre = 0.0f;
        float env = 0.0f;
        float tone = 0.0f;
        switch (kind_) {
        case ShortSoundKind::Click:
            centre = 3000.0f;
            env = 0.22f * std::min(1.0f, t / 0.001f) * std::exp(-t / 0.006f) * EndTaper(t, seconds, 0.005f);
            tone = 0.5f * std::sin(2.0f * kPi * 1600.0f * t);
            break;
        case ShortSoundKind::PageTurn: {
            const float s = std::sin(kPi * t / seconds);
            centre = 700.0f + 2300.0f * (t / seconds);
            env = 0.2f * s * s;
            break;
        }
        case ShortSoundKind::Cleared: {
            const float s = std::sin(kPi * t / seconds);
            centre = 3000.0f - 2500.0f * (t / seconds);
            env = 0.2f * s * s;
            break;
        }
        case ShortSoundKind::Saved:
            out[i] += 0.16f * (ChimeNote(t, 784.0f) + ChimeNote(t - 0.12f, 1175.0f)) * EndTaper(t, seconds, 0.05f);
            continue;
        }
        // The band-pass as in RubVoice, its output brought to about unit
        // RMS for noise of the centre's band.
        const float g = 2.0f * std::sin(kPi * centre / fs);
        constexpr float kDamping = 1.0f;
        low_ += g * band_;
        const float high = noise.next() - low_ - kDamping * band_;
        band_ += g * high;
        const float norm = std::sqrt(3.0f * fs / (kPi * centre * kDamping));
        out[i] += env * (band_ * kDamping * norm * 0.5f + tone);
    }
    if (position_ >= length)
        active_ = false;
}
