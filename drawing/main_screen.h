#pragma once

// The program's one screen: the canvas showing one of six pages, the toolbar
// with the pencils and tool buttons, and every dialog of the program as
// widgets plus the `mode` that says which one is open.
//
// Where the members are defined:
//   main_screen.cpp    load, unload, activate, deactivate, the Show operations,
//                      SelectPencil, BuildPencilIcon, page files, close routing
//   canvas.cpp         stylus handlers, BeginStroke and CurrentTool (strokes go
//                      to the PencilEngine member, pencil_engine.h), FillPage
//   commands.cpp       widgetTapped, buttonDown, paint
//   pickers.cpp        dialog frame, colour and paper pickers
//   pencil_sets.cpp    pencil set manager
//   save_picture.cpp   save picture dialog
//   parent_lock.cpp    exit confirmation, parent lock, WritePages

#include <cstdint>
#include <memory>
#include <string>

#include "ui/screen.h"
#include "drawing/pencil_engine.h"
#include "drawing/stroke_tool.h"
#include "foundation/wstring.h"
#include "raster/raster.h"

class BoxWidget;
class CaptionButton;
class Font;
class ImageWidget;
struct OnScreenKeyboard;
class TextBlock;
class TextEntryField;
class TextWidget;
class Widget;
class WidgetGroup;

// Which dialog of the main screen is open.
enum : int32_t {
    ModeNone = 0,
    ModePencilColour = 1,
    ModeCanvasColour = 2,
    ModePaper = 3,
    ModeSavePicture = 4,
    ModeConfirmExit = 5,
    ModeSetPassword = 6,
    ModeEnterPassword = 7,
    ModePencilSets = 8,
};

// The command ids of the main screen's widgets, the ids widgetTapped acts on.
enum : int32_t {
    IdCanvas = 0,
    IdFirstPencil = 1000, // the eight pencils of the toolbar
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
    IdFirstThumbnail = 1112, // the paper picker's fifteen thumbnails
    IdFirstKey = 1153,       // a keyboard's key: this plus the key's character
    IdSetsSave = 1554,
    IdSetsLoad = 1555,
    IdSetsExchange = 1556,
    IdParentLock = 1557,
};

// The six page files, filled by load: page n + 1 is stored in pageFileNames[n].
extern WString pageFileNames[6];

class MainScreen : public Screen {
public:
    static constexpr int32_t kPageCount = 6;
    static constexpr int32_t kPencilCount = 8;
    static constexpr int32_t kPenSizes = PencilEngine::kPenSizes;
    static constexpr int32_t kPaperCount = PencilEngine::kPaperCount;
    static constexpr int32_t kSetCount = 5;
    // The password dialog closes by itself after this many milliseconds.
    static constexpr int32_t kPasswordTimeout = 8000;

    MainScreen();
    ~MainScreen() override;

    // Screen overrides.
    void load() override;
    void unload() override;
    void activate() override;
    void deactivate() override;
    void paint(Surface& target) override;
    void stylusDown(int32_t x, int32_t y) override;
    void stylusUp(int32_t x, int32_t y) override;
    void stylusMove(int32_t x, int32_t y) override;
    void widgetTapped(Widget* widget, int32_t x, int32_t y) override;
    void buttonDown(int32_t key) override;
    // A close request acts as a tap on the close button, but only when no
    // dialog or message box is open and the start-up picture is gone.
    void closeRequested() override;
    // A termination signal: the changed pages are written, then the screen
    // finishes so that the settings are stored on the way out.
    void terminateRequested() override;

    // Toolbar state.
    void SelectPencil(int32_t index);
    void ResetEraserIcon();
    void BuildPencilIcon(int32_t index, RgbColor colour, int32_t set);
    void ShowPageNumber();
    void ShowPenSize();
    void ShowPressure();
    void ShowPaperIcon();

    // Canvas.
    void BeginStroke(int32_t x, int32_t y);
    // What the toolbar has chosen, as the pencil engine draws with it on the
    // current page.
    StrokeTool CurrentTool() const;
    void FillPage(int32_t index, RgbColor colour);

    // Dialog frame and pickers.
    int32_t OpenDialogFrame(const WString& title);
    void CloseDialogFrame();
    void OpenPencilColourPicker();
    void OpenCanvasColourPicker();
    void CloseColourPicker();
    void OpenPaperPicker();
    void ClosePaperPicker();

    // Pencil set manager.
    void OpenPencilSets();
    void SelectSlotAt(int32_t x, int32_t y);
    void UpdateSlotSelection();
    void ClosePencilSets();

    // Save picture dialog.
    void OpenSavePicture();
    void CloseSavePicture();

