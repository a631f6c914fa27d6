#pragma once

// The command ids of the main screen's widgets: what a tapped widget means
// to the open dialog and to the main screen's command table
// (drawing/command_table.h). A range id is the first of as many ids as the
// count beside it says.

#include <cstdint>

enum CommandId : int32_t {
    IdCanvas = 0,
    IdFirstPencil = 1000, // the toolbar's pencils, kPencilCount of them
    IdEraser = 1100,
    IdClear = 1101,
    IdClose = 1102,
    IdPageNumber = 1103,
    IdColourGrid = 1104,
    IdCancel = 1105,
    IdOk = 1106,
    IdPenSize = 1107,
    IdPaper = 1108,
    IdPressure = 1109,
    IdSave = 1110,
    IdPencilSets = 1111,
    IdFirstThumbnail = 1112, // the paper picker's thumbnails, kPaperCount of them
    IdFirstKey = 1153,       // a keyboard's key: this plus the key's character
    IdSetsSave = 1554,
    IdSetsLoad = 1555,
    IdSetsExchange = 1556,
    IdParentLock = 1557,
    // Past the 500 ids a keyboard takes from IdFirstKey, so that no key
    // handler claims them while the save picture keyboard is up.
    IdUndo = 1699,
    IdOpenPicture = 1700,
    IdPreviousPictures = 1701,
    IdNextPictures = 1702,
    IdFirstPicture = 1703, // the open picture dialog's thumbnails, kPicturesPerPage of them
    IdRedo = 1715,
    IdToolbarHandle = 1716,
    // Commands of keys and hardware buttons alone, with no widget.
    IdPageDown = 1717,
    IdPageUp = 1718,
    IdToggleToolbar = 1719,
    IdFullscreen = 1720,
    // The exit confirmation's sound button.
    IdSound = 1721,

    // The open picture dialog's actions on the chosen picture.
    IdOpenChosen = 1730,
    IdShareChosen = 1731,
    IdPrintChosen = 1732,
    IdDeleteChosen = 1734,
    // The save picture dialog's "Print" (the current page).
    IdPrintPage = 1733,
};

// The character of the keyboards' delete key ("x", drawn as an arrow in the
// key font); the capitals and digits are the keys' own characters.
inline constexpr int32_t kDeleteKeyCharacter = 'x';

// The pencils of the toolbar and the paper textures.
inline constexpr int32_t kPencilCount = 8;
inline constexpr int32_t kPaperCount = 15;
// The thumbnails on one page of the open picture dialog.
inline constexpr int32_t kPicturesPerPage = 8;

static_assert(IdFirstPicture + kPicturesPerPage <= IdRedo, "the picture thumbnails' ids run into the next ones");
