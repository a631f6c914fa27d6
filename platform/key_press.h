#pragma once

#include <cstdint>

// A key as every backend reports it: which key (a virtual key code: the
// arrows 0x25 to 0x28 as the hardware buttons have always been, letters
// 'A'..'Z', digits '0'..'9' and the named codes below), the modifiers held,
// and the character it types (0 for none), so that text entry and shortcuts
// read the same event.
struct KeyPress {
    enum : int32_t {
        Unknown = 0,
        Backspace = 0x08,
        Tab = 0x09,
        Return = 0x0D,
        Escape = 0x1B,
        Space = 0x20,
        Left = 0x25,
        Up = 0x26,
        Right = 0x27,
        Down = 0x28,
        F11 = 0x7A,
    };
    enum : uint32_t {
        NoModifier = 0,
        Shift = 1u << 0,
        Ctrl = 1u << 1,
        Alt = 1u << 2,
    };

    int32_t code = Unknown;
    uint32_t modifiers = NoModifier;
    char32_t text = 0;

    // The press of a key with the character it types: a letter in lower
    // case, or in upper case with either Shift or Caps Lock; a digit without
    // Shift (with it the symbol depends on the keyboard's layout); the space.
    // Nothing while Ctrl or Alt is held, as that makes it a shortcut.
    static KeyPress typed(int32_t key, uint32_t mods, bool capsLock = false)
    {
        KeyPress press{key, mods, 0};
        if (mods & (Ctrl | Alt))
            return press;
        if (key >= 'A' && key <= 'Z')
            press.text = static_cast<char32_t>(((mods & Shift) != 0) != capsLock ? key : key - 'A' + 'a');
        else if (key >= '0' && key <= '9' && !(mods & Shift))
            press.text = static_cast<char32_t>(key);
        else if (key == Space)
            press.text = U' ';
        return press;
    }

    // An arrow key without modifiers: one of the device's hardware buttons.
    bool isHardwareButton() const { return modifiers == NoModifier && code >= Left && code <= Down; }
    bool is(int32_t key, uint32_t mods) const { return code == key && modifiers == mods; }
};
