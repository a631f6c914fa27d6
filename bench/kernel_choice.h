#pragma once

// QC_RASTER_KERNELS chooses the raster kernel set a benchmark runs on, so
// that every set the CPU can run is measured on the same machine: plain,
// avx2 or avx512 (or the set's whole name, PlainRasterKernelSet ...). Without
// it the benchmark runs on the set the program would choose, the best one.

#include "raster/raster_kernels.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

// Puts the set named by QC_RASTER_KERNELS in force. False, with the reason
// on standard error, when no set this CPU can run has that name.
inline bool UseKernelsFromEnvironment(const char* program)
{
    const char* wanted = std::getenv("QC_RASTER_KERNELS");
    if (!wanted || !*wanted)
        return true;
    auto lower = [](const std::string& text) {
        std::string out;
        for (const char c : text)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string want = lower(wanted);
    std::string names;
    for (const RasterKernels* set : AvailableRasterKernels()) {
        const std::string name = lower(set->name);
        if (name == want || name == want + "rasterkernelset") {
            UseRasterKernels(*set);
            return true;
        }
        names += std::string(names.empty() ? "" : ", ") + set->name;
    }
    std::fprintf(stderr, "%s: QC_RASTER_KERNELS=%s is none of the sets this CPU can run (%s)\n", program, wanted,
                 names.c_str());
    return false;
}
