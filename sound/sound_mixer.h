#pragma once

// The program's sound: the pencil's and the eraser's rub, and the short
// sounds, mixed into one channel. Two threads share it without a lock:
//
//   the UI thread    says what is heard (stroke, strokeEnded, play, setMuted)
//                    and asks whether the output is wanted (takeWake,
//                    silentFrames);
//   the output       (the audio device's thread, or whoever pulls samples)
//                    renders, reading what the UI thread said from atomics.
//
// A stroke's parameters are a handful of atomic numbers with a generation
// count; a short sound is a bit in a mask the renderer takes whole. The
// render path allocates nothing and takes no lock. Everything comes from the
// mixer's own seeded noise, so the same calls in the same order give the
// same samples.
//
// A rub is held for kHoldMs after the stroke's last report and then
// released: a pencil that rests (no more moves, or moves of no length) goes
// quiet by itself.

#include <atomic>
#include <cstdint>

#include "sound/noise_source.h"
#include "sound/rub_voice.h"
#include "sound/short_sound.h"

class SoundMixer {
public:
    static constexpr int32_t kDefaultRate = 48000;
    static constexpr int32_t kHoldMs = 60;
    // No sample ever goes beyond this (the soft limit's ceiling).
    static constexpr float kCeiling = 0.88f;

    // One report of a stroke that moves.
    struct Stroke {
        bool eraser = false;
        // Display pixels per second since the last report.
        float pixelsPerSecond = 0.0f;
        // How hard: 0 .. 1.
        float pressure = 0.5f;
        // The paper under the stamps laid since the last report: the mean
        // weight the texture gave them and its mean change from one stamp to
        // the next, each 0 .. 1 (none for the eraser); only the change is
        // heard.
        float grain = 0.0f;
        float grainChange = 0.0f;
        float stampsPerSecond = 0.0f;
        int32_t penSize = 1; // 0 .. 3
    };

    explicit SoundMixer(uint32_t seed = 1);

    // The UI thread's side.
    void stroke(const Stroke& report);
    void strokeEnded();
    void play(ShortSoundKind kind);
    // Muted, nothing is heard and nothing wakes the output.
    void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    bool muted() const { return muted_.load(std::memory_order_relaxed); }
    // True once after something was asked to be heard since the last call:
    // the output opens its device for it.
    bool takeWake() { return wake_.exchange(false, std::memory_order_acq_rel); }
    // The samples rendered since the last one that was not silence.
    int64_t silentFrames() const { return silent_.load(std::memory_order_relaxed); }

    // The output opens: what it rendered before counts no more. Call it
    // only while nobody renders.
    void resetSilence() { silent_.store(0, std::memory_order_relaxed); }
    // The sample rate; change it only while nobody renders.
    void setRate(int32_t rate) { rate_ = rate > 0 ? rate : kDefaultRate; }
    int32_t rate() const { return rate_; }

    // The output's side: the next frames samples, mono, within kCeiling.
    void render(float* out, int32_t frames);

    // How a stroke's report is heard: its voice's motion.
    static RubVoice::Motion motionOf(const Stroke& report);
    static const RubVoice::Tone& pencilTone();
    static const RubVoice::Tone& eraserTone();

private:
    // Written by the UI thread, read by the renderer.
    std::atomic<float> level_{0.0f};
    std::atomic<float> brightness_{0.0f};
    std::atomic<float> grain_{0.0f};
    std::atomic<float> grainRate_{100.0f};
    std::atomic<float> depth_{0.0f};
    std::atomic<bool> erasing_{false};
    std::atomic<uint32_t> generation_{0};
    std::atomic<uint32_t> pending_{0};
    std::atomic<bool> muted_{false};
    std::atomic<bool> wake_{false};
    // Written by the renderer.
    std::atomic<int64_t> silent_{0};

    // The renderer's own.
    int32_t rate_ = kDefaultRate;
    NoiseSource noise_;
    RubVoice pencil_;
    RubVoice eraser_;
    static constexpr int32_t kShortSlots = 4;
    ShortSound shorts_[kShortSlots];
    uint32_t seenGeneration_ = 0;
    int32_t holdLeft_ = 0;
};
