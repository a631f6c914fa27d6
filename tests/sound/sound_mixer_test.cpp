// The mixer rendered offline from scripted strokes, as the output would pull
// it: the level follows the speed, the paper's grain and the tool, within
// the gentle bounds; the same script gives the same samples; a resting
// pencil, a fresh mixer and a muted one are silent; nothing starts or stops
// with a step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/sound_mixer.h"
#include "tests/support/sound_measures.h"

namespace {

constexpr int32_t kRate = SoundMixer::kDefaultRate;
// The output's block and the UI's frame.
constexpr int32_t kBlock = 256;
constexpr int32_t kFrameSamples = kRate * 16 / 1000;

// A stroke as the UI reports it: one report per 16 ms frame for frames
// frames, then the stroke's end, then quiet for tailMs.
struct Script {
    SoundMixer::Stroke report;
    int32_t frames = 30;
    int32_t tailMs = 400;
};

// The samples of the script, rendered in blocks of kBlock while the reports
// come at their frames. strokeSamples (if given) receives how many samples
// the stroke lasted.
std::vector<float> Play(const Script& script, uint32_t seed = 7, int32_t* strokeSamples = nullptr)
{
    SoundMixer mixer(seed);
    std::vector<float> out;
    const int32_t strokeEnd = script.frames * kFrameSamples;
    const int32_t total = strokeEnd + kRate * script.tailMs / 1000;
    int32_t nextFrame = 0;
    float block[kBlock];
    for (int32_t at = 0; at < total; at += kBlock) {
        while (nextFrame < script.frames && nextFrame * kFrameSamples <= at) {
            mixer.stroke(script.report);
            ++nextFrame;
        }
        if (nextFrame == script.frames && at >= strokeEnd) {
            mixer.strokeEnded();
            nextFrame = script.frames + 1;
        }
        mixer.render(block, kBlock);
        out.insert(out.end(), block, block + kBlock);
    }
    if (strokeSamples)
        *strokeSamples = strokeEnd;
    return out;
}

float Dbfs(float rms) { return 20.0f * std::log10(std::max(rms, 1e-9f)); }

SoundMixer::Stroke PencilAt(float pixelsPerSecond)
{
    SoundMixer::Stroke r;
    r.pixelsPerSecond = pixelsPerSecond;
    r.pressure = 0.5f;
    r.grain = 0.3f;
    r.grainChange = 0.03f;
    r.stampsPerSecond = pixelsPerSecond;
    r.penSize = 1;
    return r;
}

// The steady part of a stroke: from 50 ms in to its end.
float StrokeRms(const std::vector<float>& s, int32_t strokeSamples)
{
    return SoundRms(s, kRate / 20, static_cast<size_t>(strokeSamples));
}

} // namespace

TEST(SoundMixerTest, APencilIsLouderTheFasterItMovesWithinTheGentleBounds)
{
    // A table of speeds, display pixels a second: crawling, slow, brisk and
    // fast (the display's width in 0.4 s).
    const float speeds[] = {20.0f, 80.0f, 250.0f, 600.0f};
    float last = 0.0f;
    for (float speed : speeds) {
        int32_t strokeSamples = 0;
        const std::vector<float> s = Play({PencilAt(speed)}, 7, &strokeSamples);
        const float rms = StrokeRms(s, strokeSamples);
        EXPECT_GT(rms, last * 1.05f) << "speed " << speed;
        EXPECT_LT(SoundPeak(s), 0.9f) << "speed " << speed;
        EXPECT_LT(Dbfs(rms), -18.0f) << "speed " << speed;
        last = std::max(last, rms);
        if (speed == 600.0f) {
            EXPECT_NEAR(Dbfs(rms), -24.0f, 3.0f);
        }
    }
}

