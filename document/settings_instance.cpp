// The program's one SettingsStore. Only the program executables link this
// file (library qc_settings_instance), so tests never read or write the
// user's own settings.

#include "document/settings_store.h"
#include "platform/system.h"

namespace {

void saveTheSettings() { theSettings().saveToRegistry(); }

} // namespace

SettingsStore& theSettings()
{
    // Built on first use, so no static object of another file can see it
    // unfilled. The exit handler is registered after the store is built and
    // therefore runs before the store is destroyed.
    static SettingsStore store;
    static const bool savedAtExit = (RegisterAtExit(saveTheSettings), true);
    (void)savedAtExit;
    return store;
}

namespace {

// Fills the store while static objects are built, before main runs.
[[maybe_unused]] SettingsStore& filledBeforeMain = theSettings();

} // namespace
