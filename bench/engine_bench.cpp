// The pencil engine and the main screen's frame, measured in one run beside
// memcpy of the 153,600 bytes of a 240 x 320 frame:
//   Stroke/penSize/N   the screen's pencil engine, drawSegment (0, 0) to
//                      (239, 319) on page 1: 319 stamps of pen size N
//                      (4 = the eraser) on plain paper and on grain
//   PenStroke/contact/N the same segment of pen size 1 by a pen: 0 pressing
//                      from 0.2 to 0.9 upright, 1 also leaning 60 degrees
//                      towards +y (the side of the lead), 2 lying flat
//   Frame/unchanged    one frame of the loaded main screen with the toolbar
//                      shown and nothing changed: paint, effects, the damage
//                      collected from every widget, the repaint of none and
//                      the present of nothing (goal: under 0.1x memcpy)
//   Frame/segment      a frame whose stroke went on by a 20-stamp segment:
//                      the stamps, the repaint of their rectangle and its
//                      present (goal: under 0.3x memcpy)
//   Frame/full         a frame that repaints and presents everything, as
//                      every frame did before frames repainted only damage
//   AutosaveHandOver   the UI thread's part of an autosave: the copy of page
//                      1 and its hand-over to a writer with its own thread,
//                      which encodes and writes the file meanwhile
//   RecordStrokeStep   the undo step of a stroke of pen size 1 from (20, 30)
//                      to (140, 110): its pixels compared with the shadow
//                      and kept (goal: under 20 us)
//   UndoClear          the undo of a whole-page clear of a drawn page: the
//                      old page decoded back (goal: under 0.5 ms)
//   Memcpy/153600      the yardstick
// QC_RASTER_KERNELS chooses the kernel set (bench/kernel_choice.h).
// The real screen is loaded on the headless backend first, so the stamps,
// masks and textures are the program's own images. The run has a home of its
// own, a temporary folder made at the start and removed at the end: the
// user's pages, settings and single-copy lock stay out of its reach, and a
// copy of the program running meanwhile does not stop the screen's load.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/kernel_choice.h"
#include "document/page_history.h"
#include "document/settings_store.h"
#include "drawing/main_screen.h"
#include "platform/background_image_writer.h"
#include "platform/headless.h"
#include "platform/instance_lock.h"
#include "ui/app.h"
#include "ui/screen_manager.h"

