#include "sound/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// A stroke this fast (display pixels a second: the display's width in
// 0.4 s) is at full level and brightness; slower ones are quieter by the
// root of the speed, so a slow stroke is still heard.
constexpr float kFastPixelsPerSecond = 600.0f;

// A soft limit close to tanh below |u| = 3 and 1 beyond: it leaves a gentle
// mix all but untouched and never goes past the ceiling.
inline float SoftLimit(float x)
{
    const float u = x / SoundMixer::kCeiling;
    if (u >= 3.0f)
        return SoundMixer::kCeiling;
    if (u <= -3.0f)
        return -SoundMixer::kCeiling;
    const float u2 = u * u;
    return SoundMixer::kCeiling * u * (27.0f + u2) / (27.0f + 9.0f * u2);
}

} // namespace

SoundMixer::SoundMixer(uint32_t seed) : noise_(seed), pencil_(pencilTone()), eraser_(eraserTone()) { }

const RubVoice::Tone& SoundMixer::pencilTone()
{
    static const RubVoice::Tone tone{.lowHz = 900.0f,
                                     .highHz = 3800.0f,
                                     .depthDrop = 0.4f,
                                     .damping = 1.1f,
                                     .smoothing = 4.0f,
                                     .gain = 0.1f,
                                     .grainDepth = 0.85f,
                                     .attackMs = 6.0f,
                                     .releaseMs = 30.0f};
    return tone;
}

// Duller (a low, wide band), softer and with hardly any grain.
const RubVoice::Tone& SoundMixer::eraserTone()
{
    static const RubVoice::Tone tone{.lowHz = 300.0f,
                                     .highHz = 1100.0f,
                                     .depthDrop = 0.0f,
                                     .damping = 1.6f,
                                     .smoothing = 1.0f,
                                     .gain = 0.05f,
                                     .grainDepth = 0.2f,
                                     .attackMs = 10.0f,
                                     .releaseMs = 40.0f};
    return tone;
}

RubVoice::Motion SoundMixer::motionOf(const Stroke& report)
{
    const float speed = std::clamp(report.pixelsPerSecond / kFastPixelsPerSecond, 0.0f, 1.0f);
    const float pressure = std::clamp(report.pressure, 0.0f, 1.0f);
    RubVoice::Motion motion;
    motion.level = std::sqrt(speed) * (0.5f + 0.5f * pressure);
    motion.brightness = speed;
    // A paper whose weight changes much from stamp to stamp is rough: the
    // program's papers change it by 0 (plain) to about 0.07 (the coarse
    // stripes) a stamp, heard as dips of 5% to 75% of the grain's depth.
    motion.grain = report.eraser ? 0.2f : std::clamp(0.05f + 10.0f * report.grainChange, 0.0f, 1.0f);
    // A dip for every fourth stamp, at most 150 a second: closer dips would
    // merge into a steady lower level and be heard as no grain at all.
    motion.grainRate = std::clamp(report.stampsPerSecond / 4.0f, 20.0f, 150.0f);
    motion.depth = static_cast<float>(std::clamp(report.penSize, 0, 3)) / 3.0f;
    return motion;
}

void SoundMixer::stroke(const Stroke& report)
{
    if (muted())
        return;
    const RubVoice::Motion motion = motionOf(report);
    level_.store(motion.level, std::memory_order_relaxed);
    brightness_.store(motion.brightness, std::memory_order_relaxed);
    grain_.store(motion.grain, std::memory_order_relaxed);
    grainRate_.store(motion.grainRate, std::memory_order_relaxed);
    depth_.store(motion.depth, std::memory_order_relaxed);
    erasing_.store(report.eraser, std::memory_order_relaxed);
    // The generation is released after the numbers, so the renderer that
    // sees it sees them too.
    generation_.fetch_add(1, std::memory_order_release);
    if (motion.level > 0.0f)
        wake_.store(true, std::memory_order_release);
}

void SoundMixer::strokeEnded()
{
    level_.store(0.0f, std::memory_order_relaxed);
    generation_.fetch_add(1, std::memory_order_release);
}

void SoundMixer::play(ShortSoundKind kind)
{
    if (muted())
        return;
    pending_.fetch_or(1u << static_cast<uint32_t>(kind), std::memory_order_release);
    wake_.store(true, std::memory_order_release);
}

void SoundMixer::render(float* out, int32_t frames)
{
    std::fill(out, out + std::max(frames, 0), 0.0f);
    if (frames <= 0)
        return;

    // The short sounds asked for since the last block, each in a free slot
    // or over the one that has played longest.
    const uint32_t pending = pending_.exchange(0, std::memory_order_acquire);
    for (int32_t k = 0; k < kShortSoundKinds; ++k) {
        if (!(pending & (1u << k)))
            continue;
        ShortSound* slot = std::find_if(shorts_, shorts_ + kShortSlots,
                                        [](const ShortSound& s) { return !s.active(); });
        (slot == shorts_ + kShortSlots ? shorts_[0] : *slot).start(static_cast<ShortSoundKind>(k));
    }

    const uint32_t generation = generation_.load(std::memory_order_acquire);
    if (generation != seenGeneration_) {
        seenGeneration_ = generation;
        holdLeft_ = rate_ * kHoldMs / 1000;
    }
    RubVoice::Motion motion;
    motion.level = level_.load(std::memory_order_relaxed);
    motion.brightness = brightness_.load(std::memory_order_relaxed);
    motion.grain = grain_.load(std::memory_order_relaxed);
    motion.grainRate = grainRate_.load(std::memory_order_relaxed);
    motion.depth = depth_.load(std::memory_order_relaxed);
    const bool erasing = erasing_.load(std::memory_order_relaxed);
    const bool muted = muted_.load(std::memory_order_relaxed);

    // The hold ends within the block: the rest of it is released. Blocks are
    // short, so the rub is held to the block that holds its end.
    const bool held = holdLeft_ > 0 && !muted;
    holdLeft_ = std::max(0, holdLeft_ - frames);

    bool sounded = pencil_.render(out, frames, rate_, noise_, motion, held && !erasing);
    sounded = eraser_.render(out, frames, rate_, noise_, motion, held && erasing) || sounded;
    for (ShortSound& s : shorts_) {
        if (s.active()) {
            s.render(out, frames, rate_, noise_);
            sounded = true;
        }
    }
    if (muted) {
        std::fill(out, out + frames, 0.0f);
        for (ShortSound& s : shorts_)
            s = ShortSound();
    }
    if (sounded && !muted) {
        for (int32_t i = 0; i < frames; ++i)
            out[i] = SoftLimit(out[i]);
        silent_.store(0, std::memory_order_relaxed);
    } else {
        silent_.store(silent_.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
    }
}
