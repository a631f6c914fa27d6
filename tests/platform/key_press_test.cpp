// The character a key types, by its modifiers and Caps Lock: what the window
// backend and the scenario runner both report.

#include "platform/key_press.h"

#include <gtest/gtest.h>

namespace {

// Each row passes a key, its modifier bits and the Caps Lock state to typed(), then checks all
// three fields of the press it returns.
TEST(KeyPressTest, TypedTextFollowsShiftCapsLockAndShortcuts)
{
    constexpr uint32_t none = KeyPress::NoModifier, shift = KeyPress::Shift, ctrl = KeyPress::Ctrl, alt = KeyPress::Alt;
    struct Case {
        int32_t key;
        uint32_t mods;
        bool caps;
        // Zero means that the key types no character.
        char32_t text;
    };
    // Shift and Caps Lock cancel out for letters: Q with either alone gives 'Q', with both 'q'.
    // Caps Lock leaves digits alone, while a shifted digit gives no text. Ctrl or Alt suppresses
    // the text, even that of Space.
    const Case cases[] = {
        {'A', none, false, U'a'},
        {'Z', shift, false, U'Z'},
        {'Q', none, true, U'Q'},
        {'Q', shift, true, U'q'},
        {'Z', ctrl, false, 0},
        {'Z', ctrl | shift, false, 0},
        {'F', alt, true, 0},
        {'0', none, false, U'0'},
        {'9', none, true, U'9'},
        {'1', shift, false, 0},
        {'5', ctrl, false, 0},
        {KeyPress::Space, none, false, U' '},
        {KeyPress::Space, shift, false, U' '},
        {KeyPress::Space, ctrl, false, 0},
        {KeyPress::Return, none, false, 0},
        {KeyPress::Backspace, none, false, 0},
        {KeyPress::Tab, shift, false, 0},
        {KeyPress::Escape, none, false, 0},
        {KeyPress::Down, none, false, 0},
        {KeyPress::F11, none, false, 0},
        {KeyPress::Unknown, shift, true, 0},
    };
    for (const Case& c : cases) {
        const KeyPress press = KeyPress::typed(c.key, c.mods, c.caps);
        // Code and modifiers must come back unchanged even when the text is 0, as for Ctrl+Z.
        EXPECT_EQ(press.code, c.key);
        EXPECT_EQ(press.modifiers, c.mods);
        // Compared as integers, so a mismatch prints numeric character codes.
        EXPECT_EQ(static_cast<uint32_t>(press.text), static_cast<uint32_t>(c.text))
            << "key " << c.key << " mods " << c.mods << " caps " << c.caps;
    }
}

} // namespace