TEST(SoundMixerTest, NoToolOrPaperGoesPastTheBounds)
{
    // The loudest reports there are: full pressure, every pen size, the
    // roughest paper, the eraser, at a speed beyond fast.
    for (int32_t pen = 0; pen < 4; ++pen) {
        for (bool eraser : {false, true}) {
            SoundMixer::Stroke r = PencilAt(5000.0f);
            r.pressure = 1.0f;
            r.penSize = pen;
            r.grain = 1.0f;
            r.grainChange = 1.0f;
            r.eraser = eraser;
            int32_t strokeSamples = 0;
            const std::vector<float> s = Play({r}, 3, &strokeSamples);
            EXPECT_LT(SoundPeak(s), 0.9f) << "pen " << pen << " eraser " << eraser;
            EXPECT_LT(Dbfs(StrokeRms(s, strokeSamples)), -18.0f) << "pen " << pen << " eraser " << eraser;
        }
    }
}

TEST(SoundMixerTest, TheSameScriptGivesTheSameSamples)
{
    Script script{PencilAt(400.0f)};
    const std::vector<float> first = Play(script, 11);
    const std::vector<float> second = Play(script, 11);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
    // Another seed is another noise, at the same level.
    const std::vector<float> other = Play(script, 12);
    EXPECT_FALSE(std::equal(first.begin(), first.end(), other.begin()));
}

TEST(SoundMixerTest, APencilThatRestsIsSilent)
{
    // The stroke goes on with no movement: reports of no speed.
    int32_t strokeSamples = 0;
    const std::vector<float> resting = Play({PencilAt(0.0f)}, 7, &strokeSamples);
    EXPECT_EQ(SoundPeak(resting), 0.0f);

    // Moving, then no more reports while the stylus stays down (no strokeEnded
    // either): the hold and the release let it fall silent within 300 ms.
    SoundMixer mixer(5);
    float block[kFrameSamples];
    for (int32_t i = 0; i < 10; ++i) {
        mixer.stroke(PencilAt(400.0f));
        mixer.render(block, kFrameSamples);
    }
    for (int32_t at = 0; at < kRate * 3 / 10; at += kBlock)
        mixer.render(block, kBlock);
    for (int32_t at = 0; at < kRate / 10; at += kBlock) {
        mixer.render(block, kBlock);
        EXPECT_EQ(SoundPeak(std::vector<float>(block, block + kBlock)), 0.0f);
    }
    EXPECT_GT(mixer.silentFrames(), kRate / 20);
}

TEST(SoundMixerTest, AStrokeStartsAndEndsWithoutAStep)
{
    for (bool eraser : {false, true}) {
        SoundMixer::Stroke r = PencilAt(3000.0f);
        r.eraser = eraser;
        int32_t strokeSamples = 0;
        const std::vector<float> s = Play({r, 20, 500}, 9, &strokeSamples);
        const float steady = StrokeRms(s, strokeSamples);
        ASSERT_GT(steady, 0.0f);
        // The first samples are a small part of the stroke's level.
        EXPECT_LT(std::fabs(s[0]), 0.05f * steady) << "eraser " << eraser;
        EXPECT_LT(SoundRms(s, 0, kRate / 2000), 0.2f * steady) << "eraser " << eraser;
        // The last sample that sounds, and the step from it to silence.
        const auto last = std::find_if(s.rbegin(), s.rend(), [](float v) { return v != 0.0f; });
        ASSERT_NE(last, s.rend());
        EXPECT_LT(std::fabs(*last), 0.001f) << "eraser " << eraser;
        // Silent well before the end of the tail: the release is short.
        EXPECT_LT(static_cast<size_t>(s.rend() - last), static_cast<size_t>(strokeSamples + kRate * 4 / 10));
    }
}

TEST(SoundMixerTest, TheEraserIsSofterAndDullerThanThePencil)
{
    SoundMixer::Stroke pencil = PencilAt(500.0f);
    SoundMixer::Stroke eraser = pencil;
    eraser.eraser = true;
    int32_t n = 0;
    const std::vector<float> p = Play({pencil}, 7, &n);
    const std::vector<float> e = Play({eraser}, 7, &n);
    EXPECT_LT(StrokeRms(e, n), 0.7f * StrokeRms(p, n));
    EXPECT_LT(SoundCrossingRate(e, kRate / 20, n, kRate), 0.6f * SoundCrossingRate(p, kRate / 20, n, kRate));
}

