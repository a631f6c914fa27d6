// The raster operations on 240 x 320 surfaces, each measured beside the same
// work done by pixman and by SDL2's surface functions, and beside memcpy or
// memset of the same bytes. After the run a table gives each time as a ratio
// to the yardstick and to the libraries.
//
// Benchmarks are named "<row>/<who>": who is ours (the kernels the CPU gets,
// or the set QC_RASTER_KERNELS names, bench/kernel_choice.h), plain (the
// baseline kernels), loop (the keyed copy as the plainest loop,
// built -O3 -march=native for the compiler to vectorise as it can), pixman,
// sdl, memcpy or memset. Every buffer starts on a 64-byte boundary, the
// libraries' as well as ours.
//
// Sections: fixtures; our operations; pixman; SDL; yardsticks; report.

#include "bench/kernel_choice.h"
#include "raster/raster.h"
#include "raster/raster_kernels.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#ifdef QC_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

// bench/plain_loop.cpp: d = s except where s is the key, as plain as it gets.
void PlainKeyedCopyLoop(Pixel565* d, const Pixel565* s, int32_t n, Pixel565 key);

namespace {

// ---- Fixtures ---------------------------------------------------------------

constexpr int32_t kW = 240, kH = 320, kPixels = kW * kH;
constexpr size_t kBytes = kPixels * sizeof(Pixel565);
constexpr int kStamps = 10000, kStampSide = 5;
constexpr size_t kStampBytes = size_t{kStamps} * kStampSide * kStampSide * sizeof(Pixel565);
constexpr Pixel565 kKey = 0xF81F;
constexpr uint32_t kMaskAlpha = 100;

// std::vector storage on a 64-byte boundary, as our surfaces have.
template <typename T>
struct Aligned64 {
    using value_type = T;
    Aligned64() = default;
    template <typename U>
    explicit Aligned64(const Aligned64<U>&)
    { }
    T* allocate(size_t n) { return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{64})); }
    void deallocate(T* p, size_t) { ::operator delete (p, std::align_val_t{64}); }
    bool operator==(const Aligned64&) const { return true; }
};
template <typename T>
using AlignedVector = std::vector<T, Aligned64<T>>;

struct Fixtures {
    SurfacePtr target = CreateSurface(kW, kH);
    SurfacePtr source = CreateSurface(kW, kH);
    SurfacePtr keyed = CreateSurface(kW, kH); // about 30% key pixels
    SurfacePtr mask = CreateSurface(kW, kH);  // grey weights 0..31
    SurfacePtr stampImage = CreateSurface(kStampSide, kStampSide);
    SurfacePtr stampMask = CreateSurface(kStampSide, kStampSide);
    AlignedVector<uint8_t> keyAlpha, maskAlpha, maskAlphaScaled; // a8 masks for the libraries
    AlignedVector<uint32_t> argb, argbStamp;                     // per-pixel alpha sources for SDL
    std::vector<std::pair<int32_t, int32_t>> stampPlaces;
    std::vector<Pixel565> scratch = std::vector<Pixel565>(kPixels);
    std::vector<uint8_t> stampBytes = std::vector<uint8_t>(kStampBytes);
    std::vector<uint8_t> stampCopy = std::vector<uint8_t>(kStampBytes);

    Fixtures()
    {
        std::mt19937 random(42);
        for (int32_t i = 0; i < kPixels; ++i) {
            target->pixels[i] = static_cast<Pixel565>(random());
            source->pixels[i] = static_cast<Pixel565>(random());
            keyed->pixels[i] = random() % 10 < 3 ? kKey : static_cast<Pixel565>(random() | 1);
            const uint32_t m = random() % 32;
            mask->pixels[i] = static_cast<Pixel565>(m << 11 | m << 6 | m);
            keyAlpha.push_back(keyed->pixels[i] == kKey ? 0 : 255);
            maskAlpha.push_back(static_cast<uint8_t>(m * 255 / 31));
            maskAlphaScaled.push_back(static_cast<uint8_t>(m * 255 / 31 * kMaskAlpha / 255));
            argb.push_back(ArgbOf(source->pixels[i], maskAlpha.back()));
        }
        keyed->colorKey = kKey;
        for (int32_t i = 0; i < kStampSide * kStampSide; ++i) {
            stampImage->pixels[i] = 0x3A6C;
            const uint32_t m = random() % 32;
            stampMask->pixels[i] = static_cast<Pixel565>(m << 11 | m << 6 | m);
            stampAlpha.push_back(static_cast<uint8_t>(m * 255 / 31));
            argbStamp.push_back(ArgbOf(0x3A6C, stampAlpha.back()));
        }
        for (int i = 0; i < kStamps; ++i)
            stampPlaces.emplace_back(static_cast<int32_t>(random() % (kW + 4)) - 2,
                                     static_cast<int32_t>(random() % (kH + 4)) - 2);
    }

