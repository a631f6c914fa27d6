// quillcase-headless SCRIPT: the program on the headless backend, played by
// a scenario script (docs/scenarios.md).

#include "drawing/main_screen.h"
#include "testing/scenario_program.h"
#include "ui/screen_manager.h"

int main(int argc, char** argv)
{
    // The screen manager owns registered screens and deletes them at the end.
    registerScreen(new MainScreen());
    return RunScenarioProgram(argc, argv);
}
