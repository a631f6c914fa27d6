// The backend's FatalError for the graphics tests, which link no backend:
// the same outcome (message on standard error, exit status 255).
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>

void FatalError(const char* text)
{
    std::fprintf(stderr, "Fatal Error: %s\n", text);
    std::_Exit(255);
}
