#include "ui/screen_manager.h"

#include <memory>

#include "ui/image_cache.h"
#include "ui/screen.h"

namespace {

// Constructed on first use, so that screens registering themselves from
// static constructors in other files always find them built.
std::unique_ptr<PtrList<Screen>>& registry()
{
    static std::unique_ptr<PtrList<Screen>> list;
    return list;
}

PtrList<Screen>& stack()
{
    static PtrList<Screen> list;
    return list;
}

Screen* current = nullptr;

} // namespace

void registerScreen(Screen* screen)
{
    auto& list = registry();
    if (!list)
        list = std::make_unique<PtrList<Screen>>();
    list->append(screen);
}

void unregisterScreen(Screen* screen)
{
    auto& list = registry();
    if (!list)
        return;
    list->removeValue(screen);
    if (list->count() == 0)
        list.reset();
}

Screen* findScreen(int32_t id)
{
    const auto& list = registry();
    if (!list)
        return nullptr;
    for (Screen* screen : *list)
        if (screen->id == id)
            return screen;
    return nullptr;
}

int32_t registeredScreenCount()
{
    const auto& list = registry();
    return list ? list->count() : 0;
}

Screen* registeredScreen(int32_t index) { return (*registry())[index]; }

bool pushScreen(int32_t id)
{
    Screen* screen = findScreen(id);
    if (!screen)
        return false;
    current = screen;
    stack().append(screen);
    return true;
}

void popScreen()
{
    if (current) {
        current->deactivate();
        current->finished = true;
        current->active = false;
    }
    auto& pushed = stack();
    if (pushed.count() > 0)
        pushed.removeAt(pushed.count() - 1);
    if (pushed.count() == 0) {
        current = nullptr;
        return;
    }
    current = pushed[pushed.count() - 1];
    current->uncovered();
}

Screen* currentScreen() { return current; }

void destroyAllScreens()
{
    const int32_t count = registeredScreenCount();
    for (int32_t i = 0; i < count; ++i) {
        Screen* screen = registeredScreen(i);
        current = screen;
        if (screen->loaded) {
            screen->unload();
            screen->loaded = false;
        }
        delete screen;
    }
    // Neither the stack nor the registry may keep pointers to destroyed
    // screens: a later push or a second tear-down would reach freed memory.
    // The registrations' own removal at exit then finds nothing to remove.
    stack().clear();
    registry().reset();
    ReleaseImageCache();
    current = nullptr;
}

bool currentScreenLoaded() { return current && current->loaded; }

bool currentScreenActive() { return current && current->active; }

bool currentScreenFinished() { return !current || current->finished; }

void drawCurrentScreen(Surface& target)
{
    if (current)
        current->draw(target);
}

void forwardStylusDown(const StylusSample& sample)
{
    if (current)
        current->queueStylusDown(sample);
}

void forwardStylusDown(int32_t x, int32_t y)
{
    if (current)
        current->queueStylusDown(x, y);
}

void forwardStylusUp(const StylusSample& sample)
{
    if (current)
        current->queueStylusUp(sample);
}

void forwardStylusUp(int32_t x, int32_t y)
{
    if (current)
        current->queueStylusUp(x, y);
}

void forwardStylusMove(const StylusSample& sample)
{
    if (current)
        current->queueStylusMove(sample);
}

void forwardStylusHover(const StylusSample& sample)
{
    if (current)
        current->queueStylusHover(sample);
}

void forwardStylusMove(int32_t x, int32_t y)
{
    if (current)
        current->queueStylusMove(x, y);
}

void forwardButtonDown(int32_t key)
{
    if (current)
        current->queueButtonDown(key);
}

void forwardButtonUp(int32_t key)
{
    if (current)
        current->queueButtonUp(key);
}

void forwardKeyDown(const KeyPress& key)
{
    if (current)
        current->queueKeyDown(key);
}

void forwardKeyUp(const KeyPress& key)
{
    if (current)
        current->queueKeyUp(key);
}

void forwardStylusCancel()
{
    if (current)
        current->queueStylusCancel();
}

void forwardFingerTap(int32_t fingers, int32_t x, int32_t y)
{
    if (current)
        current->queueFingerTap(fingers, x, y);
}

void forwardSuspend()
{
    if (current)
        current->suspended();
}
