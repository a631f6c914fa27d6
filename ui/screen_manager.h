#pragma once

#include <cstdint>

#include "foundation/lists.h"
#include "platform/key_press.h"
#include "platform/stylus_sample.h"
#include "raster/raster.h"

class Screen;

// The registered screens, the stack of pushed screens and the current one.
void registerScreen(Screen* screen);
void unregisterScreen(Screen* screen);
Screen* findScreen(int32_t id);
int32_t registeredScreenCount();
Screen* registeredScreen(int32_t index);
bool pushScreen(int32_t id);
void popScreen();
Screen* currentScreen();
void destroyAllScreens();

bool currentScreenLoaded();
bool currentScreenActive();
bool currentScreenFinished(); // true without a current screen
void drawCurrentScreen(Surface& target);
void forwardStylusDown(const StylusSample& sample);
void forwardStylusUp(const StylusSample& sample);
void forwardStylusMove(const StylusSample& sample);
void forwardStylusHover(const StylusSample& sample);
void forwardStylusDown(int32_t x, int32_t y);
void forwardStylusUp(int32_t x, int32_t y);
void forwardStylusMove(int32_t x, int32_t y);
void forwardButtonDown(int32_t key);
void forwardButtonUp(int32_t key);
void forwardKeyDown(const KeyPress& key);
void forwardKeyUp(const KeyPress& key);
void forwardStylusCancel();
void forwardFingerTap(int32_t fingers, int32_t x, int32_t y);
void forwardSuspend();
