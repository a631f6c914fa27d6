#include "testing/scenario_program.h"

#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "testing/scenario_runner.h"
#include "ui/app.h"

int RunScenarioProgram(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SCRIPT\n", argc > 0 ? argv[0] : "quillcase-headless");
        return ScenarioRunner::kFailed;
    }
    std::string text;
    if (!ReadWholeFile(argv[1], text, 16u << 20)) {
        std::fprintf(stderr, "%s: cannot read the script\n", argv[1]);
        return ScenarioRunner::kFailed;
    }
    ScenarioRunner runner;
    std::string message;
    if (!runner.parse(text, argv[1], message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return ScenarioRunner::kFailed;
    }
    runner.install();
    RunApplication();
    const int status = runner.statusAfterProgramEnded(message);
    if (!message.empty())
        std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
