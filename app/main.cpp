// quillcase: the program in a desktop window.

#include "app/app.h"

int main() { return RunApplication(); }
