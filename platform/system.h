#pragma once

#include <cstdint>

// Operating-system services the program uses, provided by the backend in
// use (the SDL desktop backend or the headless one for tests).

// Milliseconds since some fixed moment; compare and subtract as signed 32-bit.
int32_t GetTickCount();

void SleepMs(int32_t milliseconds);

// Takes and dispatches every pending window message without blocking: stylus
// events are queued on the current screen, buttons reach it at once.
void PumpMessages();

// Registers a function to run at normal program exit.
void RegisterAtExit(void (*function)());

// Reports a failure the program cannot go on from: the text goes to standard
// error and, where a display exists, into a message box captioned
// "Fatal Error"; then the process exits with status 255.
[[noreturn]] void FatalError(const char* text);
