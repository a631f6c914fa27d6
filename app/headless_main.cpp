// quillcase-headless SCRIPT: the program on the headless backend, played by
// a scenario script. Exit status 0 when every line ran, 1 for a malformed
// line or a failed expectation, 2 when the program ended before the script.

#include <cstdio>
#include <string>

#include "app/app.h"
#include "platform/atomic_file.h"
#include "platform/scenario_runner.h"

int main(int argc, char** argv)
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
