// A tiny program with the program's own store, for the settings tests: it
// deletes the settings file at once, reports what the store already holds,
// changes the page and ends, leaving the save to the exit handler.

#include "document/settings_store.h"
#include "platform/registry.h"
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void RegisterAtExit(void (*function)()) { std::atexit(function); }

int main()
{
    const std::string file = RegistryFileForKey(u"Software\\Orvanta\\Quillcase");
    unlink(file.c_str());
    SettingsStore& store = theSettings();
    std::printf("page=%d pensize=%d locked=%d file=%d\n", store.page, store.penSize,
                store.verifyPassword(u"1234") ? 1 : 0, access(file.c_str(), F_OK) == 0 ? 1 : 0);
    store.page = 5;
    return 0;
}
