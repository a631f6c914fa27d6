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

bool SettingsSnapshot::matches(const SettingsStore& store) const
{
    const std::array<int32_t, 7> numbers{store.activePencil, store.activeEraser, store.page,          store.penSize,
                                         store.pressure,     store.paper,        store.passwordActive};
    if (numbers != numbers_ || store.wrongCodes != wrongCodes_ || store.codeWaitUntil != codeWaitUntil_)
        return false;
    for (size_t s = 0; s < storedSets_.size(); ++s)
        if (!std::equal(storedSets_[s].begin(), storedSets_[s].end(), std::begin(store.storedSets[s])))
            return false;
    return std::equal(pencilColours_.begin(), pencilColours_.end(), std::begin(store.pencilColours)) &&
           std::equal(canvasColours_.begin(), canvasColours_.end(), std::begin(store.canvasColours)) &&
           std::equal(password_.begin(), password_.end(), std::begin(store.password));
}
