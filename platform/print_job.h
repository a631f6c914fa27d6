#pragma once

// A picture handed to the printer in the background: on the desktop a job
// for the printing system (CUPS), made on a thread of its own so that the
// screen never waits for it; on the web page the browser's own print of the
// picture alone. The picture is enlarged by a whole number first (each pixel
// a block), so that it prints sharp before any smoothing of the printer's,
// and asked for in colour, portrait, fitted to the page.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "raster/raster.h"

class PrintJob {
public:
    enum class Outcome {
        Pending,   // still being handed over
        Sent,      // the printing system took the job
        NoPrinter, // no printer is set up (or not the one asked for)
        NoService, // the printing system is not running
        Refused,   // the printing system refused the job
    };

    // 240 x 320 enlarged by 9: 2160 x 2880, which fits A4 and Letter with
    // margins at 300 dots an inch.
    static constexpr int32_t kScale = 9;

    // Starts handing picture over as a job named title, to printer (a queue's
    // name) or, when that is empty, to the default printer.
    PrintJob(const Surface& picture, std::string title, std::string printer);
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    // Waits for the hand-over to end.
    ~PrintJob();

    Outcome outcome() const { return outcome_.load(); }
    // The printer it went to, or what went wrong, for the log; once the
    // outcome is no longer Pending.
    std::string detail() const;

private:
    void Run(SurfacePtr picture, const std::string& title, const std::string& printer);
    void Finish(Outcome outcome, std::string detail);

    std::atomic<Outcome> outcome_{Outcome::Pending};
    mutable std::mutex mutex_;
    std::string detail_;
    std::thread thread_;
};