    static uint32_t ArgbOf(Pixel565 p, uint8_t alpha)
    {
        const RgbColor c = FromRgb565(p);
        return static_cast<uint32_t>(alpha) << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }

    std::vector<uint8_t> stampAlpha;
};

Fixtures& F()
{
    static Fixtures fixtures;
    return fixtures;
}

void Touch(benchmark::State& state, const void* p)
{
    benchmark::DoNotOptimize(p);
    benchmark::ClobberMemory();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}

// ---- Our operations ---------------------------------------------------------

// The set of the "ours" rows: the one in force when the run starts.
const RasterKernels& OurKernels()
{
    static const RasterKernels& ours = ActiveRasterKernels();
    return ours;
}

// Runs body with the given kernel set in force.
template <typename Body>
void WithKernels(benchmark::State& state, bool plain, Body body)
{
    const RasterKernels& before = ActiveRasterKernels();
    UseRasterKernels(plain ? PlainRasterKernels() : OurKernels());
    for (auto _ : state)
        body();
    UseRasterKernels(before);
    Touch(state, F().target->pixels.get());
}

void OursFill(benchmark::State& s, bool plain, uint32_t alpha)
{
    WithKernels(s, plain, [alpha] {
        DrawContext dc(*F().target);
        dc.SetGlobalAlpha(alpha);
        dc.FillRect({0, 0, kW, kH}, 0x7BEF);
    });
}

void OursBlit(benchmark::State& s, bool plain, const Surface& source, uint32_t alpha)
{
    WithKernels(s, plain, [&source, alpha] {
        DrawContext dc(*F().target);
        dc.SetGlobalAlpha(alpha);
        dc.Blit(0, 0, source);
    });
}

void OursMasked(benchmark::State& s, bool plain, uint32_t alpha)
{
    WithKernels(s, plain, [alpha] {
        DrawContext dc(*F().target);
        dc.SetGlobalAlpha(alpha);
        dc.BlitMasked(0, 0, *F().source, *F().mask);
    });
}

void OursStamps(benchmark::State& s, bool plain)
{
    WithKernels(s, plain, [] {
        Fixtures& f = F();
        DrawContext dc(*f.target);
        dc.SetGlobalAlpha(kMaskAlpha);
        for (const auto& [x, y] : f.stampPlaces)
            dc.BlitMasked(x, y, *f.stampImage, *f.stampMask);
    });
}

// ---- pixman -----------------------------------------------------------------

#ifdef QC_HAVE_PIXMAN
pixman_image_t* Pix565(Surface& s)
{
    return pixman_image_create_bits(PIXMAN_r5g6b5, s.width, s.height, reinterpret_cast<uint32_t*>(s.pixels.get()),
                                    s.width * 2);
}

pixman_image_t* PixA8(AlignedVector<uint8_t>& alpha, int w, int h)
{
    // a8 rows must be a multiple of four bytes: 240 and 5 -> copy into a padded buffer for 5.
    return pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(alpha.data()), w);
}

struct Pixman {
    pixman_image_t *target, *source, *keyed, *keyMask, *mask, *maskScaled, *stampImage, *stampMask;
    std::vector<uint8_t> stampAlphaPadded;
    Pixman()
    {
        Fixtures& f = F();
        target = Pix565(*f.target);
        source = Pix565(*f.source);
        keyed = Pix565(*f.keyed);
        keyMask = PixA8(f.keyAlpha, kW, kH);
        mask = PixA8(f.maskAlpha, kW, kH);
        maskScaled = PixA8(f.maskAlphaScaled, kW, kH);
        stampImage = pixman_image_create_bits(PIXMAN_r5g6b5, 5, 5, nullptr, 0);
        auto* bits = reinterpret_cast<uint16_t*>(pixman_image_get_data(stampImage));
        const int stride = pixman_image_get_stride(stampImage) / 2;
        stampAlphaPadded.assign(size_t{8} * 5, 0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                bits[y * stride + x] = f.stampImage->row(y)[x];
                stampAlphaPadded[y * 8 + x] = f.stampAlpha[y * 5 + x];
            }
        stampMask = pixman_image_create_bits(PIXMAN_a8, 5, 5, reinterpret_cast<uint32_t*>(stampAlphaPadded.data()), 8);
    }
};

