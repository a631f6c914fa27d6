#include "testing/scenario_program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "testing/scenario_runner.h"
#include "ui/app.h"
#include "ui/screen.h"

int RunScenarioProgram(int argc, char** argv, const WidgetLocator* locator)
{
    // --mute first: the program runs as with the desktop's --mute.
    const bool mute = argc == 3 && std::strcmp(argv[1], "--mute") == 0;
    if (argc != 2 && !mute) {
        std::fprintf(stderr, "usage: %s [--mute] SCRIPT\n", argc > 0 ? argv[0] : "quillcase-headless");
        return ScenarioRunner::kFailed;
    }
    const char* script = argv[argc - 1];
    SetSoundOff(mute);
    std::string text;
    if (!ReadWholeFile(script, text, 16u << 20)) {
        std::fprintf(stderr, "%s: cannot read the script\n", script);
        return ScenarioRunner::kFailed;
    }
    ScenarioRunner runner;
    runner.setLocator(locator);
    std::string message;
    if (!runner.parse(text, script, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return ScenarioRunner::kFailed;
    }
    // QC_REPAINT_CHECK=1: every frame is compared with a full repaint and
    // every present with the whole back buffer; a difference ends the run.
    if (const char* check = std::getenv("QC_REPAINT_CHECK"); check && std::strcmp(check, "1") == 0) {
        Screen::SetRepaintCheck(true);
        HeadlessSetPresentCheck(true);
    }
    runner.install();
    RunApplication();
    const int status = runner.statusAfterProgramEnded(message);
    if (!message.empty())
        std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