    // Exit confirmation and parent lock.
    void AskKeepLock();
    void OpenExitConfirmation();
    void CloseExitConfirmation();
    void OpenSetPassword();
    void CloseSetPassword();
    void OpenEnterPassword();
    void CloseEnterPassword();
    // Ok of the set-password dialog with four digits typed: the code's digest
    // becomes the lock in force and the dialog closes.
    void AcceptNewPassword();
    // Whether the code typed in the password dialog is the lock in force.
    bool PasswordMatches();
    // Writes the changed pages. False when one could not be written and the
    // user chose to keep the program running (asked only with askOnFailure).
    bool WritePages(bool askOnFailure = true);

    // Pages.
    SurfacePtr pages[kPageCount];
    ImageWidget* canvasWidget = nullptr;
    Font* textFont = nullptr;
    Font* buttonFont = nullptr;
    int32_t displayWidth = 240;
    int32_t displayHeight = 320;

    // Strokes, and the tool state.
    PencilEngine pencilEngine;
    int32_t activePencil = 0;
    bool activeEraser = false;
    int32_t page = 0;
    int32_t penSize = 1;
    int32_t pressure = 1;
    int32_t paper = 0;

    // Toolbar.
    WidgetGroup* toolbar = nullptr;
    // The time of the eraser button's last wiggle (0 at start).
    int32_t lastWiggle = 0;
    Surface* pencilColourMask = nullptr;
    Surface* pencilBase = nullptr;
    Surface* pencilShape = nullptr;
    SurfacePtr pencilIcons[kPencilCount];
    Surface* paperFrame = nullptr;
    SurfacePtr paperIcon;
    Surface* paperTextures[kPaperCount] = {};

    // Paper picker, present while ModePaper is in force.
    ImageWidget* paperThumbs[kPaperCount] = {};
    BoxWidget* paperFrames[kPaperCount] = {};

    ImageWidget* pencilWidgets[kPencilCount] = {};

    // Pencil set manager, present while ModePencilSets is in force.
    SurfacePtr setIcons[kSetCount * kPencilCount];
    ImageWidget* setIconWidgets[kSetCount * kPencilCount] = {};
    BoxWidget* slotHighlight = nullptr;
    int32_t selectedSlot = -1;
    Rect slotRects[kSetCount];
    TextBlock* setsHelp = nullptr;
    CaptionButton* setsSaveButton = nullptr;
    CaptionButton* setsLoadButton = nullptr;
    CaptionButton* setsExchangeButton = nullptr;

    ImageWidget* toolbarBar = nullptr;
    ImageWidget* eraserButton = nullptr;
    ImageWidget* clearButton = nullptr;
    ImageWidget* closeButton = nullptr;
    ImageWidget* saveButton = nullptr;
    ImageWidget* splash = nullptr;
    ImageWidget* setsButton = nullptr;
    ImageWidget* pageNumber = nullptr;
    ImageWidget* penSizeButton = nullptr;
    ImageWidget* pressureButton = nullptr;
    ImageWidget* paperButton = nullptr;

    // Shared dialog widgets, created hidden by load.
    BoxWidget* workingBox = nullptr;
    BoxWidget* dialogPanel = nullptr;
    CaptionButton* dialogTitle = nullptr;
    BoxWidget* colourMarker = nullptr;
    ImageWidget* colourPicker = nullptr;
    CaptionButton* okButton = nullptr;
    CaptionButton* cancelButton = nullptr;
    CaptionButton* parentLockButton = nullptr;

    // Save picture dialog, present while ModeSavePicture is in force.
    std::unique_ptr<OnScreenKeyboard> saveKeyboard;
    TextEntryField* fileNameField = nullptr;

    // Parent-lock keypad, present while a password dialog is open.
    std::unique_ptr<OnScreenKeyboard> keypad;
    TextEntryField* passwordField = nullptr;

    WString lockPassword;
    TextWidget* countdownLabel = nullptr;
    int32_t dialogOpenTime = 0;
    TextBlock* dialogMessage = nullptr;
    int32_t mode = ModeNone;
    WString pictureFileName;
    bool pageModified[kPageCount] = {};

    // Nesting depth of widgetTapped: a message box or feedback wait of a
    // command is running while it is above 0.
    int32_t commandDepth = 0;

    // Another copy of the program holds the data folder: this one shows a
    // notice and ends without touching any file.
    bool anotherInstance = false;
    // A termination arrived; activation, which clears the finished flag,
    // must not keep the program running.
    bool endRequested = false;
    // activate has taken the state from the settings store, so deactivate
    // has something to give back.
    bool stateTaken = false;

private:
    void LoadPages();
    void BuildToolbar();
    void BuildDialogWidgets();
    void ShowSplash();
    void TapCloseButton();
    void PickColour(Widget* widget, int32_t x, int32_t y);
    void PressOk();
    void SavePicture();
    void SelectPaper(int32_t k);
    void SetsSave();
    void SetsLoad();
    void SetsExchange();
    void ShowCurrentPage();
    void ToggleToolbar();
};

// Where the page files are kept: $XDG_DATA_HOME/Orvanta/Quillcase (by default
// ~/.local/share/Orvanta/Quillcase); empty when no home folder is known.
std::string QuillcaseDataFolder();