namespace {

MainScreen* LoadedScreen()
{
    static MainScreen* screen = [] {
        destroyAllScreens();
        auto* made = new MainScreen();
        registerScreen(made);
        startupPending = true;
        static App app;
        theApp = &app;
        HeadlessReset();
        HeadlessStart(app);
        HeadlessRunFor(app, 1600);
        return made;
    }();
    return screen;
}

constexpr int32_t kStrokeStamps = 319;

void Stroke(benchmark::State& state)
{
    MainScreen* screen = LoadedScreen();
    const int32_t size = static_cast<int32_t>(state.range(0));
    StrokeTool tool;
    tool.eraser = size == 4;
    tool.penSize = size == 4 ? 0 : size;
    tool.pressure = screen->tools().pressure;
    tool.colour = tool.eraser ? theSettings().canvasColours[0] : theSettings().pencilColours[0];
    tool.paper = static_cast<int32_t>(state.range(1));
    PencilEngine& engine = screen->strokes().engine();
    Surface& page = *screen->sketchbook().page(0);
    for (auto _ : state) {
        engine.drawSegment(page, tool, 0, 0, 239, 319);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kStrokeStamps);
    state.counters["ns_per_stamp"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStrokeStamps,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Stroke)
    ->ArgNames({"penSize", "paper"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 5}})
    ->Unit(benchmark::kMicrosecond);

void PenStroke(benchmark::State& state)
{
    MainScreen* screen = LoadedScreen();
    StrokeTool tool;
    tool.penSize = 1;
    tool.pressure = screen->tools().pressure;
    tool.colour = theSettings().pencilColours[0];
    const float tilts[] = {0.0f, 60.0f, 89.0f};
    const float tilt = tilts[state.range(0)];
    const PencilEngine::Contact from = PencilEngine::contactOf(0.2f, 0.0f, tilt);
    const PencilEngine::Contact to = PencilEngine::contactOf(0.9f, 0.0f, tilt);
    PencilEngine& engine = screen->strokes().engine();
    Surface& page = *screen->sketchbook().page(0);
    for (auto _ : state) {
        engine.drawSegment(page, tool, 0, 0, 239, 319, from, to);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kStrokeStamps);
    state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStrokeStamps,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PenStroke)->ArgNames({"contact"})->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

enum class FrameKind { Unchanged, Segment, Full };

void Frame(benchmark::State& state, FrameKind kind)
{
    MainScreen* screen = LoadedScreen();
    screen->SelectPencil(0);
    Surface* target = CurrentDisplay(*theApp)->BackBuffer();
    StrokeTool tool;
    tool.penSize = 2;
    tool.pressure = screen->tools().pressure;
    tool.colour = theSettings().pencilColours[0];
    screen->draw(*target);
    screen->present();
    for (auto _ : state) {
        if (kind == FrameKind::Segment)
            screen->strokes().engine().drawSegment(*screen->sketchbook().page(screen->sketchbook().current()), tool,
                                                   100, 100, 120, 110);
        else if (kind == FrameKind::Full)
            screen->damageAll();
        screen->draw(*target);
        screen->present();
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(Frame, unchanged, FrameKind::Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, segment, FrameKind::Segment)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, full, FrameKind::Full)->Unit(benchmark::kMicrosecond);

void AutosaveHandOver(benchmark::State& state)
{
    MainScreen* screen = LoadedScreen();
    std::string folder = "/tmp/qc-bench-XXXXXX";
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/page.bmp";
    {
        BackgroundImageWriter writer(BackgroundImageWriter::Mode::Worker);
        uint64_t version = 0;
        for (auto _ : state) {
            writer.submitCopy(0, ++version, *screen->sketchbook().page(0), path);
            benchmark::ClobberMemory();
        }
        writer.drain();
        state.counters["writes"] = static_cast<double>(writer.takeResults().size());
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(AutosaveHandOver)->Unit(benchmark::kMicrosecond);
// A page with a stroke of pen size 1 on it, and the same page before it.
struct StrokePair {
    SurfacePtr before;
    SurfacePtr after;
    Rect touched;
};

StrokePair MakeStrokePair()
{
    MainScreen* screen = LoadedScreen();
    StrokePair pair{CreateSurface(240, 320), CreateSurface(240, 320), Rect()};
    DrawContext(*pair.before).FillRect(Rect{0, 0, 240, 320}, 0xFFFF);
    DrawContext(*pair.after).FillRect(Rect{0, 0, 240, 320}, 0xFFFF);
    StrokeTool tool;
    tool.penSize = 1;
    tool.pressure = 1;
    tool.colour = theSettings().pencilColours[0];
    PencilEngine& engine = screen->strokes().engine();
    engine.notePoint(20, 30);
    engine.beginStroke(*pair.after, tool, 20, 30);
    engine.moveTo(*pair.after, tool, 140, 110);
    pair.touched = engine.touched();
    engine.endStroke();
    return pair;
}

void RecordStrokeStep(benchmark::State& state)
{
    const StrokePair pair = MakeStrokePair();
    PageHistory history;
    for (auto _ : state) {
        state.PauseTiming();
        history.track(0, *pair.before);
        state.ResumeTiming();
        history.recordChange(0, *pair.after, pair.touched, 1, 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RecordStrokeStep)->Unit(benchmark::kMicrosecond);

void UndoClear(benchmark::State& state)
{
    MainScreen* screen = LoadedScreen();
    // Page 1 after the stroke benchmarks: many strokes on grain.
    Surface& page = *screen->sketchbook().page(0);
    StrokeTool tool;
    tool.penSize = 2;
    tool.pressure = 1;
    tool.paper = 5;
    tool.colour = theSettings().pencilColours[0];
    for (int32_t y = 0; y < 320; y += 16)
        screen->strokes().engine().drawSegment(page, tool, 0, y, 239, 319 - y);
    PageHistory history;
    for (auto _ : state) {
        state.PauseTiming();
        history.track(0, page);
        DrawContext(page).FillRect(Rect{0, 0, 240, 320}, 0xFFFF);
        history.recordFill(0, page, 0xFFFFFF, 0xFFFFFF, 1, 2, false);
        state.ResumeTiming();
        history.undo(0, page);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(UndoClear)->Unit(benchmark::kMicrosecond);

void Memcpy(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(Memcpy)->Arg(int64_t{240} * 320 * 2)->Unit(benchmark::kMicrosecond);

// A fresh home with every XDG folder inside it; empty when none could be made.
std::string MakeOwnHome()
{
    std::error_code error;
    std::string home = (std::filesystem::temp_directory_path(error) / "qc-bench-home-XXXXXX").string();
    if (error || !mkdtemp(home.data()))
        return {};
    setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        unsetenv(name);
    return home;
}

} // namespace

int main(int argc, char** argv)
{
    if (!UseKernelsFromEnvironment("bench_engine"))
        return 2;
    std::fprintf(stderr, "bench_engine: kernels %s\n", ActiveRasterKernels().name);
    const std::string home = MakeOwnHome();
    if (home.empty()) {
        std::fprintf(stderr, "bench_engine: cannot make a temporary home\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    int status = 0;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        status = 1;
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    InstanceLock::release();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return status;
}
