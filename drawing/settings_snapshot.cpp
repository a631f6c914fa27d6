#include "drawing/settings_snapshot.h"

#include <algorithm>
#include <iterator>

SettingsSnapshot::SettingsSnapshot(const SettingsStore& store)
    : numbers_{store.activePencil, store.activeEraser, store.page,          store.penSize,
               store.pressure,     store.paper,        store.passwordActive},
      wrongCodes_(store.wrongCodes), codeWaitUntil_(store.codeWaitUntil)
{
    std::copy(std::begin(store.pencilColours), std::end(store.pencilColours), pencilColours_.begin());
    for (size_t s = 0; s < storedSets_.size(); ++s)
        std::copy(std::begin(store.storedSets[s]), std::end(store.storedSets[s]), storedSets_[s].begin());
    std::copy(std::begin(store.canvasColours), std::end(store.canvasColours), canvasColours_.begin());
    std::copy(std::begin(store.password), std::end(store.password), password_.begin());
}
