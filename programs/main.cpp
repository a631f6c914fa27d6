// quillcase: the program in a desktop window.

#include <cstdlib>
#include <span>

#include "document/settings_store.h"
#include "drawing/main_screen.h"
#include "i18n/catalog.h"
#include "i18n/language_choice.h"
#include "platform/command_line.h"
#include "platform/system.h"
#include "ui/app.h"
#include "ui/screen_manager.h"

int main(int argc, char** argv)
{
    // The arguments are read before any window or file is opened.
    const CommandLine commandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
    if (!commandLine.runs()) {
        // A question (--help, --version, a wrong option) is answered and the
        // process leaves at once: the exit handlers would write the settings
        // file, and answering must change nothing on disk.
        std::_Exit(commandLine.answer());
    }
    // The language before any text is made: the command line's, the
    // settings file's, the environment's.
    SetCurrentCatalog(LanguageChoice().choose({.commandLine = commandLine.options().language,
                                               .setting = theSettings().storedLanguage(),
                                               .preferred = LanguageChoice::fromEnvironment(std::getenv)}));
    SetStartFullscreen(commandLine.options().fullScreen);
    SetSoundOff(commandLine.options().mute);
    // A second copy brings the running one forward and ends without a window.
    if (RunningCopyCameForward())
        return 0;
    // The screen manager owns registered screens and deletes them at the end.
    registerScreen(new MainScreen());
    return RunApplication();
}
