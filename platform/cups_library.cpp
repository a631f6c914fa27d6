#include "platform/cups_library.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

bool CupsLibrary::load(const char** why)
{
    // Kept for the run: print jobs may still be under way at exit.
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *why = "libcups.so.2 cannot be loaded";
        return false;
    }
    const bool all = Resolve(library, "cupsGetDests2", getDests2) && Resolve(library, "cupsGetDest", getDest) &&
                     Resolve(library, "cupsFreeDests", freeDests) && Resolve(library, "cupsLastError", lastError) &&
                     Resolve(library, "cupsLastErrorString", lastErrorString) &&
                     Resolve(library, "cupsAddOption", addOption) && Resolve(library, "cupsFreeOptions", freeOptions) &&
                     Resolve(library, "cupsCreateJob", createJob) &&
                     Resolve(library, "cupsStartDocument", startDocument) &&
                     Resolve(library, "cupsWriteRequestData", writeRequestData) &&
                     Resolve(library, "cupsFinishDocument", finishDocument) &&
                     Resolve(library, "cupsCancelJob2", cancelJob2);
    if (!all)
        *why = "libcups.so.2 lacks a function it should have";
    return all;
}

const CupsLibrary* CupsLibrary::Get(const char** why)
{
    static CupsLibrary library;
    static const char* failure = nullptr;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = library.load(&failure); });
    if (!loaded && why)
        *why = failure;
    return loaded ? &library : nullptr;
}
