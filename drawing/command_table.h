#pragma once

// The main screen's commands, each once: its id (drawing/command_id.h), the
// name by which tests and scenario scripts find its widget, the keys and
// hardware buttons that stand for it, whether it may act now and what it
// does. A toolbar button's tap and its keys both run it, so the two cannot
// drift apart. A range command (the pencils) is count ids from its first;
// its widgets are named after it with the number from 1 ("pencil1") and its
// run is given the index within the range.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/command_id.h"
#include "platform/key_press.h"

class CommandTable {
public:
    struct Command {
        int32_t id = 0;
        int32_t count = 1;
        std::string name{};
        // Keys of the keyboard, matched with exactly their modifiers.
        std::vector<KeyPress> keys{};
        // The device's hardware buttons (KeyPress::Left .. Down).
        std::vector<int32_t> buttons{};
        // The keys act even while a dialog is open (once the dialog has
        // left them); otherwise the dialog's keys are all the dialog's.
        bool overDialogs = false;
        // Empty: always.
        std::function<bool()> enabled{};
        std::function<void(int32_t index)> run{};
    };

    void add(Command command);

    // The command of a widget id, of a key with its modifiers, of a hardware
    // button; null for none.
    const Command* forId(int32_t id) const;
    const Command* forKey(const KeyPress& key) const;
    const Command* forButton(int32_t button) const;

    static bool isEnabled(const Command& command) { return !command.enabled || command.enabled(); }
    // Runs the command of the id when it is enabled; false when the id is
    // no command's or it was not enabled.
    bool run(int32_t id) const;
    bool runKey(const KeyPress& key, bool dialogOpen) const;
    bool runButton(int32_t button) const;

    // The widget id of a name ("save", "pencil3"), or none.
    std::optional<int32_t> idNamed(std::string_view name) const;
    // The names, a range's each on its own ("pencil1" .. "pencil8").
    std::vector<std::string> names() const;
    // Every key with Ctrl or Alt that a command answers: the web page keeps
    // them from the browser's own shortcuts.
    std::vector<KeyPress> shortcutKeys() const;

private:
    static void runAt(const Command& command, int32_t id);

    std::vector<Command> commands_;
};
