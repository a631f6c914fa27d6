// The save picture dialog: a proposed file name, edited on the on-screen
// keyboard, for the current page.

#include "drawing/main_screen.h"

void MainScreen::OpenSavePicture() { }

void MainScreen::CloseSavePicture() { }
