// The keyed copy as the plainest loop, for bench_raster to set our kernel
// beside what the compiler makes of it on this machine by itself.

#include "raster/raster.h"

void PlainKeyedCopyLoop(Pixel565* d, const Pixel565* s, int32_t n, Pixel565 key);

void PlainKeyedCopyLoop(Pixel565* d, const Pixel565* s, int32_t n, Pixel565 key)
{
    for (int32_t i = 0; i < n; ++i)
        d[i] = s[i] == key ? d[i] : s[i];
}
