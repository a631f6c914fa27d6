#include "drawing/command_table.h"

#include <algorithm>
#include <charconv>
#include <utility>

void CommandTable::add(Command command) { commands_.push_back(std::move(command)); }

const CommandTable::Command* CommandTable::forId(int32_t id) const
{
    for (const Command& command : commands_)
        if (id >= command.id && id < command.id + command.count)
            return &command;
    return nullptr;
}

const CommandTable::Command* CommandTable::forKey(const KeyPress& key) const
{
    for (const Command& command : commands_)
        for (const KeyPress& k : command.keys)
            if (key.is(k.code, k.modifiers))
                return &command;
    return nullptr;
}

const CommandTable::Command* CommandTable::forButton(int32_t button) const
{
    for (const Command& command : commands_)
        if (std::find(command.buttons.begin(), command.buttons.end(), button) != command.buttons.end())
            return &command;
    return nullptr;
}

void CommandTable::runAt(const Command& command, int32_t id)
{
    if (command.run && isEnabled(command))
        command.run(id - command.id);
}

bool CommandTable::run(int32_t id) const
{
    const Command* command = forId(id);
    if (!command || !isEnabled(*command))
        return false;
    runAt(*command, id);
    return true;
}

// A key of a command is taken whether or not the command may act now: with
// the undo keys nothing happens while there is nothing to undo, and nothing
// else has them either.
bool CommandTable::runKey(const KeyPress& key, bool dialogOpen) const
{
    const Command* command = forKey(key);
    if (!command || (dialogOpen && !command->overDialogs))
        return false;
    runAt(*command, command->id);
    return true;
}

bool CommandTable::runButton(int32_t button) const
{
    const Command* command = forButton(button);
    if (!command)
        return false;
    runAt(*command, command->id);
    return true;
}

std::optional<int32_t> CommandTable::idNamed(std::string_view name) const
{
    for (const Command& command : commands_) {
        if (command.name.empty() || !name.starts_with(command.name))
            continue;
        const std::string_view rest = name.substr(command.name.size());
        if (command.count == 1) {
            if (rest.empty())
                return command.id;
            continue;
        }
        int32_t number = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (error == std::errc() && end == rest.data() + rest.size() && !rest.starts_with('0') && number >= 1 &&
            number <= command.count)
            return command.id + number - 1;
    }
    return std::nullopt;
}

std::vector<std::string> CommandTable::names() const
{
    std::vector<std::string> out;
    for (const Command& command : commands_) {
        if (command.name.empty())
            continue;
        if (command.count == 1)
            out.push_back(command.name);
        else
            for (int32_t i = 1; i <= command.count; ++i)
                out.push_back(command.name + std::to_string(i));
    }
    return out;
}

std::vector<KeyPress> CommandTable::shortcutKeys() const
{
    std::vector<KeyPress> out;
    for (const Command& command : commands_)
        for (const KeyPress& key : command.keys)
            if (key.modifiers & (KeyPress::Ctrl | KeyPress::Alt))
                out.push_back(key);
    return out;
}
