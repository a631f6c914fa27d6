// Autosave: the pages go to the Autosaver (document/autosaver.h) at every
// frame. The settings are compared with what was last written and written
// on this thread: the file is a few kilobytes, changes come from a dialog's
// tap rather than during a stroke, and the store must not be read by another
// thread while a dialog changes it.

#include "document/settings_store.h"
#include "drawing/main_screen.h"
#include "platform/system.h"

void MainScreen::suspended()
{
    if (!loaded || anotherInstance || !stateTaken)
        return;
    autosaver_.suspended();
    Autosave(GetTickCount());
    WriteSettingsIfChanged(true);
}

void MainScreen::Autosave(int32_t now)
{
    if (!autosaver_.running())
        return;
    autosaver_.write(now);
    WriteSettingsIfChanged(false);
}

void MainScreen::WriteSettingsIfChanged(bool retryFailed)
{
    SettingsStore& store = theSettings();
    if (!settingsWritten_ || !store.canBeSaved())
        return;
    if (settingsWritten_->matches(store) && !(retryFailed && settingsUnsaved_))
        return;
    // A failed write is not tried again at every frame: the values count
    // as taken up until they change again or the next page turn.
    settingsWritten_ = SettingsSnapshot(store);
    settingsUnsaved_ = !store.saveToRegistry();
}
