// quillcase: the program in a desktop window.

#include <string_view>

#include "drawing/main_screen.h"
#include "platform/system.h"
#include "ui/app.h"
#include "ui/screen_manager.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--fullscreen")
            SetStartFullscreen(true);
    // A second copy brings the running one forward and ends without a window.
    if (RunningCopyCameForward())
        return 0;
    // The screen manager owns registered screens and deletes them at the end.
    registerScreen(new MainScreen());
    return RunApplication();
}
