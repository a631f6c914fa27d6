#include "sound/rub_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The one-pole glide's share per sample that reaches 63% in ms.
float GlideCoefficient(float ms, int32_t rate) { return 1.0f - std::exp(-1000.0f / (ms * static_cast<float>(rate))); }

// Released below this level (about -60 dBFS), the rub fades out in a
// straight line over kFadeMs to exact silence, which the glide alone would
// take long to reach.
constexpr float kFadeLevel = 1e-3f;
constexpr float kFadeMs = 5.0f;

} // namespace

bool RubVoice::render(float* out, int32_t frames, int32_t rate, NoiseSource& noise, const Motion& motion, bool held)
{
    const float target = held ? std::clamp(motion.level, 0.0f, 1.0f) * tone_.gain : 0.0f;
    if (level_ == 0.0f && target == 0.0f)
        return false;

    // The band-pass (Chamberlin's state-variable filter) is set once a
    // block. Its band output, scaled by the damping, has a peak gain of 1
    // and passes pi * f * damping / rate of white noise's power; the scale
    // by the root of that keeps the rub's RMS at its level whatever the
    // centre, and the 3 turns uniform noise's variance of 1/3 into 1.
    const float fs = static_cast<float>(rate);
    const float depth = std::clamp(motion.depth, 0.0f, 1.0f);
    const float bright = std::clamp(motion.brightness, 0.0f, 1.0f);
    const float centre = std::min(
        (tone_.lowHz + (tone_.highHz - tone_.lowHz) * bright) * (1.0f - tone_.depthDrop * depth), 0.2f * fs);
    const float g = 2.0f * std::sin(std::numbers::pi_v<float> * centre / fs);
    const float damping = tone_.damping;
    const float norm = damping * std::sqrt(3.0f * fs / (std::numbers::pi_v<float> * centre * damping));
    const float attack = GlideCoefficient(tone_.attackMs, rate);
    const float release = GlideCoefficient(tone_.releaseMs, rate);
    const float dipBack = GlideCoefficient(3.0f, rate);
    const float smoothing = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> *
                                            std::min(centre * tone_.smoothing, 0.45f * fs) / fs);
    const float fadeStep = kFadeLevel * 1000.0f / (kFadeMs * fs);
    const float grain = std::clamp(motion.grain, 0.0f, 1.0f) * tone_.grainDepth;
    const int32_t grainPeriod = std::max<int32_t>(
        1, static_cast<int32_t>(fs / std::clamp(motion.grainRate, 20.0f, 2000.0f)));

    float level = level_, low = low_, band = band_, smooth = smooth_, dip = dip_;
    int32_t untilGrain = untilGrain_;
    for (int32_t i = 0; i < frames; ++i) {
        if (target > level)
            level += (target - level) * attack;
        else if (target == 0.0f && level < kFadeLevel)
            level = std::max(0.0f, level - fadeStep);
        else
            level += (target - level) * release;
        if (--untilGrain <= 0) {
            untilGrain = grainPeriod;
            dip = std::max(dip, grain * noise.unit());
        }
        dip -= dip * dipBack;
        low += g * band;
        const float high = noise.next() - low - damping * band;
        band += g * high;
        smooth += (band - smooth) * smoothing;
        out[i] += smooth * norm * level * (1.0f - dip);
    }
    // A rub that has faded out rests its filter, so the next stroke starts
    // from the same quiet state.
    if (level == 0.0f)
        low = band = smooth = dip = 0.0f;
    level_ = level;
    low_ = low;
    band_ = band;
    smooth_ = smooth;
    dip_ = dip;
    untilGrain_ = untilGrain;
    return true;
}
