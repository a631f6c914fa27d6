// The main screen's commands: the command table (drawing/command_table.h)
// with every toolbar button, key and hardware button; widgetTapped, which
// starts a stroke on the canvas or offers the tapped widget to the open
// dialog and then runs the command of its id; buttonDown and keyDown, which
// offer the open dialog its buttons and keys first and then run the
// command of the key; paint, the per-frame work (the eraser's wiggle, the
// open dialog's tick and autosave). The dialogs are opened, followed and
// closed here, and the DrawingView operations they use are here.
//
// Sections: the command table; widgetTapped; the open dialog; DrawingView;
// buttonDown; the keyboard; paint.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "document/settings_store.h"
#include "drawing/colour_picker_dialog.h"
#include "drawing/command_scope.h"
#include "drawing/enter_password_dialog.h"
#include "drawing/exit_confirmation_dialog.h"
#include "drawing/keep_lock_question.h"
#include "drawing/main_screen.h"
#include "drawing/open_picture_dialog.h"
#include "drawing/paper_picker_dialog.h"
#include "drawing/pencil_sets_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "drawing/set_password_dialog.h"
#include "foundation/ref_counted.h"
#include "platform/key_press.h"
#include "platform/system.h"
#include "raster/font.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
#include "ui/widget_group.h"

// ---------------------------------------------------------------------------
// The command table

// Every command of the toolbar, the canvas's buttons, the keys and the
// hardware buttons. A button that opens a dialog acts only while none is
// open.
void MainScreen::BuildCommands()
{
    const auto noDialog = [this] { return !OpenDialog(); };
    const auto always = [](const auto& action) { return [action](int32_t) { action(); }; };
    using Command = CommandTable::Command;

    commands_.add(Command{.id = IdFirstPencil, .count = kPencilCount, .name = "pencil", .run = [this](int32_t i) {
                              if (i != tools_.activePencil)
                                  SelectPencil(i);
                              else if (!OpenDialog())
                                  ShowDialog(std::make_unique<ColourPickerDialog>(dialogContext(), book_, tools_,
                                                                                  theSettings(), drawingView(),
                                                                                  ColourPickerDialog::Target::Pencil));
                          }});
    commands_.add(Command{.id = IdEraser, .name = "eraser", .run = always([this] {
                                                                SelectPencil(-1);
                                                                tools_.activeEraser = true;
                                                                RaiseEraserIcon();
                                                            })});
    commands_.add(Command{
        .id = IdClear,
        .name = "clear",
        .enabled = noDialog,
        .run = always([this] {
            if (RunMessageBox([] { return askYesNo(WString("Do you really want to clear the page?")); })) {
                ShowDialog(std::make_unique<ColourPickerDialog>(dialogContext(), book_, tools_, theSettings(),
                                                                drawingView(), ColourPickerDialog::Target::Page));
                ClearPage(0xFFFFFF, false);
            }
        })});
    commands_.add(Command{.id = IdUndo,
                          .name = "undo",
                          .keys = {{KeyPress::Right, KeyPress::NoModifier}, {'Z', KeyPress::Ctrl}},
                          .run = always([this] { Undo(); })});
    commands_.add(Command{.id = IdRedo,
                          .name = "redo",
                          .keys = {{'Z', KeyPress::Ctrl | KeyPress::Shift}, {'Y', KeyPress::Ctrl}},
                          .run = always([this] { Redo(); })});
    commands_.add(Command{.id = IdToolbarHandle,
                          .name = "handle",
                          .enabled = [this] { return toolbar && toolbar->y >= kDisplayHeight; },
                          .run = always([this] { ToggleToolbar(); })});
    commands_.add(Command{.id = IdClose,
                          .name = "close",
                          .enabled = [this] { return !OpenDialog() && !splash; },
                          .run = always([this] { TapCloseButton(); })});
    commands_.add(Command{.id = IdPageNumber, .name = "page", .run = always([this] {
                                                                  book_.setCurrent(book_.current() == kPageCount - 1
                                                                                       ? 0
                                                                                       : book_.current() + 1);
                                                                  ShowCurrentPage();
                                                              })});
    commands_.add(Command{.id = IdPenSize, .name = "pensize", .run = always([this] {
                                                                  tools_.nextPenSize();
                                                                  ShowPenSize();
                                                              })});
    commands_.add(Command{
        .id = IdPaper, .name = "paper", .enabled = noDialog, .run = always([this] {
                                                                 ShowDialog(std::make_unique<PaperPickerDialog>(
                                                                     dialogContext(), tools_, icons_, drawingView()));
                                                             })});
    commands_.add(Command{.id = IdPressure, .name = "pressure", .run = always([this] {
                                                                    tools_.nextPressure();
                                                                    ShowPressure();
                                                                })});
    commands_.add(
        Command{.id = IdSave,
                .name = "save",
                .enabled = noDialog,
                .run = always([this] { ShowDialog(std::make_unique<SavePictureDialog>(dialogContext(), book_)); })});
    commands_.add(Command{
        .id = IdPencilSets, .name = "sets", .enabled = noDialog, .run = always([this] {
                                                                     ShowDialog(std::make_unique<PencilSetsDialog>(
                                                                         dialogContext(), theSettings(), icons_,
                                                                         drawingView()));
                                                                 })});

    // The hardware buttons: down and up turn the page back and on, left
    // slides the toolbar out or in.
    commands_.add(Command{.id = IdPageDown,
                          .buttons = {KeyPress::Down},
                          .enabled = [this] { return book_.current() > 0; },
                          .run = always([this] {
                              book_.setCurrent(book_.current() - 1);
                              ShowCurrentPage();
                          })});
    commands_.add(Command{.id = IdPageUp,
                          .buttons = {KeyPress::Up},
                          .enabled = [this] { return book_.current() < kPageCount - 1; },
                          .run = always([this] {
                              book_.setCurrent(book_.current() + 1);
                              ShowCurrentPage();
                          })});
    commands_.add(
        Command{.id = IdToggleToolbar, .buttons = {KeyPress::Left}, .run = always([this] { ToggleToolbar(); })});
    // Full screen, also over an open dialog (leaving it with a lock in force
    // opens the code dialog).
    commands_.add(Command{.id = IdFullscreen,
                          .keys = {{KeyPress::F11, KeyPress::NoModifier}},
                          .overDialogs = true,
                          .run = always([this] { ToggleFullscreen(); })});
}

