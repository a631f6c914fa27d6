// The sound's render path, measured:
//   PencilSecond   one second of a fast pencil stroke at 48 kHz, in the
//                  device's blocks of 256 samples, a stroke report every
//                  16 ms frame as the UI thread gives them (goal: under 1 ms)
//   SilentSecond   one second with nothing to hear: what an open device
//                  costs before it closes

#include <vector>

#include <benchmark/benchmark.h>

#include "sound/sound_mixer.h"

namespace {

constexpr int32_t kBlock = 256;

void RenderSecond(benchmark::State& state, bool stroking)
{
    SoundMixer mixer(1);
    SoundMixer::Stroke report;
    report.pixelsPerSecond = 600.0f;
    report.stampsPerSecond = 600.0f;
    report.grainChange = 0.03f;
    std::vector<float> block(kBlock);
    for (auto _ : state) {
        for (int32_t at = 0; at < SoundMixer::kDefaultRate; at += kBlock) {
            if (stroking && at % 768 == 0)
                mixer.stroke(report);
            mixer.render(block.data(), kBlock);
        }
        benchmark::DoNotOptimize(block.data());
    }
}

void PencilSecond(benchmark::State& state) { RenderSecond(state, true); }
void SilentSecond(benchmark::State& state) { RenderSecond(state, false); }

} // namespace

BENCHMARK(PencilSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(SilentSecond)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
