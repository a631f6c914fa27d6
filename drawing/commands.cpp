// The main screen's routing: the widgets of the commands' names;
// widgetTapped, which offers the tapped widget to the open dialog and then
// runs the command of its id (the commands themselves are
// drawing/main_screen_commands.cpp); buttonDown and keyDown, which offer the
// open dialog its buttons and keys first and then run the command of the
// key; paint, the per-frame work (the eraser's wiggle, the
// open dialog's tick and autosave). The dialogs are opened, followed and
// closed here, and the DrawingView operations they use are here.
//
// Sections: the named widgets; widgetTapped; the open dialog; DrawingView;
// buttonDown; the keyboard; paint.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "document/settings_store.h"
#include "drawing/command_scope.h"
#include "drawing/dialog_keys.h"
#include "drawing/enter_password_dialog.h"
#include "drawing/exit_confirmation_dialog.h"
#include "drawing/keep_lock_question.h"
#include "drawing/main_screen.h"
#include "drawing/open_picture_dialog.h"
#include "drawing/set_password_dialog.h"
#include "foundation/ref_counted.h"
#include "i18n/translate.h"
#include "platform/key_press.h"
#include "platform/system.h"
#include "raster/font.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
#include "ui/widget_group.h"

// ---------------------------------------------------------------------------
// The named widgets

// The widget a test or a script names: a command's ("save", "pencil3"), or
// an open dialog's "ok" or "cancel", or the exit confirmation's "sound"; null when it is not on the screen, or
// its centre is off the display (the handle waits below it while the
// toolbar is shown).
Widget* MainScreen::NamedWidget(std::string_view name) const
{
    std::optional<int32_t> id = commands_.idNamed(name);
    if (!id && name == "ok")
        id = IdOk;
    else if (!id && name == "cancel")
        id = IdCancel;
    else if (!id && name == "sound")
        id = IdSound;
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
    names.emplace_back("sound");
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
    DestroyClosedDialogs();
    TakeUpPendingClose();
}

void MainScreen::TapCloseButton()
{
    if (lock_.locked())
        ShowDialog(std::make_unique<EnterPasswordDialog>(dialogContext(), lock_));
    else
        ShowDialog(std::make_unique<ExitConfirmationDialog>(dialogContext(), theSettings()));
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
    // Any other dialog in the place of the code's: the one that waited for
    // the answer does not come back.
    if (waitingForCode_)
        closedDialogs_.push_back(std::move(waitingForCode_));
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
        ShowDialog(std::make_unique<OpenPictureDialog>(dialogContext(), book_, strokes_, drawingView(), lock_));
        break;
    case DialogAction::AskCode: {
        // The dialog waits, closed, while the code's dialog stands in its
        // place (CloseDialog brings it back).
        if (dialog_.get() != &dialog)
            break;
        newInputScope();
        dialog.close();
        std::unique_ptr<Dialog> asking = std::move(dialog_);
        ShowDialog(
            std::make_unique<EnterPasswordDialog>(dialogContext(), lock_, EnterPasswordDialog::Purpose::Confirm));
        waitingForCode_ = std::move(asking);
        break;
    }
    case DialogAction::CloseCodeAccepted:
        CloseDialog(dialog);
        if (Dialog* back = OpenDialog())
            FollowReply(*back, back->codeAccepted());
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
    // The dialog that asked for the code comes back as it was left, however
    // the code's dialog closed.
    if (waitingForCode_ && !dialog_) {
        dialog_ = std::move(waitingForCode_);
        boxes_.hideNotice();
        dialog_->open(*this);
    }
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
    icons_.paintPencil(pencil, tools_.pencilColours[pencil]);
    SelectPencil(pencil);
}

void MainScreen::pencilColoursChanged()
{
    for (int32_t i = 0; i < kPencilCount; ++i)
        icons_.paintPencil(i, tools_.pencilColours[i]);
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

// A key that stands for one of the dialog's widgets (DialogKeys) taps it
// when it is shown; Escape in a dialog without "Cancel" closes the dialog.
bool MainScreen::DialogKey(const KeyPress& key)
{
    const std::optional<int32_t> id = DialogKeys::widgetId(key);
    if (!id)
        return false;
    if (Widget* target = VisibleWidget(*id)) {
        const Rect r = target->GetBounds();
        widgetTapped(target, r.left + r.width() / 2, r.top + r.height() / 2);
    } else if (*id == IdCancel) {
        // Without "Cancel", Escape closes the dialog as it stands: "Ok"
        // would check a code that was never finished.
        if (Dialog* dialog = OpenDialog())
            CloseDialog(*dialog);
        DestroyClosedDialogs();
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
        tools_.canvasColours[book_.current()] = restored->colour;
    ShowUndoState();
    return true;
}

// ---------------------------------------------------------------------------
// paint

void MainScreen::paint(Surface&)
{
    const int32_t now = GetTickCount();
    if (stateTaken && tools_.activeEraser != 0 && eraserButton)
        wiggle_.step(now, *eraserButton, toolbar->y + kEraserRaisedY, strokes_.random());

    if (Dialog* dialog = OpenDialog())
        FollowReply(*dialog, dialog->tick(now));
    DestroyClosedDialogs();
    TakeUpPendingClose();
    if (!finished)
        autosaver_.write(now);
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
    if (stateTaken && tools_.activeEraser != 0 && eraserButton)
        sooner(wiggle_.nextIn(now));
    if (OpenDialog())
        sooner(kDefaultTimerMs);
    sooner(autosaver_.nextIn(now));
    return next;
}
