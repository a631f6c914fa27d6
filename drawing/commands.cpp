// The main screen's commands: widgetTapped switches on the tapped widget's
// id (the table in main_screen.h) and the open dialog's mode, buttonDown
// handles the page and toolbar keys, paint does the per-frame work (the
// eraser's wiggle and the password dialog's countdown).
//
// Sections: widgetTapped and its actions; Ok; pencil set actions;
// buttonDown; paint.

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "drawing/main_screen.h"
#include "drawing/settings_store.h"
#include "platform/system.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"
#include "ui/widget_group.h"

namespace {

enum : int32_t {
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyDown = 0x28,
};

constexpr int32_t kWigglePeriod = 400;

// Counts the nesting of commands, so that a close request that arrives while
// a command's message box or feedback wait runs is not taken as a tap.
class CommandScope {
public:
    explicit CommandScope(int32_t& depth) : depth_(depth) { ++depth_; }
    ~CommandScope() { --depth_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    int32_t& depth_;
};

} // namespace

// ---------------------------------------------------------------------------
// widgetTapped

void MainScreen::widgetTapped(Widget* widget, int32_t x, int32_t y)
{
    if (!widget)
        return;
    CommandScope scope(commandDepth);

    // Keyboards first: a key tap types, whatever else the id means.
    if (mode == ModeSavePicture && saveKeyboard)
        saveKeyboard->handleKeyTap(widget);
    else if ((mode == ModeSetPassword || mode == ModeEnterPassword) && keypad)
        keypad->handleKeyTap(widget);

    const int32_t id = widget->id;
    if (id >= IdFirstPencil && id < IdFirstPencil + kPencilCount) {
        const int32_t i = id - IdFirstPencil;
        if (mode == ModePencilColour && colourMarker)
            colourMarker->Hide();
        if (i == activePencil) {
            if (mode == ModeNone)
                OpenPencilColourPicker();
        } else {
            SelectPencil(i);
        }
        return;
    }
    if (id >= IdFirstThumbnail && id < IdFirstThumbnail + kPaperCount) {
        SelectPaper(id - IdFirstThumbnail);
        return;
    }

    switch (id) {
    case IdCanvas:
        if (mode == ModeNone)
            BeginStroke(x, y);
        break;
    case IdEraser:
        SelectPencil(-1);
        activeEraser = true;
        break;
    case IdClear:
        if (mode == ModeNone && askYesNo(WString("Do you really want to clear canvas?"))) {
            OpenCanvasColourPicker();
            FillPage(page, 0xFFFFFF);
            theSettings().canvasColours[page] = 0xFFFFFF;
            pageModified[page] = true;
        }
        break;
    case IdClose:
        if (mode == ModeNone && !splash)
            TapCloseButton();
        break;
    case IdPageNumber:
        page = page == kPageCount - 1 ? 0 : page + 1;
        ShowCurrentPage();
        break;
    case IdColourGrid:
        PickColour(widget, x, y);
        break;
    case IdCancel:
        if (mode == ModeSavePicture)
            CloseSavePicture();
        else if (mode == ModeConfirmExit)
            CloseExitConfirmation();
        else if (mode == ModeSetPassword)
            CloseSetPassword();
        break;
    case IdOk:
        PressOk();
        break;
    case IdPenSize:
        penSize = penSize == kPenSizes - 1 ? 0 : penSize + 1;
        ShowPenSize();
        break;
    case IdPaper:
        if (mode == ModeNone)
            OpenPaperPicker();
        break;
    case IdPressure:
        pressure = pressure == 3 ? 0 : pressure + 1;
        ShowPressure();
        break;
    case IdSave:
        if (mode == ModeNone)
            OpenSavePicture();
        break;
    case IdPencilSets:
        if (mode == ModeNone)
            OpenPencilSets();
        break;
    case IdSetsSave:
        SetsSave();
        break;
    case IdSetsLoad:
        SetsLoad();
        break;
    case IdSetsExchange:
        SetsExchange();
        break;
    case IdParentLock:
        if (mode == ModeConfirmExit) {
            CloseExitConfirmation();
            OpenSetPassword();
        }
        break;
    default:
        break;
    }
}

void MainScreen::TapCloseButton()
{
    if (!lockPassword.empty())
        OpenEnterPassword();
    else
        OpenExitConfirmation();
}

// ---------------------------------------------------------------------------
// Ok

void MainScreen::PressOk()
{
    if (mode == ModeSetPassword) {
        if (passwordField && passwordField->GetText().length() == 4)
            AcceptNewPassword();
        else
            showMessage(WString("Please enter 4 digits!"));
    } else if (mode == ModeEnterPassword) {
        if (PasswordMatches()) {
            if (WritePages())
                finished = true;
            else
                CloseEnterPassword();
        } else {
            CloseEnterPassword();
            showMessage(WString("Invalid password!"));
        }
    }

    switch (mode) {
    case ModePencilColour:
    case ModeCanvasColour:
        CloseColourPicker();
        break;
    case ModePaper:
        ClosePaperPicker();
        break;
    case ModePencilSets:
        ClosePencilSets();
        break;
    case ModeConfirmExit:
        CloseExitConfirmation();
        if (WritePages())
            finished = true;
        break;
    case ModeSavePicture:
        SavePicture();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Pencil set actions (on the slot selected in the pencil set manager)

void MainScreen::SetsSave()
{
    const int32_t s = selectedSlot;
    if (mode != ModePencilSets || s < 0 || s >= kSetCount)
        return;
    SettingsStore& store = theSettings();
    for (int32_t i = 0; i < kPencilCount; ++i) {
        store.storedSets[s][i] = store.pencilColours[i];
        BuildPencilIcon(i, store.storedSets[s][i], s);
    }
}

void MainScreen::SetsLoad()
{
    const int32_t s = selectedSlot;
    if (mode != ModePencilSets || s < 0 || s >= kSetCount)
        return;
    SettingsStore& store = theSettings();
    for (int32_t i = 0; i < kPencilCount; ++i) {
        store.pencilColours[i] = store.storedSets[s][i];
        BuildPencilIcon(i, store.pencilColours[i], -1);
    }
}

void MainScreen::SetsExchange()
{
    const int32_t s = selectedSlot;
    if (mode != ModePencilSets || s < 0 || s >= kSetCount)
        return;
    SettingsStore& store = theSettings();
    for (int32_t i = 0; i < kPencilCount; ++i) {
        std::swap(store.pencilColours[i], store.storedSets[s][i]);
        BuildPencilIcon(i, store.pencilColours[i], -1);
        BuildPencilIcon(i, store.storedSets[s][i], s);
    }
}

// ---------------------------------------------------------------------------
// buttonDown

void MainScreen::buttonDown(int32_t key)
{
    if (splash || !toolbar)
        return;
    switch (key) {
    case KeyDown:
        if (page > 0) {
            --page;
            ShowCurrentPage();
        }
        break;
    case KeyUp:
        if (page < kPageCount - 1) {
            ++page;
            ShowCurrentPage();
        }
        break;
    case KeyLeft:
        ToggleToolbar();
        break;
    default:
        break;
    }
}

void MainScreen::ToggleToolbar()
{
    const int32_t shown = displayHeight - toolbarBar->GetBounds().height();
    if (toolbar->y == displayHeight)
        animateWidget(toolbar, 0, displayHeight, 0, shown, 200, 0);
    else
        animateWidget(toolbar, 0, shown, 0, displayHeight, 200, 0);
}

// ---------------------------------------------------------------------------
// paint

void MainScreen::paint(Surface&)
{
    const int32_t now = GetTickCount();
    if (activeEraser && eraserButton && TickDiff(now, lastWiggle) > kWigglePeriod) {
        lastWiggle = now;
        const int32_t y = toolbar->y + 6;
        int32_t x;
        do {
            x = 177 + std::rand() % 2;
        } while (x == eraserButton->x && y == eraserButton->y);
        eraserButton->SetPosition(x, y);
    }

    if (mode == ModeEnterPassword) {
        const int32_t remaining = kPasswordTimeout - TickDiff(now, dialogOpenTime);
        if (remaining < 0) {
            CloseEnterPassword();
        } else if (countdownLabel) {
            char seconds[16];
            std::snprintf(seconds, sizeof seconds, "%i", remaining / 1000);
            countdownLabel->SetText(WString("Closing this dialog: ") + WString(seconds));
        }
    }
}
