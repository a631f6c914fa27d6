#pragma once

// Printing from the dialogs: a picture handed to the printer (PrintJob) while
// the screen goes on drawing, the working box up meanwhile. What it comes to
// is said once the printing system has answered: a notice that the picture
// went, or a message that says why it did not. Hand-overs that outlast the
// wait are kept here until they end, so the screen never waits on them.

#include <memory>
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "raster/raster.h"

class DialogContext;
class PrintJob;
class Screen;

class PicturePrinter {
public:
    // The longest the working box stays up for one hand-over (ms).
    static constexpr int32_t kLongestWait = 20000;

    // The program's one printer: the settings file's printer="NAME" (read
    // only, at each print) or else the default printer.
    static PicturePrinter& shared();

    PicturePrinter();
    PicturePrinter(const PicturePrinter&) = delete;
    PicturePrinter& operator=(const PicturePrinter&) = delete;
    ~PicturePrinter();

    // Hands picture over as a job named title. The message to show when it
    // did not go (empty when it did: the notice already says so).
    WString print(DialogContext& context, Screen& screen, const Surface& picture, const std::string& title);

private:
    std::vector<std::unique_ptr<PrintJob>> leftover_;
};
