#pragma once

// The program's one screen: the canvas showing the current page of the
// sketchbook, the toolbar with the pencils and tool buttons, and at most one
// open dialog, which gets every event first (drawing/dialog.h). The drawing
// itself is document/'s: the Sketchbook (pages, versions, files, history),
// the StrokeSession (the stroke under way and its pencil engine), the
// ToolState (what the toolbar has chosen) and the Autosaver; the screen shows
// them and routes the input to them. A dialog is given what it needs and no
// more: every one the screen's DialogContext (the display's size, the notice,
// the working box), the dialogs that change the drawing the document's
// objects they change and the screen's DrawingView, which shows the change
// on the toolbar, and the lock dialogs the run's ParentLock.
//
// The commands of the toolbar, the keys and the hardware buttons are filled
// into the command table by MainScreenCommands through the screen's
// CommandRouter; the toolbar's widgets are made by ToolbarBuilder.
//
// Where the members are defined:
//   main_screen.cpp    construction, load, unload, activate, deactivate, the
//                      toolbar's Show and Select operations, TurnPage, the
//                      canvas's buttons and message boxes, page files,
//                      WritePages, close routing, suspended, termination
//   canvas.cpp         stylus handlers (strokes go to the StrokeSession) and
//                      CurrentTool, the page's clear
//   commands.cpp       the named widgets, widgetTapped, opening and closing
//                      the dialogs, the DrawingView operations, buttonDown,
//                      keyDown with the dialog's keys, full screen, undo and
//                      redo, paint and paintTimer

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/autosaver.h"
#include "document/pencil_engine.h"
#include "document/sketchbook.h"
#include "document/stroke_session.h"
#include "document/stroke_tool.h"
#include "document/tool_state.h"
#include "drawing/canvas_buttons.h"
#include "drawing/command_id.h"
#include "drawing/command_router.h"
#include "drawing/command_table.h"
#include "drawing/data_folder.h"
#include "drawing/dialog.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/eraser_wiggle.h"
#include "drawing/main_screen_parts.h"
#include "drawing/notice_boxes.h"
#include "drawing/parent_lock.h"
#include "drawing/sound_cues.h"
#include "drawing/toolbar_icons.h"
#include "foundation/wstring.h"
#include "platform/game.h"
#include "raster/raster.h"
#include "ui/screen.h"
#include "ui/timed_effects.h"

class BoxWidget;
class Font;
class ImageWidget;
class Widget;
class WidgetGroup;

