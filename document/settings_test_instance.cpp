// theSettings() for test programs: a store with the default values that
// never touches a file. Linking this points the registry at a place that
// cannot exist for the whole test process, so every read gives the default
// and every save fails quietly.

#include "document/settings_store.h"
#include "platform/registry.h"

namespace {

SettingsStore& detachedStore()
{
    SetRegistryFolder("/dev/null/quillcase-tests");
    static SettingsStore store;
    return store;
}

} // namespace

SettingsStore& theSettings()
{
    static SettingsStore& store = detachedStore();
    return store;
}