// The widget a test or a script names: a command's ("save", "pencil3"), or
// an open dialog's "ok" or "cancel"; null when it is not on the screen, or
// its centre is off the display (the handle waits below it while the
// toolbar is shown).
Widget* MainScreen::NamedWidget(std::string_view name) const
{
    std::optional<int32_t> id = commands_.idNamed(name);
    if (!id && name == "ok")
        id = IdOk;
    else if (!id && name == "cancel")
        id = IdCancel;
    Widget* widget = id ? VisibleWidget(*id) : nullptr;
    if (!widget)
        return nullptr;
    const Rect r = widget->GetBounds();
    const int32_t x = r.left + r.width() / 2, y = r.top + r.height() / 2;
    return x >= 0 && x < kDisplayWidth && y >= 0 && y < kDisplayHeight ? widget : nullptr;
}

std::vector<std::string> MainScreen::WidgetNames() const
{
    std::vector<std::string> names = commands_.names();
    names.emplace_back("ok");
    names.emplace_back("cancel");
    return names;
}

// ---------------------------------------------------------------------------
// widgetTapped

void MainScreen::widgetTapped(Widget* widget, int32_t x, int32_t y)
{
    if (!widget)
        return;
    {
        CommandScope scope(commandDepth);
        // The command may close the dialog the widget belongs to, which takes
        // the widget off the screen; it lives on until the command is done.
        const Ref<Widget> held(widget);
        if (widget == canvasWidget) {
            // A down on the canvas, under no other widget, starts a stroke
            // unless a dialog is open (no dialog takes the canvas).
            if (!OpenDialog())
                strokes_.begin(SampleAt(x, y), CurrentTool());
        } else {
            sound_.tapped();
            bool consumed = false;
            if (Dialog* dialog = OpenDialog()) {
                const DialogReply reply = dialog->widgetTapped(*widget, x, y);
                consumed = reply.consumed;
                FollowReply(*dialog, reply);
            }
            if (!consumed)
                commands_.run(widget->id);
        }
    }
    DestroyClosedDialogs();
    TakeUpPendingClose();
}

void MainScreen::TapCloseButton()
{
    if (lock_.locked())
        ShowDialog(std::make_unique<EnterPasswordDialog>(dialogContext(), lock_));
    else
        ShowDialog(std::make_unique<ExitConfirmationDialog>(dialogContext()));
}

// ---------------------------------------------------------------------------
// The open dialog

