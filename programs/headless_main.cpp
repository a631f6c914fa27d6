// quillcase-headless SCRIPT: the program on the headless backend, played by
// a scenario script (docs/scenarios.md) that may name the main screen's
// widgets.

#include <cstdlib>

#include "document/settings_store.h"
#include "drawing/main_screen.h"
#include "i18n/catalog.h"
#include "i18n/language_choice.h"
#include "programs/main_screen_locator.h"
#include "testing/scenario_program.h"
#include "ui/screen_manager.h"

int main(int argc, char** argv)
{
    // The language as the desktop program chooses it without --language: the
    // tests pin it to English by the environment (LANG=C).
    SetCurrentCatalog(LanguageChoice().choose({.commandLine = {},
                                               .setting = theSettings().storedLanguage(),
                                               .preferred = LanguageChoice::fromEnvironment(std::getenv)}));
    // The screen manager owns registered screens and deletes them at the end.
    auto* screen = new MainScreen();
    registerScreen(screen);
    const MainScreenLocator locator(*screen);
    return RunScenarioProgram(argc, argv, &locator);
}