Pixman& P()
{
    static Pixman p;
    return p;
}

void PixmanFill(benchmark::State& s)
{
    for (auto _ : s)
        pixman_fill(reinterpret_cast<uint32_t*>(F().target->pixels.get()), kW / 2, 16, 0, 0, kW, kH, 0x7BEF);
    Touch(s, F().target->pixels.get());
}

void PixmanComposite(benchmark::State& s, pixman_op_t op, pixman_image_t* src, pixman_image_t* mask)
{
    for (auto _ : s)
        pixman_image_composite32(op, src, mask, P().target, 0, 0, 0, 0, 0, 0, kW, kH);
    Touch(s, F().target->pixels.get());
}

void PixmanSolidAlpha(benchmark::State& s)
{
    // 0x7BEF at alpha 128, premultiplied.
    const pixman_color_t c{0x7BFF / 2, 0x7DFF / 2, 0x7BFF / 2, 0x8080};
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    PixmanComposite(s, PIXMAN_OP_OVER, solid, nullptr);
    pixman_image_unref(solid);
}

void PixmanBlitAlpha(benchmark::State& s)
{
    const pixman_color_t a{0, 0, 0, 0x8080};
    pixman_image_t* solid = pixman_image_create_solid_fill(&a);
    PixmanComposite(s, PIXMAN_OP_OVER, P().source, solid);
    pixman_image_unref(solid);
}

void PixmanStamps(benchmark::State& s)
{
    Pixman& p = P();
    for (auto _ : s)
        for (const auto& [x, y] : F().stampPlaces)
            pixman_image_composite32(PIXMAN_OP_OVER, p.stampImage, p.stampMask, p.target, 0, 0, 0, 0, x, y, 5, 5);
    Touch(s, F().target->pixels.get());
}
#endif

// ---- SDL ----------------------------------------------------------------------

SDL_Surface* Sdl565(Surface& s)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(s.pixels.get(), s.width, s.height, 16, s.width * 2,
                                              SDL_PIXELFORMAT_RGB565);
}

SDL_Surface* SdlArgb(AlignedVector<uint32_t>& pixels, int w, int h)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
}

struct Sdl {
    SDL_Surface *target, *source, *keyed, *argb, *solid, *stamp;
    SurfacePtr solidPixels = CreateSurface(kW, kH);
    Sdl()
    {
        Fixtures& f = F();
        target = Sdl565(*f.target);
        source = Sdl565(*f.source);
        keyed = Sdl565(*f.keyed);
        SDL_SetColorKey(keyed, SDL_TRUE, kKey);
        argb = SdlArgb(f.argb, kW, kH);
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
        for (int32_t i = 0; i < kPixels; ++i)
            solidPixels->pixels[i] = 0x7BEF;
        solid = Sdl565(*solidPixels);
        SDL_SetSurfaceBlendMode(solid, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(solid, 128);
        stamp = SdlArgb(f.argbStamp, 5, 5);
        SDL_SetSurfaceBlendMode(stamp, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(stamp, kMaskAlpha);
    }
};

Sdl& S()
{
    static Sdl sdl;
    return sdl;
}

void SdlFill(benchmark::State& s)
{
    for (auto _ : s)
        SDL_FillRect(S().target, nullptr, 0x7BEF);
    Touch(s, F().target->pixels.get());
}

void SdlBlit(benchmark::State& s, SDL_Surface* source, int alpha, SDL_BlendMode mode)
{
    SDL_SetSurfaceBlendMode(source, mode);
    SDL_SetSurfaceAlphaMod(source, static_cast<Uint8>(alpha));
    for (auto _ : s) {
        SDL_Rect to{0, 0, kW, kH};
        SDL_BlitSurface(source, nullptr, S().target, &to);
    }
    SDL_SetSurfaceAlphaMod(source, 255);
    Touch(s, F().target->pixels.get());
}

void SdlStamps(benchmark::State& s)
{
    for (auto _ : s)
        for (const auto& [x, y] : F().stampPlaces) {
            SDL_Rect to{x, y, 5, 5};
            SDL_BlitSurface(S().stamp, nullptr, S().target, &to);
        }
    Touch(s, F().target->pixels.get());
}

// ---- Yardsticks ---------------------------------------------------------------

void LoopKeyedCopy(benchmark::State& s)
{
    for (auto _ : s)
        PlainKeyedCopyLoop(F().target->pixels.get(), F().keyed->pixels.get(), kPixels, kKey);
    Touch(s, F().target->pixels.get());
}

void Memset(benchmark::State& s)
{
    for (auto _ : s) {
        std::memset(F().target->pixels.get(), 0x5A, kBytes);
        benchmark::ClobberMemory();
    }
    Touch(s, F().target->pixels.get());
}

void Memcpy(benchmark::State& s)
{
    for (auto _ : s) {
        std::memcpy(F().target->pixels.get(), F().source->pixels.get(), kBytes);
        benchmark::ClobberMemory();
    }
    Touch(s, F().target->pixels.get());
}

// 10,000 stamps touch 500,000 bytes of the target.
void MemcpyStampBytes(benchmark::State& s)
{
    for (auto _ : s) {
        std::memcpy(F().stampCopy.data(), F().stampBytes.data(), F().stampBytes.size());
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(F().stampCopy.data());
}

// ---- Report -------------------------------------------------------------------

struct Row {
    const char* name;
    const char* yardstick;
    double goal; // at most this many times the yardstick
};

const Row kRows[] = {
    {"fill", "memset", 1.0},
    {"copy", "memcpy", 1.2},
    {"keyed copy", "memcpy", 1.5},
    {"fill alpha 128", "memset", 4},
    {"blit alpha 128", "memcpy", 5},
    {"masked blit", "memcpy", 5},
    {"masked blit alpha 100", "memcpy", 5},
    {"10000 stamps 5x5", "memcpy", 25},
};

// Remembers the time per iteration of every benchmark while printing as usual;
// with repetitions, the fastest one (the least disturbed by other work).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0 && run.run_type == Run::RT_Iteration) {
                const double t = run.real_accumulated_time / static_cast<double>(run.iterations);
                const std::string name = run.run_name.str();
                const auto it = seconds.find(name);
                if (it == seconds.end() || t < it->second)
                    seconds[name] = t;
            }
    }
    std::map<std::string, double> seconds;
};

