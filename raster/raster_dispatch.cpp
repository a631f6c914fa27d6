/*
 * Picks the raster loops the program draws with: the sets built in and supported by the processor
 * are listed from plain to widest, and the last becomes active on first use unless replaced.
 */
#include "raster/raster_kernels.h"

const RasterKernels& PlainRasterKernelSet();
#if defined(QC_HAVE_AVX2_KERNELS)
const RasterKernels& Avx2RasterKernelSet();
#endif
#if defined(QC_HAVE_AVX512_KERNELS)
const RasterKernels& Avx512RasterKernelSet();
#endif

namespace {

const RasterKernels* Best()
{
    const std::vector<const RasterKernels*> sets = AvailableRasterKernels();
    // Never empty: the plain set is pushed unconditionally, and later entries need wider
    // instructions.
    return sets.back();
}

const RasterKernels*& Active()
{
    static const RasterKernels* active = Best();
    return active;
}

} // namespace

const RasterKernels& PlainRasterKernels() { return PlainRasterKernelSet(); }

std::vector<const RasterKernels*> AvailableRasterKernels()
{
    std::vector<const RasterKernels*> sets{&PlainRasterKernelSet()};
#if defined(QC_HAVE_AVX2_KERNELS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        sets.push_back(&Avx2RasterKernelSet());
#endif
#if defined(QC_HAVE_AVX512_KERNELS)
    // The operating system must keep the 512-bit registers too; the compiler's check asks it.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        sets.push_back(&Avx512RasterKernelSet());
#endif
    return sets;
}

const RasterKernels& ActiveRasterKernels() { return *Active(); }

// Only the address is kept, so the table must outlive its use; tables from AvailableRasterKernels
// are function statics and do.
void UseRasterKernels(const RasterKernels& kernels) { Active() = &kernels; }
