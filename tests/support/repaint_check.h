#pragma once

// Every headless session of the tests compares each frame with a full
// repaint and each present with the whole back buffer, so a test that draws,
// undoes, opens or turns a page also proves that the screen shows it. A
// difference fails the running test with the frame and the pixel; the
// session goes on.

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "ui/screen.h"

inline void FailOnFrameDifference(const char* message) { ADD_FAILURE() << message; }

// On at a fixture's SetUp, off at its TearDown.
inline void CheckEveryFrame(bool on)
{
    Screen::SetRepaintCheck(on, on ? FailOnFrameDifference : nullptr);
    HeadlessSetPresentCheck(on, on ? FailOnFrameDifference : nullptr);
}