Dialog* MainScreen::OpenDialog() const { return dialog_ && dialog_->isOpen() ? dialog_.get() : nullptr; }

DialogKind MainScreen::OpenDialogKind() const
{
    const Dialog* dialog = OpenDialog();
    return dialog ? dialog->kind() : DialogKind::None;
}

void MainScreen::ShowDialog(std::unique_ptr<Dialog> dialog)
{
    if (dialog_)
        CloseDialog(*dialog_);
    // A notice still up would stand over the new dialog.
    boxes_.hideNotice();
    dialog_ = std::move(dialog);
    // The keys queued so far were typed at what the dialog now covers.
    newInputScope();
    dialog_->open(*this);
    ShowUndoState();
}

void MainScreen::FollowReply(Dialog& dialog, const DialogReply& reply)
{
    switch (reply.action) {
    case DialogAction::StayOpen: break;
    case DialogAction::Close: CloseDialog(dialog); break;
    case DialogAction::CloseThenExit:
        CloseDialog(dialog);
        if (WritePages())
            finished = true;
        break;
    case DialogAction::ExitElseClose:
        if (WritePages())
            finished = true;
        else
            CloseDialog(dialog);
        break;
    case DialogAction::CloseThenSetPassword:
        CloseDialog(dialog);
        ShowDialog(std::make_unique<SetPasswordDialog>(dialogContext(), lock_));
        break;
    case DialogAction::CloseThenOpenPicture:
        CloseDialog(dialog);
        ShowDialog(std::make_unique<OpenPictureDialog>(dialogContext(), book_, strokes_, drawingView()));
        break;
    }
    if (!reply.message.empty())
        RunMessageBox([&] { return showMessage(reply.message); });
}

void MainScreen::CloseDialog(Dialog& dialog)
{
    // A key that waits for its turn was meant for this dialog: it does
    // nothing once the dialog has gone.
    newInputScope();
    dialog.close();
    if (dialog_.get() == &dialog)
        closedDialogs_.push_back(std::move(dialog_));
    ShowUndoState();
}

void MainScreen::DestroyClosedDialogs()
{
    if (commandDepth == 0)
        closedDialogs_.clear();
}

void MainScreen::DialogStylusDown(int32_t x, int32_t y)
{
    if (Dialog* dialog = OpenDialog())
        FollowReply(*dialog, dialog->stylusDown(x, y));
}

// ---------------------------------------------------------------------------
// DrawingView

void MainScreen::pencilColourChanged(int32_t pencil)
{
    icons_.paintPencil(pencil, theSettings().pencilColours[pencil]);
    SelectPencil(pencil);
}

void MainScreen::pencilColoursChanged()
{
    for (int32_t i = 0; i < kPencilCount; ++i)
        icons_.paintPencil(i, theSettings().pencilColours[i]);
}

// ---------------------------------------------------------------------------
// buttonDown

void MainScreen::buttonDown(int32_t key)
{
    if (splash || !toolbar)
        return;
    if (Dialog* dialog = OpenDialog(); dialog && dialog->buttonDown(key))
        return;
    commands_.runButton(key);
}

void MainScreen::ToggleToolbar()
{
    const int32_t shown = kDisplayHeight - toolbarBar->GetBounds().height();
    const bool hidden = toolbar->y == kDisplayHeight;
    const int32_t from = hidden ? kDisplayHeight : shown;
    const int32_t to = hidden ? shown : kDisplayHeight;
    animateWidget(toolbar, 0, from, 0, to, 200, 0);
    canvasButtons_.slide(from, to);
}

// ---------------------------------------------------------------------------
// The keyboard: full screen, the open dialog, undo and redo

void MainScreen::keyDown(const KeyPress& key)
{
    // The open dialog has its keys first; a command's keys act over it only
    // where the command says so (full screen).
    Dialog* dialog = OpenDialog();
    if (dialog && DialogKey(key))
        return;
    if (commands_.runKey(key, dialog != nullptr))
        return;
    // An open dialog gets the hardware buttons, as it did before there were keys.
    Screen::keyDown(key);
}

