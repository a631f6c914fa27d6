#pragma once

#include "raster/raster.h"

// What only the web backend offers. A browser tab cannot be closed by the
// page, so when the game has ended the page shows a last picture; a tap, a
// click or a key loads the page anew (once its files are in the browser's
// storage), which starts the program again.
void WebShowFinalPicture(const Surface& picture);
