// Preloaded into the program by bench/sound_latency.py: notes the moment
// SDL's disk audio driver is handed each block that starts a sound after
// silence. The driver writes the device's blocks through stdio, which holds
// four of them before the file sees any, so the file alone cannot tell when
// a block left the mixer; its fwrite calls can. Each such moment, in
// CLOCK_MONOTONIC nanoseconds, goes as one line to the file named by
// QC_BLOCK_CLOCK.

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);

// What counts as sound, as the script counts it.
constexpr float kHeard = 0.002f;

bool heardBefore = false;

// Whether file is the one the driver writes, SDL_DISKAUDIOFILE.
bool IsDevice(FILE* file)
{
    static FILE* device = nullptr;
    if (file == device)
        return true;
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    char wanted[PATH_MAX];
    char link[64];
    char opened[PATH_MAX];
    if (!path || !realpath(path, wanted))
        return false;
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(file));
    const ssize_t n = readlink(link, opened, sizeof opened - 1);
    if (n <= 0)
        return false;
    opened[n] = 0;
    if (std::strcmp(opened, wanted) != 0)
        return false;
    device = file;
    return true;
}

bool Heard(const void* data, size_t bytes)
{
    const auto* samples = static_cast<const float*>(data);
    for (size_t i = 0; i < bytes / sizeof(float); ++i)
        if (std::fabs(samples[i]) > kHeard)
            return true;
    return false;
}

} // namespace

// Only the device's blocks are looked at. (glibc names the parameters with
// reserved names, which this file cannot take.)
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" size_t fwrite(const void* data, size_t size, size_t count, FILE* file)
{
    static const auto next = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
    static FILE* const log = [] {
        const char* path = std::getenv("QC_BLOCK_CLOCK");
        return path ? next ? std::fopen(path, "a") : nullptr : nullptr;
    }();
    const size_t bytes = size * count;
    if (log && bytes % sizeof(float) == 0 && IsDevice(file)) {
        const bool heard = Heard(data, bytes);
        if (heard && !heardBefore) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(log);
        }
        heardBefore = heard;
    }
    return next ? next(data, size, count, file) : 0;
}
