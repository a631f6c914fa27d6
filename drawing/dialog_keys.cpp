#include "drawing/dialog_keys.h"

#include "drawing/command_id.h"

std::optional<int32_t> DialogKeys::widgetId(const KeyPress& key)
{
    if (key.modifiers & (KeyPress::Ctrl | KeyPress::Alt))
        return std::nullopt;
    if (key.code == KeyPress::Escape)
        return IdCancel;
    if (key.code == KeyPress::Return)
        return IdOk;
    if (key.code == KeyPress::Backspace)
        return IdFirstKey + kDeleteKeyCharacter;
    if (key.text >= U'a' && key.text <= U'z')
        return IdFirstKey + static_cast<int32_t>(key.text - U'a' + U'A');
    if ((key.text >= U'A' && key.text <= U'Z') || (key.text >= U'0' && key.text <= U'9'))
        return IdFirstKey + static_cast<int32_t>(key.text);
    return std::nullopt;
}
