#pragma once

#include <cstdint>

// The images built into the program, by resource id. Masks have the size of
// the image they belong to; glyph strips are the fonts of the same id.
enum class ImageId : int32_t {
    None = 0, // no image (a widget or button without a mask)

    Eraser = 154,           // toolbar eraser button
    TextFont = 157,         // glyph strip: labels, dialog messages, the version line
    InfoIcon = 158,         // icon of a message
    QuestionIcon = 161,     // icon of a question
    BlankPage = 162,        // toolbar button that clears the page
    CloseButton = 163,      // toolbar close button
    EraserSource = 164,     // colour source of the eraser stamp
    PencilColourMask = 165, // where a pencil icon shows its colour
    PencilBase = 166,       // uncoloured pencil, the base of every pencil icon
    ColourGrid = 167,       // colour swatches of the colour pickers
    TitlePicture = 168,     // start-up picture
    PageDigits = 169,       // toolbar page number: ten digit cells 10 wide
    PenSizes = 170,         // toolbar pen-size button: four cells 15 wide
    PaperTexture2 = 171,    // the fifteen paper textures, by texture index
    PaperTexture0 = 172,
    PaperTexture1 = 173,
    ColourStamp3 = 174, // the colour stamps, by pen size
    ColourStamp0 = 175,
    ColourStamp1 = 176,
    ColourStamp2 = 177,
    Pressures = 178, // toolbar pressure button: four cells 15 wide
    PaperTexture9 = 179,
    PaperTexture3 = 180,
    PaperTexture4 = 181,
    PaperTexture5 = 182,
    PaperTexture6 = 183,
    PaperTexture7 = 184,
    PaperTexture8 = 185,
    PaperFrame = 186, // frame of the toolbar paper button
    SaveButton = 187, // toolbar save button
    EntryFont = 189,  // glyph strip of the text entry field and the keyboards
    ToolbarBar = 190, // toolbar background
    PaperTexture14 = 191,
    PaperTexture10 = 192,
    PaperTexture11 = 193,
    PaperTexture12 = 194,
    PaperTexture13 = 195,
    InfoIconMask = 205,
    QuestionIconMask = 207,
    PencilMask = 208,  // pencil silhouette, the mask of the pencil icons
    StampShape0 = 209, // the stamp shapes, by pen size
    StampShape1 = 210,
    StampShape2 = 211,
    StampShape3 = 212,
    EraserMask = 213,
    CloseButtonMask = 214,
    EraserShape = 215,      // soft dot of the eraser stamp
    PencilSetsButton = 216, // toolbar pencil-set button
    BlankPageMask = 220,
    PencilSetsMask = 222,
    ButtonFace = 224,        // normal face of caption buttons
    ButtonFaceMask = 225,    // mask of both caption button faces
    ButtonFont = 226,        // glyph strip of caption buttons and dialog titles
    ButtonFacePressed = 227, // pressed face of caption buttons
    TitleFaceMask = 228,
    TitleFace = 229,  // face of the dialog title
    TickSymbol = 230, // tick beside the caption of Ok and Yes
    TickSymbolMask = 231,
    CrossSymbol = 232, // cross beside the caption of Cancel and No
    CrossSymbolMask = 233,
};

// The colour stamps, the stamp shapes and the paper textures in index order.
inline constexpr ImageId kColourStampIds[4] = {ImageId::ColourStamp0, ImageId::ColourStamp1, ImageId::ColourStamp2,
                                               ImageId::ColourStamp3};
inline constexpr ImageId kStampShapeIds[4] = {ImageId::StampShape0, ImageId::StampShape1, ImageId::StampShape2,
                                              ImageId::StampShape3};
inline constexpr ImageId kPaperTextureIds[15] = {
    ImageId::PaperTexture0,  ImageId::PaperTexture1,  ImageId::PaperTexture2,  ImageId::PaperTexture3,
    ImageId::PaperTexture4,  ImageId::PaperTexture5,  ImageId::PaperTexture6,  ImageId::PaperTexture7,
    ImageId::PaperTexture8,  ImageId::PaperTexture9,  ImageId::PaperTexture10, ImageId::PaperTexture11,
    ImageId::PaperTexture12, ImageId::PaperTexture13, ImageId::PaperTexture14};
