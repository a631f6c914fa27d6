// The dialog frame shared by the main screen's dialogs, and the colour and
// paper pickers built on it.

#include "drawing/main_screen.h"

int32_t MainScreen::OpenDialogFrame(const WString&) { return 0; }

void MainScreen::CloseDialogFrame() { }

void MainScreen::OpenPencilColourPicker() { }

void MainScreen::OpenCanvasColourPicker() { }

void MainScreen::CloseColourPicker() { }

void MainScreen::OpenPaperPicker() { }

void MainScreen::ClosePaperPicker() { }