TEST(SoundMixerTest, RoughPaperSoundsRougherAndAThickPencilDeeper)
{
    SoundMixer::Stroke smooth = PencilAt(400.0f);
    // Plain paper and the coarse stripes, as the engine weighs them.
    smooth.grainChange = 0.0f;
    smooth.grain = 0.37f;
    SoundMixer::Stroke rough = smooth;
    rough.grainChange = 0.065f;
    rough.grain = 0.24f;
    int32_t n = 0;
    const std::vector<float> s = Play({smooth}, 7, &n);
    const std::vector<float> r = Play({rough}, 7, &n);
    EXPECT_GT(SoundRoughness(r, kRate / 20, n, kRate), 1.3f * SoundRoughness(s, kRate / 20, n, kRate));

    SoundMixer::Stroke thin = PencilAt(400.0f);
    thin.penSize = 0;
    SoundMixer::Stroke thick = thin;
    thick.penSize = 3;
    const std::vector<float> a = Play({thin}, 7, &n);
    const std::vector<float> b = Play({thick}, 7, &n);
    EXPECT_LT(SoundCrossingRate(b, kRate / 20, n, kRate), 0.85f * SoundCrossingRate(a, kRate / 20, n, kRate));
}

TEST(SoundMixerTest, EveryShortSoundIsGentleAndEndsQuietly)
{
    for (ShortSoundKind kind :
         {ShortSoundKind::Click, ShortSoundKind::PageTurn, ShortSoundKind::Cleared, ShortSoundKind::Saved}) {
        SoundMixer mixer(1);
        mixer.play(kind);
        EXPECT_TRUE(mixer.takeWake());
        const int32_t length = ShortSound::lengthOf(kind, kRate);
        std::vector<float> s(static_cast<size_t>(length + kRate / 10));
        for (size_t at = 0; at < s.size(); at += kBlock)
            mixer.render(s.data() + at, static_cast<int32_t>(std::min<size_t>(kBlock, s.size() - at)));
        const int32_t k = static_cast<int32_t>(kind);
        EXPECT_LT(SoundPeak(s), 0.9f) << "kind " << k;
        EXPECT_GT(SoundPeak(s), 0.02f) << "kind " << k;
        EXPECT_LT(std::fabs(s[0]), 0.01f) << "kind " << k;
        EXPECT_LT(std::fabs(s[static_cast<size_t>(length - 1)]), 0.01f) << "kind " << k;
        EXPECT_EQ(SoundPeak(std::vector<float>(s.begin() + length, s.end())), 0.0f) << "kind " << k;
    }
}

TEST(SoundMixerTest, NothingIsHeardUnlessAskedAndNothingWhenMuted)
{
    // A fresh mixer: silence, and no wish to open the output.
    SoundMixer fresh(1);
    EXPECT_FALSE(fresh.takeWake());
    std::vector<float> s(kRate / 10, 1.0f);
    fresh.render(s.data(), static_cast<int32_t>(s.size()));
    EXPECT_EQ(SoundPeak(s), 0.0f);
    EXPECT_EQ(fresh.silentFrames(), kRate / 10);

    // Muted: neither a stroke nor a short sound wakes it or sounds.
    SoundMixer muted(1);
    muted.setMuted(true);
    muted.stroke(PencilAt(600.0f));
    muted.play(ShortSoundKind::Saved);
    EXPECT_FALSE(muted.takeWake());
    muted.render(s.data(), static_cast<int32_t>(s.size()));
    EXPECT_EQ(SoundPeak(s), 0.0f);

    // A wake is taken once.
    SoundMixer woken(1);
    woken.stroke(PencilAt(600.0f));
    EXPECT_TRUE(woken.takeWake());
    EXPECT_FALSE(woken.takeWake());
}
