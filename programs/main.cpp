// quillcase: the program in a desktop window.

#include "drawing/main_screen.h"
#include "ui/app.h"
#include "ui/screen_manager.h"

int main()
{
    // The screen manager owns registered screens and deletes them at the end.
    registerScreen(new MainScreen());
    return RunApplication();
}