// The widgets and icons are a private base, so the screen's own code names
// them as members and the tests read them through parts().
class MainScreen : public Screen,
                   private DialogContext,
                   private DrawingView,
                   private CommandRouter,
                   private MainScreenParts {
public:
    static constexpr int32_t kPageCount = Sketchbook::kPageCount;
    static constexpr int32_t kPencilCount = ::kPencilCount;
    static constexpr int32_t kPenSizes = PencilEngine::kPenSizes;
    static constexpr int32_t kPaperCount = ::kPaperCount;

    MainScreen();
    ~MainScreen() override;

    // Screen overrides.
    void load() override;
    void unload() override;
    void activate() override;
    void deactivate() override;
    void paint(Surface& target) override;
    int32_t paintTimer(int32_t now) override;
    // A down is offered to the open dialog first; one on the canvas with no
    // tappable widget over it starts a stroke, unless a dialog is open.
    void stylusDown(int32_t x, int32_t y) override;
    void stylusUp(int32_t x, int32_t y) override;
    void stylusMove(int32_t x, int32_t y) override;
    // A tapped widget is offered to the open dialog first, and what it does
    // not consume runs the command of the widget's id.
    void widgetTapped(Widget* widget, int32_t x, int32_t y) override;
    void buttonDown(int32_t key) override;
    // With a dialog open, Escape, Enter, letters, digits and Backspace act
    // as its buttons and keys. The rest are the command table's: F11
    // switches full screen (also over a dialog); with no dialog, Ctrl+Z and
    // the Right key undo, Ctrl+Shift+Z and Ctrl+Y redo. What is left goes to
    // the base. No key draws.
    void keyDown(const KeyPress& key) override;
    // A second finger landed on a young stroke: its marks are taken back and
    // it leaves no undo step.
    void stylusCancel() override;
    // Two fingers undo, three redo.
    void fingerTap(int32_t fingers, int32_t x, int32_t y) override;
    // A close request acts as a tap on the close button, but only when no
    // dialog or message box is open and the start-up picture is gone.
    void closeRequested() override;
    // A termination signal: the changed pages are written, then the screen
    // finishes so that the settings are stored on the way out.
    void terminateRequested() override;
    // The window lost the focus or was minimised: the changed pages and
    // settings are written in the background at once.
    void suspended() override;

    // Toolbar state.
    void SelectPencil(int32_t index) override;
    // The eraser chosen (and no pencil), its button raised.
    void SelectEraser() override;
    void ResetEraserIcon();
    // The eraser button's place while the eraser is selected.
    void RaiseEraserIcon();
    static constexpr int32_t kEraserRaisedY = 1;
    void ShowPageNumber();
    void ShowPenSize() override;
    void ShowPressure() override;
    void ShowPaperIcon();

    // Canvas.
    // The current page filled with colour, which becomes its canvas colour,
    // as one undo step; with joinLast a fill that follows a fill directly
    // joins its step.
    void ClearPage(RgbColor colour, bool joinLast) override;

    // Undo and redo of the current page. They act only with no dialog open,
    // no stroke under way and the start-up picture gone; false when nothing
    // was done.
    bool Undo() override;
    bool Redo() override;
    // The buttons that stand on the canvas follow the state: the undo button
    // is dimmed while the current page has nothing to undo, the redo button
    // beside it shows only while there is something to redo, and with them
    // the toolbar's handle hides while a dialog or a message box is open.
    void ShowUndoState();

    // The open dialog, or null when none is.
    Dialog* OpenDialog() const override;
    DialogKind OpenDialogKind() const;
    // Writes the changed pages. False when one could not be written and the
    // user chose to keep the program running (asked only with askOnFailure).
    bool WritePages(bool askOnFailure = true);

    // The drawing: the pages with their history and files, the stroke under
    // way, what the toolbar has chosen.
    Sketchbook& sketchbook() { return book_; }
    const Sketchbook& sketchbook() const { return book_; }
    StrokeSession& strokes() { return strokes_; }
    const ToolState& tools() const { return tools_; }
    // The undo and redo buttons and the toolbar's handle.
    const CanvasButtons& canvasButtons() const { return canvasButtons_; }
    // The working box and the notice.
    const NoticeBoxes& boxes() const { return boxes_; }
    // The pencils' and the paper button's pictures.
    const ToolbarIcons& toolbarIcons() const { return icons_; }

    // Every command of the toolbar, the keys and the hardware buttons.
    const CommandTable& commands() const { return commands_; }
    // The visible, tappable widget of a command's name ("save", "pencil3",
    // "undo") or the open dialog's "ok" or "cancel"; null when none is on
    // the screen with its centre on the display. WidgetNames lists every
    // name.
    Widget* NamedWidget(std::string_view name) const;
    std::vector<std::string> WidgetNames() const;

    // The canvas, the toolbar's widgets and the start-up picture, for
    // reading.
    const MainScreenParts& parts() const { return *this; }

    // The parent lock of this run, and the digest of its code in force
    // (empty when unlocked).
    ParentLock& parentLock() { return lock_; }
    const WString& LockInForce() const { return lock_.inForce(); }
    void SetLockInForce(const WString& digest) { lock_.setInForce(digest); }

private:
    // DialogContext.
    int32_t displayWidth() const override { return kDisplayWidth; }
    int32_t displayHeight() const override { return kDisplayHeight; }
    void showNotice(const WString& text) override { boxes_.showNotice(text); }
    void showWorkingBox(const WString& caption) override { boxes_.showWorking(caption); }
    void hideWorkingBox() override { boxes_.hideWorking(); }
    void pictureSaved() override { sound_.pictureSaved(); }
    // Screen: a message box's answer clicks as a button's tap does.
    void messageBoxAnswered() override { sound_.tapped(); }
    // What the dialogs are given of the screen.
    DialogContext& dialogContext() override { return *this; }
    DrawingView& drawingView() override { return *this; }
    // DrawingView.
    void pencilColourChanged(int32_t pencil) override;
    void pencilColoursChanged() override;
    void paperChanged() override { ShowPaperIcon(); }
    void historyChanged() override { ShowUndoState(); }

    void LoadPages();
    void ShowSplash();
    // CommandRouter, besides the public operations.
    void TurnPage(int32_t page) override;
    bool ToolbarHidden() const override;
    bool CloseAllowed() const override { return !OpenDialog() && splash == nullptr; }
    void TapCloseButton() override;
    // A close request that came while a message box waited, once none does.
    void TakeUpPendingClose();
    void ShowCurrentPage();
    void ToggleToolbar() override;
    // A key for the open dialog, as a tap on the widget it stands for; true
    // when the key is one of those the dialogs take.
    bool DialogKey(const KeyPress& key);
    // The visible, tappable widget with that id, or null.
    Widget* VisibleWidget(int32_t id) const;
    void ToggleFullscreen() override;
    // A message box of the main screen (askYesNo, showMessage or one asked
    // on its behalf): the canvas's buttons hide while it is up.
    bool RunMessageBox(const std::function<bool()>& box) override;
    bool UndoAllowed() const;
    // One step back (redo false) or forward in the current page's history.
    bool TakeHistoryStep(bool redo);
    // What the toolbar has chosen, as the pencil engine draws with it on the
    // current page.
    StrokeTool CurrentTool() const;
    // The stroke session's sample of a stylus point.
    StylusSample SampleAt(int32_t x, int32_t y) const;

    // Opens the dialog in the place of the open one, if any.
    void ShowDialog(std::unique_ptr<Dialog> dialog) override;
    // Does what the dialog's reply asks; the dialog may be closed already.
    void FollowReply(Dialog& dialog, const DialogReply& reply);
    // Closes the dialog; it is destroyed once no command is running, since
    // one of its handlers may still be on the stack.
    void CloseDialog(Dialog& dialog);
    void DestroyClosedDialogs();
    // A stylus down offered to the open dialog before the tap.
    void DialogStylusDown(int32_t x, int32_t y);

    Font* textFont = nullptr;

    // The code in force and the wrong codes typed in a row with the wait
    // they earned.
    ParentLock lock_;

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

    Sketchbook book_;
    // The settings store's ToolState part, the one copy of the toolbar's
    // choice and the colours.
    ToolState& tools_;
    CanvasButtons canvasButtons_;
    NoticeBoxes boxes_;
    ToolbarIcons icons_;
    EraserWiggle wiggle_;
    // Made with the screen: its random source starts from the tick count at
    // the program's start.
    StrokeSession strokes_;
    // Hears the strokes and the screen's events.
    SoundCues sound_{strokes_};
    // Writes the pages and the settings while the program runs.
    Autosaver autosaver_;
    // The page the canvas showed last (-1 before the first).
    int32_t shownPage_ = -1;
    CommandTable commands_;
    std::unique_ptr<Dialog> dialog_;
    std::vector<std::unique_ptr<Dialog>> closedDialogs_;
    // A dialog that asked for the parent lock's code (DialogAction::AskCode),
    // closed while the code's dialog is open.
    std::unique_ptr<Dialog> waitingForCode_;
    // A close request arrived while a message box waited for an answer.
    bool closePending_ = false;
    // The message boxes of RunMessageBox that are up (one asked while
    // another waits nests).
    int32_t messageBoxes_ = 0;
};
