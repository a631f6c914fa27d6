// The window upload: a whole 240 x 320 picture widened to the 32-bit pixels
// of a window surface at each whole-number scale 1 to 5, next to memcpy of
// the same output bytes (the floor of any upload: every byte written once)
// and next to the general path that places one window pixel at a time.
// Then the scales between whole numbers that full screen takes (1.875 on an
// 800 x 600 screen, 3.375 on 1920 x 1080: blocks of 1 and 3 window pixels
// with blended rows and columns between). After the run a table gives each
// as a ratio to its memcpy.
//
// Benchmarks are named "upload/<scale>/<who>": who is ours, general or memcpy.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/window_upscale.h"

namespace {

constexpr int32_t kW = 240, kH = 320;

// Full screens the picture fills between whole-number scales.
struct Screen {
    const char* name;
    int32_t w, h;
};
constexpr Screen kScreens[] = {{"1.875", 800, 600}, {"3.375", 1920, 1080}};

struct FreeBytes {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<uint8_t[], FreeBytes>;

// A window surface's pixels on a 64-byte boundary, as SDL's are.
Bytes Aligned(size_t size) { return Bytes(static_cast<uint8_t*>(std::aligned_alloc(64, (size + 63) / 64 * 64))); }

const Surface& Picture()
{
    static const SurfacePtr picture = [] {
        SurfacePtr p = CreateSurface(kW, kH);
        std::mt19937 random(3);
        for (int32_t i = 0; i < kW * kH; ++i)
            p->pixels[i] = static_cast<Pixel565>(random());
        return p;
    }();
    return *picture;
}

void Upload(benchmark::State& state, int32_t scale, bool general)
{
    const int32_t w = kW * scale, h = kH * scale, pitch = w * 4;
    const size_t bytes = static_cast<size_t>(pitch) * h;
    const Bytes window = Aligned(bytes);
    const WindowUpscale upscale(16, 8, 0, 0xFF000000u);
    const Rect all{0, 0, kW, kH};
    for (auto _ : state) {
        if (general)
            upscale.drawGeneral(Picture(), all, window.get(), pitch, w, h, 0, 0, scale);
        else
            upscale.draw(Picture(), all, window.get(), pitch, w, h, 0, 0, scale);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The picture filling a screen of w x h, at its fitted placement.
void UploadFitted(benchmark::State& state, int32_t w, int32_t h, bool general)
{
    WindowPlacement p = WindowPlacement::fit(w, h, kW, kH);
    p.left = p.top = 0;
    const int32_t pitch = p.width() * 4;
    const size_t bytes = static_cast<size_t>(pitch) * p.height();
    const Bytes window = Aligned(bytes);
    const WindowUpscale upscale(16, 8, 0, 0xFF000000u);
    const Rect all{0, 0, kW, kH};
    for (auto _ : state) {
        if (general)
            upscale.drawFittedGeneral(Picture(), all, window.get(), pitch, p.width(), p.height(), p);
        else
            upscale.drawFitted(Picture(), all, window.get(), pitch, p.width(), p.height(), p);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void Memcpy(benchmark::State& state, size_t bytes)
{
    const Bytes from = Aligned(bytes), to = Aligned(bytes);
    std::memset(from.get(), 0x5A, bytes);
    for (auto _ : state) {
        std::memcpy(to.get(), from.get(), bytes);
        benchmark::DoNotOptimize(to.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The fastest time of every benchmark, for the table.
class Fastest : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                const double us = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                auto [it, added] = fastest.emplace(run.benchmark_name(), us);
                if (!added && us < it->second)
                    it->second = us;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> fastest;
};

} // namespace

int main(int argc, char** argv)
{
    for (int32_t scale = 1; scale <= 5; ++scale) {
        const std::string name = "upload/" + std::to_string(scale);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), Upload, scale, false)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/general").c_str(), Upload, scale, true)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/memcpy").c_str(), Memcpy,
                                     static_cast<size_t>(kW) * scale * kH * scale * 4)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Screen& screen : kScreens) {
        const std::string name = std::string("upload/") + screen.name;
        const WindowPlacement p = WindowPlacement::fit(screen.w, screen.h, kW, kH);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), UploadFitted, screen.w, screen.h, false)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/general").c_str(), UploadFitted, screen.w, screen.h, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/memcpy").c_str(), Memcpy,
                                     static_cast<size_t>(p.width()) * p.height() * 4)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    Fastest reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n| scale | output bytes | memcpy µs | ours µs | ours x memcpy (goal) | general x memcpy |\n");
    std::printf("|---|---|---|---|---|---|\n");
    const auto row = [&](const std::string& scale, int32_t bytes, const char* goal) {
        const std::string name = "upload/" + scale;
        const auto time = [&](const char* who) {
            const auto it = reporter.fastest.find(name + "/" + who);
            return it == reporter.fastest.end() ? 0.0 : it->second;
        };
        const double copy = time("memcpy"), ours = time("ours"), general = time("general");
        if (copy <= 0)
            return;
        std::printf("| %s | %d | %.1f | %.1f | %.2fx%s | %.2fx |\n", scale.c_str(), bytes, copy, ours, ours / copy,
                    goal, general / copy);
    };
    for (int32_t scale = 1; scale <= 5; ++scale)
        row(std::to_string(scale), kW * scale * kH * scale * 4, scale == 1 ? " (2x)" : scale == 3 ? " (1.2x)" : "");
    for (const Screen& screen : kScreens) {
        const WindowPlacement p = WindowPlacement::fit(screen.w, screen.h, kW, kH);
        row(screen.name, p.width() * p.height() * 4, " (1.5x)");
    }
    return 0;
}
