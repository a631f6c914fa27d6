#pragma once

// The layers of the main screen's widgets, lowest first. Screen::addWidget
// puts a widget below the older ones of its layer, so within a layer the
// order of creation decides too.

#include <cstdint>

namespace Layer {

inline constexpr int32_t Canvas = 0;
inline constexpr int32_t ToolbarBar = 1;
// The pencils and the tool buttons on the bar.
inline constexpr int32_t ToolbarButtons = 3;
// The save button lies a layer above the other tool buttons; a dialog panel
// shares that layer, made later and so drawn below the button.
inline constexpr int32_t SaveButton = 4;
inline constexpr int32_t DialogPanel = 4;
// A dialog's buttons, texts, keys and the colour grid.
inline constexpr int32_t DialogContents = 5;
// The paper picker's thumbnails and the "Working, please wait!" box.
inline constexpr int32_t Thumbnails = 6;
inline constexpr int32_t WorkingBox = 6;
// The start-up picture, the colour picker's marker and the stored pencil sets.
inline constexpr int32_t Topmost = 7;
// The title tab of a dialog, over everything of the main screen.
inline constexpr int32_t TitleTab = 500;

} // namespace Layer