void PrintTable(const RatioReporter& r)
{
    auto time = [&](const std::string& row, const char* who) {
        const auto it = r.seconds.find(row + "/" + who);
        return it == r.seconds.end() ? 0.0 : it->second;
    };
    // The same frame-sized memcpy or memset runs beside every row; the
    // fastest of them is the yardstick of all (the least disturbed run).
    auto fastest = [&](const char* who) {
        double best = 0;
        for (const Row& row : kRows)
            if (std::string(row.name) != "10000 stamps 5x5")
                if (const double t = time(row.name, who); t > 0 && (best == 0 || t < best))
                    best = t;
        return best;
    };
    const double frameMemcpy = fastest("memcpy"), frameMemset = fastest("memset");
    std::printf("\nKernels of the ours column: %s (the best this CPU has: %s)\n\n", OurKernels().name,
                AvailableRasterKernels().back()->name);
    std::printf(
        "| operation | ours µs | x yardstick (goal) | plain x yardstick | loop -O3 native x yardstick | pixman x "
        "yardstick | SDL x yardstick | ours vs best library |\n|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : kRows) {
        const bool stamps = std::string(row.name) == "10000 stamps 5x5";
        const double ours = time(row.name, "ours");
        const double base = stamps                                   ? time(row.name, "memcpy")
                            : std::string(row.yardstick) == "memset" ? frameMemset
                                                                     : frameMemcpy;
        const double plain = time(row.name, "plain"), pixman = time(row.name, "pixman"), sdl = time(row.name, "sdl");
        const double loop = time(row.name, "loop");
        if (ours == 0 || base == 0)
            continue;
        auto ratio = [&](double t) {
            static char text[8][32];
            static int slot = 0;
            char* out = text[slot++ % 8];
            if (t == 0)
                std::snprintf(out, 32, "-");
            else
                std::snprintf(out, 32, "%.2fx", t / base);
            return out;
        };
        double best = 0;
        for (double t : {pixman, sdl})
            if (t > 0 && (best == 0 || t < best))
                best = t;
        char vs[32] = "-";
        if (best > 0)
            std::snprintf(vs, sizeof vs, "%.1fx faster", best / ours);
        std::printf("| %s (%s %.2f µs) | %.2f | %s (%.1fx) %s | %s | %s | %s | %s | %s |\n", row.name, row.yardstick,
                    base * 1e6, ours * 1e6, ratio(ours), row.goal, ours / base <= row.goal ? "met" : "MISSED",
                    ratio(plain), ratio(loop), ratio(pixman), ratio(sdl), vs);
    }
}

