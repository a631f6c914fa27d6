// quillcase-headless SCRIPT: the program on the headless backend, played by
// a scenario script (docs/scenarios.md) that may name the main screen's
// widgets.

#include "drawing/main_screen.h"
#include "programs/main_screen_locator.h"
#include "testing/scenario_program.h"
#include "ui/screen_manager.h"

int main(int argc, char** argv)
{
    // The screen manager owns registered screens and deletes them at the end.
    auto* screen = new MainScreen();
    registerScreen(screen);
    const MainScreenLocator locator(*screen);
    return RunScenarioProgram(argc, argv, &locator);
}
