#pragma once

// The keys that undo and redo, as the keyboard gives them.

#include "platform/key_press.h"

constexpr KeyPress kCtrlZ{'Z', KeyPress::Ctrl, 0};
constexpr KeyPress kCtrlShiftZ{'Z', KeyPress::Ctrl | KeyPress::Shift, 0};
constexpr KeyPress kCtrlY{'Y', KeyPress::Ctrl, 0};
constexpr KeyPress kRight{KeyPress::Right, KeyPress::NoModifier, 0};
