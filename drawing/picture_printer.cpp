#include "drawing/picture_printer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "document/settings_store.h"
#include "drawing/dialog_context.h"
#include "i18n/translate.h"
#include "platform/print_job.h"
#include "ui/screen.h"

PicturePrinter& PicturePrinter::shared()
{
    static PicturePrinter printer;
    return printer;
}

PicturePrinter::PicturePrinter() = default;

PicturePrinter::~PicturePrinter() = default;

WString PicturePrinter::print(DialogContext& context, Screen& screen, const Surface& picture, const std::string& title)
{
    std::erase_if(leftover_,
                  [](const std::unique_ptr<PrintJob>& job) { return job->outcome() != PrintJob::Outcome::Pending; });
    auto job = std::make_unique<PrintJob>(picture, title, theSettings().storedPrinter());
    context.showWorkingBox(WString::fromUtf8(Tr("Printing...")));
    // Counted in real time: a headless screen's clock is virtual, and the
    // printing system answers in the machine's time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWait);
    while (job->outcome() == PrintJob::Outcome::Pending && std::chrono::steady_clock::now() < until &&
           !screen.finished) {
        screen.modalWait(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    context.hideWorkingBox();

    const PrintJob::Outcome outcome = job->outcome();
    const std::string detail = job->detail();
    if (outcome == PrintJob::Outcome::Pending) {
        std::fprintf(stderr, "quillcase: the printing system has not answered yet\n");
        leftover_.push_back(std::move(job));
        return WString::fromUtf8(Tr("The printer does not answer. Please try again later."));
    }
    switch (outcome) {
    case PrintJob::Outcome::Sent:
        std::fprintf(stderr, "quillcase: %s sent to %s\n", title.c_str(), detail.c_str());
        context.showNotice(WString::fromUtf8(Tr("Sent to the printer.")));
        return {};
    case PrintJob::Outcome::NoPrinter:
        std::fprintf(stderr, "quillcase: not printed: %s\n", detail.c_str());
        return WString::fromUtf8(Tr("No printer is set up."));
    case PrintJob::Outcome::NoService:
        std::fprintf(stderr, "quillcase: not printed: %s\n", detail.c_str());
        return WString::fromUtf8(Tr("Printing is not running on this computer."));
    case PrintJob::Outcome::Refused:
    case PrintJob::Outcome::Pending: break;
    }
    std::fprintf(stderr, "quillcase: not printed: %s\n", detail.c_str());
    return WString::fromUtf8(Tr("The printer did not take the picture."));
}
