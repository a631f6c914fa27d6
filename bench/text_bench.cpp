// Text with the program's main font (strip 157): measuring and drawing a
// dialog's sentence in English, German and Russian (each glyph found by code
// point in the strip's sorted table) and word-wrapping it into a message
// box's width, as a dialog does each time it opens.

#include <benchmark/benchmark.h>

#include "raster/image_decoder.h"
#include "raster/strip_font.h"
#include "ui/image_id.h"
#include "ui/text_widgets.h"

namespace {

const char* const kSentences[] = {
    "The parent lock is on. Quillcase will ask for this code each time it is closed.",
    "Die Elternsperre ist an. Quillcase fragt jedes Mal nach diesem Code, wenn es geschlossen wird.",
    "\u0420\u043e\u0434\u0438\u0442\u0435\u043b\u044c\u0441\u043a\u0438\u0439 \u0437\u0430\u043c\u043e\u043a "
    "\u0432\u043a\u043b\u044e\u0447\u0451\u043d. Quillcase \u0441\u043f\u0440\u043e\u0441\u0438\u0442 "
    "\u044d\u0442\u043e\u0442 \u043a\u043e\u0434 \u043f\u0440\u0438 \u043a\u0430\u0436\u0434\u043e\u043c "
    "\u0437\u0430\u043a\u0440\u044b\u0442\u0438\u0438.",
};

struct MainFont {
    MainFont() : strip(LoadImageResource(static_cast<int32_t>(ImageId::TextFont))), font(*strip) { }
    SurfacePtr strip;
    StripFont font;
};

MainFont& Main()
{
    static MainFont main;
    return main;
}

void Measure(benchmark::State& state)
{
    const WString text(kSentences[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextWidth(Main().font, text));
    state.SetItemsProcessed(state.iterations() * text.length());
}

void Draw(benchmark::State& state)
{
    const WString text(kSentences[state.range(0)]);
    SurfacePtr target = CreateSurface(240, 320);
    for (auto _ : state)
        DrawText(Main().font, *target, -400 + 8, 100, text, 255); // half of it off the surface, as clipped text is
    state.SetItemsProcessed(state.iterations() * text.length());
}

void Wrap(benchmark::State& state)
{
    const WString text(kSentences[state.range(0)]);
    TextBlock block(text, &Main().font, 0, 0, 0, 130, 200, true, false);
    int32_t width = 130;
    for (auto _ : state) {
        width = width == 130 ? 131 : 130; // a new width wraps again
        block.SetBoxSize(width, 200);
        benchmark::DoNotOptimize(block.lines.count());
    }
    state.SetItemsProcessed(state.iterations() * text.length());
}

BENCHMARK(Measure)->DenseRange(0, 2)->ArgName("language");
BENCHMARK(Draw)->DenseRange(0, 2)->ArgName("language");
BENCHMARK(Wrap)->DenseRange(0, 2)->ArgName("language");

} // namespace

BENCHMARK_MAIN();