void Register()
{
    Fixtures& f = F();
    // Collected first, then registered row by row with the yardstick first,
    // so that what a ratio compares runs close together in time.
    std::vector<std::pair<std::string, std::function<void(benchmark::State&)>>> all;
    auto add = [&all](const std::string& name, std::function<void(benchmark::State&)> fn) {
        all.emplace_back(name, std::move(fn));
    };
    for (bool plain : {false, true}) {
        const std::string who = plain ? "/plain" : "/ours";
        add("fill" + who, [plain](benchmark::State& s) { OursFill(s, plain, 255); });
        add("copy" + who, [plain, &f](benchmark::State& s) { OursBlit(s, plain, *f.source, 255); });
        add("keyed copy" + who, [plain, &f](benchmark::State& s) { OursBlit(s, plain, *f.keyed, 255); });
        add("fill alpha 128" + who, [plain](benchmark::State& s) { OursFill(s, plain, 128); });
        add("blit alpha 128" + who, [plain, &f](benchmark::State& s) { OursBlit(s, plain, *f.source, 128); });
        add("masked blit" + who, [plain](benchmark::State& s) { OursMasked(s, plain, 255); });
        add("masked blit alpha 100" + who, [plain](benchmark::State& s) { OursMasked(s, plain, kMaskAlpha); });
        add("10000 stamps 5x5" + who, [plain](benchmark::State& s) { OursStamps(s, plain); });
    }
    add("keyed copy/loop", LoopKeyedCopy);
#ifdef QC_HAVE_PIXMAN
    add("fill/pixman", PixmanFill);
    add("copy/pixman", [](benchmark::State& s) { PixmanComposite(s, PIXMAN_OP_SRC, P().source, nullptr); });
    add("keyed copy/pixman", [](benchmark::State& s) { PixmanComposite(s, PIXMAN_OP_OVER, P().keyed, P().keyMask); });
    add("fill alpha 128/pixman", PixmanSolidAlpha);
    add("blit alpha 128/pixman", PixmanBlitAlpha);
    add("masked blit/pixman", [](benchmark::State& s) { PixmanComposite(s, PIXMAN_OP_OVER, P().source, P().mask); });
    add("masked blit alpha 100/pixman",
        [](benchmark::State& s) { PixmanComposite(s, PIXMAN_OP_OVER, P().source, P().maskScaled); });
    add("10000 stamps 5x5/pixman", PixmanStamps);
#endif
    add("fill/sdl", SdlFill);
    add("copy/sdl", [](benchmark::State& s) { SdlBlit(s, S().source, 255, SDL_BLENDMODE_NONE); });
    add("keyed copy/sdl", [](benchmark::State& s) { SdlBlit(s, S().keyed, 255, SDL_BLENDMODE_NONE); });
    add("fill alpha 128/sdl", [](benchmark::State& s) { SdlBlit(s, S().solid, 128, SDL_BLENDMODE_BLEND); });
    add("blit alpha 128/sdl", [](benchmark::State& s) { SdlBlit(s, S().source, 128, SDL_BLENDMODE_BLEND); });
    add("masked blit/sdl", [](benchmark::State& s) { SdlBlit(s, S().argb, 255, SDL_BLENDMODE_BLEND); });
    add("masked blit alpha 100/sdl",
        [](benchmark::State& s) { SdlBlit(s, S().argb, kMaskAlpha, SDL_BLENDMODE_BLEND); });
    add("10000 stamps 5x5/sdl", SdlStamps);
    for (const Row& row : kRows) {
        const std::string name = row.name;
        if (name == "10000 stamps 5x5")
            add(name + "/memcpy", MemcpyStampBytes);
        else if (std::string(row.yardstick) == "memset")
            add(name + "/memset", Memset);
        else
            add(name + "/memcpy", Memcpy);
    }
    for (const Row& row : kRows)
        for (const char* who : {"memcpy", "memset", "ours", "plain", "loop", "pixman", "sdl"})
            for (const auto& [name, fn] : all)
                if (name == std::string(row.name) + "/" + who)
                    benchmark::RegisterBenchmark(name.c_str(), [run = fn](benchmark::State& s) { run(s); });
}

} // namespace

int main(int argc, char** argv)
{
    if (!UseKernelsFromEnvironment("bench_raster"))
        return 2;
    OurKernels();
    benchmark::Initialize(&argc, argv);
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