// The keyboard stands in for the dialog's own widgets, so a key does exactly
// what the tap would: Escape is "Cancel" (in a dialog without one it closes
// the dialog), Enter "Ok", and a letter, a digit or Backspace the key of the
// on-screen keyboard or keypad with that character, when the dialog shows
// one.
bool MainScreen::DialogKey(const KeyPress& key)
{
    if (key.modifiers & (KeyPress::Ctrl | KeyPress::Alt))
        return false;
    Widget* target = nullptr;
    if (key.code == KeyPress::Escape) {
        target = VisibleWidget(IdCancel);
        if (!target) {
            // Without "Cancel", Escape closes the dialog as it stands: "Ok"
            // would check a code that was never finished.
            if (Dialog* dialog = OpenDialog())
                CloseDialog(*dialog);
            DestroyClosedDialogs();
            return true;
        }
    } else if (key.code == KeyPress::Return) {
        target = VisibleWidget(IdOk);
    } else if (key.code == KeyPress::Backspace) {
        target = VisibleWidget(IdFirstKey + kDeleteKeyCharacter);
    } else if ((key.text >= U'a' && key.text <= U'z') || (key.text >= U'A' && key.text <= U'Z') ||
               (key.text >= U'0' && key.text <= U'9')) {
        const auto upper = static_cast<int32_t>(key.text >= U'a' && key.text <= U'z' ? key.text - U'a' + U'A'
                                                                                     : key.text);
        target = VisibleWidget(IdFirstKey + upper);
    } else {
        return false;
    }
    if (target) {
        const Rect r = target->GetBounds();
        widgetTapped(target, r.left + r.width() / 2, r.top + r.height() / 2);
    }
    return true;
}

Widget* MainScreen::VisibleWidget(int32_t id) const
{
    for (Widget* widget : widgets)
        if (widget->id == id && widget->visible && widget->tappable)
            return widget;
    return nullptr;
}

// Leaving full screen while the parent lock is in force takes the code, as
// closing does; entering it never does. Before the start-up question has put
// a stored lock in force (the title picture), the lock's state is not known
// yet, and full screen stays.
void MainScreen::ToggleFullscreen()
{
    if (!IsFullscreen()) {
        SetFullscreen(true);
        return;
    }
    const bool lockMayBeInForce = lock_.locked() || (!stateTaken && KeepLockQuestion::lockStored(theSettings()));
    if (!lockMayBeInForce) {
        SetFullscreen(false);
        return;
    }
    if (loaded && !anotherInstance && !finished && !splash && !OpenDialog() && commandDepth == 0)
        ShowDialog(std::make_unique<EnterPasswordDialog>(dialogContext(), lock_,
                                                         EnterPasswordDialog::Purpose::LeaveFullscreen));
}

void MainScreen::fingerTap(int32_t fingers, int32_t, int32_t)
{
    if (fingers == 2)
        Undo();
    else if (fingers == 3)
        Redo();
}

bool MainScreen::UndoAllowed() const
{
    return toolbar && !splash && !OpenDialog() && !strokes_.stroking() && book_.currentPage();
}

bool MainScreen::Undo() { return TakeHistoryStep(false); }

bool MainScreen::Redo() { return TakeHistoryStep(true); }

bool MainScreen::TakeHistoryStep(bool redo)
{
    if (!UndoAllowed())
        return false;
    const std::optional<PageHistory::Restored> restored = book_.step(redo);
    if (!restored)
        return false;
    if (restored->setsColour)
        theSettings().canvasColours[book_.current()] = restored->colour;
    ShowUndoState();
    return true;
}

// ---------------------------------------------------------------------------
// paint

void MainScreen::paint(Surface&)
{
    const int32_t now = GetTickCount();
    if (tools_.activeEraser && eraserButton)
        wiggle_.step(now, *eraserButton, toolbar->y + kEraserRaisedY, strokes_.random());

    if (Dialog* dialog = OpenDialog())
        FollowReply(*dialog, dialog->tick(now));
    DestroyClosedDialogs();
    TakeUpPendingClose();
    if (!finished)
        Autosave(now);
}

// What paint waits for: the eraser's next wiggle, an open dialog's tick (its
// countdowns and blinks are its own, so it is asked as often as an idle
// screen would be), the next autosave, and the answer of a write on its way.
int32_t MainScreen::paintTimer(int32_t now)
{
    int32_t next = kNoTimer;
    const auto sooner = [&next](int32_t ms) {
        if (ms >= 0 && (next == kNoTimer || ms < next))
            next = ms;
    };
    if (tools_.activeEraser && eraserButton)
        sooner(wiggle_.nextIn(now));
    if (OpenDialog())
        sooner(kDefaultTimerMs);
    sooner(autosaver_.nextIn(now));
    return next;
}
