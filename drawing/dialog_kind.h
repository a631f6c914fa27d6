#pragma once

#include <cstdint>

// Which dialog of the main screen is open; None when no dialog is.
enum class DialogKind : int32_t {
    None,
    PencilColour,
    PageColour,
    Paper,
    SavePicture,
    ConfirmExit,
    SetPassword,
    EnterPassword,
    PencilSets,
    OpenPicture,
};
