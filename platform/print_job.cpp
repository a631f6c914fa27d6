#include "platform/print_job.h"

#include <algorithm>
#include <vector>

#include "raster/box_filter.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The picture goes into the page's print-only image and the browser's print
// starts (web/pre.js); its style sheet prints that image alone.
EM_JS(int32_t, qcJsPrintPicture, (const uint8_t* rgba, int32_t width, int32_t height),
      { return Module.qcPrintPicture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });
#else
#include "platform/cups_library.h"

#include "raster/png_encoder.h"
#endif

namespace {

SurfacePtr Copy(const Surface& picture)
{
    SurfacePtr copy = CreateSurface(picture.width, picture.height);
    if (copy && picture.pixels)
        std::copy_n(picture.pixels.get(), static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height),
                    copy->pixels.get());
    return copy;
}

} // namespace

PrintJob::PrintJob(const Surface& picture, std::string title, std::string printer)
{
    SurfacePtr copy = Copy(picture);
#ifdef __EMSCRIPTEN__
    // The browser's print shows its own dialog; nothing here waits for it.
    Run(std::move(copy), title, printer);
#else
    thread_ = std::thread([this, copy = std::move(copy), title = std::move(title),
                           printer = std::move(printer)]() mutable { Run(std::move(copy), title, printer); });
#endif
}

PrintJob::~PrintJob()
{
    if (thread_.joinable())
        thread_.join();
}

std::string PrintJob::detail() const
{
    const std::lock_guard lock(mutex_);
    return detail_;
}

void PrintJob::Finish(Outcome outcome, std::string detail)
{
    {
        const std::lock_guard lock(mutex_);
        detail_ = std::move(detail);
    }
    outcome_.store(outcome);
}

#ifdef __EMSCRIPTEN__
void PrintJob::Run(SurfacePtr picture, const std::string&, const std::string&)
{
    // The browser scales the image itself; it is given the picture enlarged
    // so that its smoothing has sharp blocks to work on.
    const SurfacePtr large = picture ? EnlargeSurface(*picture, kScale) : nullptr;
    if (!large) {
        Finish(Outcome::Refused, "the picture cannot be enlarged");
        return;
    }
    const std::vector<uint8_t> rgba = OpaqueRgba(*large);
    if (qcJsPrintPicture(rgba.data(), large->width, large->height) != 0)
        Finish(Outcome::Sent, "the browser's print");
    else
        Finish(Outcome::NoPrinter, "the browser cannot print");
}
#else
void PrintJob::Run(SurfacePtr picture, const std::string& title, const std::string& printer)
{
    const SurfacePtr large = picture ? EnlargeSurface(*picture, kScale) : nullptr;
    const std::vector<uint8_t> png = large ? EncodePng(*large) : std::vector<uint8_t>();
    if (png.empty()) {
        Finish(Outcome::Refused, "the picture cannot be made ready to print");
        return;
    }

    const char* missing = "";
    const CupsLibrary* cups = CupsLibrary::Get(&missing);
    if (!cups) {
        Finish(Outcome::NoService, missing);
        return;
    }
    cups_dest_t* dests = nullptr;
    const int count = cups->getDests2(CUPS_HTTP_DEFAULT, &dests);
    const ipp_status_t listing = cups->lastError();
    cups_dest_t* dest = cups->getDest(printer.empty() ? nullptr : printer.c_str(), nullptr, count, dests);
    if (!dest) {
        const bool down = count == 0 && listing == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        cups->freeDests(count, dests);
        if (down)
            Finish(Outcome::NoService, std::string("the printing system does not answer: ") + cups->lastErrorString());
        else
            Finish(Outcome::NoPrinter, printer.empty() ? std::string("there is no default printer")
                                                       : "there is no printer named " + printer);
        return;
    }
    const std::string name = dest->name;
    cups->freeDests(count, dests);

    // A raw queue prints in monochrome unless asked for colour.
    cups_option_t* options = nullptr;
    int optionCount = 0;
    optionCount = cups->addOption("print-color-mode", "color", optionCount, &options);
    optionCount = cups->addOption("orientation-requested", "3", optionCount, &options);
    optionCount = cups->addOption("print-scaling", "fit", optionCount, &options);
    optionCount = cups->addOption("fit-to-page", "true", optionCount, &options);
    const int job = cups->createJob(CUPS_HTTP_DEFAULT, name.c_str(), title.c_str(), optionCount, options);
    cups->freeOptions(optionCount, options);
    if (job == 0) {
        const bool down = cups->lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        Finish(down ? Outcome::NoService : Outcome::Refused,
               "the printer " + name + " refused the job: " + cups->lastErrorString());
        return;
    }
    bool written = cups->startDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title.c_str(), "image/png", 1) ==
                   HTTP_STATUS_CONTINUE;
    written = written && cups->writeRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(png.data()),
                                                png.size()) == HTTP_STATUS_CONTINUE;
    const ipp_status_t finished = cups->finishDocument(CUPS_HTTP_DEFAULT, name.c_str());
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        cups->cancelJob2(CUPS_HTTP_DEFAULT, name.c_str(), job, 0);
        Finish(Outcome::Refused, "the printer " + name + " refused the picture: " + cups->lastErrorString());
        return;
    }
    Finish(Outcome::Sent, name);
}
#endif
