// The pencil set manager: the five stored sets as rows of pencils, and the
// slot they act on.

#include "drawing/main_screen.h"

void MainScreen::OpenPencilSets() { }

void MainScreen::SelectSlotAt(int32_t, int32_t) { }

void MainScreen::UpdateSlotSelection() { }

void MainScreen::ClosePencilSets() { }
