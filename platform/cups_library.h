#pragma once

#include <cups/cups.h>

// The printing system's library, loaded at the first print rather than with
// the program: libcups brings some twenty libraries of its own (TLS,
// Kerberos, service discovery), 3.5 MB resident and a longer start for a
// program that prints now and then. Each entry is libcups's own function.
class CupsLibrary {
public:
    // The library, loaded once for the run; null where it is not installed
    // or lacks one of the functions, with why in *why.
    static const CupsLibrary* Get(const char** why);

    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsGetDest) getDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;
    decltype(&::cupsCancelJob2) cancelJob2 = nullptr;

private:
    bool load(const char** why);
};
