#pragma once

// The keys of the physical keyboard that stand for an open dialog's own
// widgets, so that a key does exactly what the tap would: Escape is "Cancel",
// Enter "Ok", and a letter, a digit or Backspace the key of the on-screen
// keyboard or keypad with that character. Keys with Ctrl or Alt stand for no
// widget: they are the command table's.

#include <cstdint>
#include <optional>

#include "platform/key_press.h"

class DialogKeys {
public:
    // The id of the widget the key stands for (IdCancel, IdOk, or IdFirstKey
    // plus the capital, digit or delete character); none for another key.
    static std::optional<int32_t> widgetId(const KeyPress& key);
};
