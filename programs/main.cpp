// quillcase: the program in a desktop window.

#include <cstdlib>
#include <span>

#include "drawing/main_screen.h"
#include "platform/command_line.h"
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
    // Still to be handed to the window: commandLine.options().fullScreen.

    // The screen manager owns registered screens and deletes them at the end.
    registerScreen(new MainScreen());
    return RunApplication();
}
