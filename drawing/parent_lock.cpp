// The exit confirmation, the parent lock's two password dialogs, the
// start-up question about a stored lock and the writing of the changed pages
// at the end of a run.
//
// The lock in force (lockPassword) is the stored digest of the code, never
// the digits: a typed code is only ever checked against it through the
// settings store's verification, and the digits are neither logged nor shown.
//
// Sections: start-up question; exit confirmation; password dialogs; pages.

#include "drawing/main_screen.h"

#include <cstdio>
#include <string>

#include "drawing/settings_store.h"
#include "ui/image_cache.h"
#include "platform/atomic_file.h"
#include "platform/image_file.h"
#include "platform/system.h"
#include "ui/dialog_builder.h"
#include "ui/image_widgets.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kCodeLength = 4;

// "Cancel" stands left of "Ok", 2 pixels apart.
void ShowCancelBesideOk(MainScreen& screen)
{
    CaptionButton* cancel = screen.cancelButton;
    const CaptionButton* ok = screen.okButton;
    cancel->SetPosition(ok->GetBounds().left - 2 - cancel->GetBounds().width(), ok->y);
    cancel->Show();
}

const char* const kExitMessage =
    "Are you sure you want to close Quillcase?\n\n"
    "Tap <Parent Lock> if you want to set up parent lock password. "
    "Quillcase will ask for password on next exit attempts.";

} // namespace

// ---------------------------------------------------------------------------
// Start-up question

void MainScreen::AskKeepLock()
{
    SettingsStore& store = theSettings();
    // A lock whose digest is missing or damaged could never be opened again;
    // the store already treats it as no lock, and so does this run.
    if (store.passwordActive == 0 || !SettingsStore::isDigest(store.password))
        return;
    if (askYesNo(WString("Parent lock password has been set. Do you want to activate parent lock?")))
        lockPassword = store.passwordDigest();
    else
        store.passwordActive = 0;
}

// ---------------------------------------------------------------------------
// Exit confirmation

void MainScreen::OpenExitConfirmation()
{
    mode = ModeConfirmExit;
    const int32_t top = OpenDialogFrame(WString("Please Confirm Exit"));
    const int32_t left = displayWidth / 2 - 120;

    ShowCancelBesideOk(*this);

    parentLockButton = new CaptionButton(left + 18, cancelButton->y, 5, WString("Parent lock"), GetImage(ImageId::ButtonFace),
                                         GetImage(ImageId::ButtonFacePressed), GetImage(ImageId::ButtonFaceMask), buttonFont, true);
    parentLockButton->tappable = true;
    parentLockButton->id = IdParentLock;
    addWidget(parentLockButton);

    dialogMessage = new TextBlock(WString(kExitMessage), textFont, left + 25, top + 22, 5, 180, 200, true, false);
    addWidget(dialogMessage);
}

void MainScreen::CloseExitConfirmation()
{
    cancelButton->Hide();
    if (dialogMessage)
        removeWidget(dialogMessage);
    dialogMessage = nullptr;
    if (parentLockButton)
        removeWidget(parentLockButton);
    parentLockButton = nullptr;
    CloseDialogFrame();
    mode = ModeNone;
}

// ---------------------------------------------------------------------------
// Password dialogs: a message, the digit keypad and a masked field of four.

namespace {

void BuildPasswordEntry(MainScreen& screen, int32_t left, int32_t top)
{
    static const char* const rows[] = {"123", "456", "789", "0x"};
    screen.dialogMessage =
        new TextBlock(WString("Please enter 4-digit password."), screen.textFont, left + 25, top + 22, 5, 180, 200,
                      true, false);
    screen.addWidget(screen.dialogMessage);

    screen.keypad = std::make_unique<OnScreenKeyboard>();
    screen.keypad->buildKeypad(rows, 4, ImageId::EntryFont, 0xA0A0A0, IdFirstKey, left + 50, top + 54, 5, 15, 1);
    screen.keypad->deleteCode = 120; // the "x" key deletes
    screen.passwordField = screen.keypad->addEntryField(ImageId::TextFont, 0x787878, left + 110, top + 47, 5, 80, 20, WString(),
                                                        kCodeLength);
    screen.passwordField->masked = true;
    focusedEntryField = screen.passwordField;
    screen.passwordField->setCaret(true, 0xDCDCDC, 6, 2);
}

// Removes the message, the keypad and its field (which is in the keypad's
// list, so destroyKeyboard removes it as well).
void RemovePasswordEntry(MainScreen& screen)
{
    if (focusedEntryField == screen.passwordField)
        focusedEntryField = nullptr;
    if (screen.keypad)
        screen.keypad->destroyKeyboard();
    screen.keypad.reset();
    screen.passwordField = nullptr;
    if (screen.dialogMessage)
        screen.removeWidget(screen.dialogMessage);
    screen.dialogMessage = nullptr;
}

} // namespace

void MainScreen::OpenSetPassword()
{
    mode = ModeSetPassword;
    const int32_t top = OpenDialogFrame(WString("Set password for parent lock"));
    const int32_t left = displayWidth / 2 - 120;
    ShowCancelBesideOk(*this);
    BuildPasswordEntry(*this, left, top);
}

void MainScreen::CloseSetPassword()
{
    CloseDialogFrame();
    cancelButton->Hide();
    RemovePasswordEntry(*this);
    mode = ModeNone;
}

void MainScreen::AcceptNewPassword()
{
    const WString digest = passwordField ? SettingsStore::digestOf(passwordField->GetText()) : WString();
    CloseSetPassword();
    if (digest.empty()) {
        // No digest could be made (the library failed): the program stays
        // unlocked rather than holding a lock nobody can open.
        showMessage(WString("The password could not be set."));
        return;
    }
    lockPassword = digest;
    showMessage(WString("Password has been set. To exit Quillcase you will have to enter the password: "));
}

void MainScreen::OpenEnterPassword()
{
    mode = ModeEnterPassword;
    const int32_t top = OpenDialogFrame(WString("Enter password:"));
    const int32_t left = displayWidth / 2 - 120;
    BuildPasswordEntry(*this, left, top);
    dialogOpenTime = GetTickCount();
    countdownLabel = addTextWidget(WString("Closing this dialog: "), textFont, left + 25, top + 125, 5);
    // The countdown as it stands at the opening, so that the first picture of
    // the dialog reads 8; the per-frame work counts it down from there.
    countdownLabel->SetText(WString("Closing this dialog: ") + WString::fromInt(kPasswordTimeout / 1000));
}

void MainScreen::CloseEnterPassword()
{
    CloseDialogFrame();
    RemovePasswordEntry(*this);
    if (countdownLabel)
        removeWidget(countdownLabel);
    countdownLabel = nullptr;
    mode = ModeNone;
}

bool MainScreen::PasswordMatches()
{
    return passwordField && !lockPassword.empty() &&
           SettingsStore::codeMatches(passwordField->GetText(), lockPassword);
}

// ---------------------------------------------------------------------------
// Pages

bool MainScreen::WritePages(bool askOnFailure)
{
    const std::string folder = QuillcaseDataFolder();
    if (!folder.empty())
        EnsureDirectory(folder, 0700);
    bool shown = false;
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (!pageModified[i] || !pages[i])
            continue;
        char caption[32];
        std::snprintf(caption, sizeof caption, "Saving page %i", i + 1);
        workingBox->SetCaption(WString(caption), textFont, true);
        workingBox->Show();
        shown = true;
        modalWait(50, {.stopOnTap = true});
        std::string reason;
        const bool saved = SaveImageFile(*pages[i], pageFileNames[i], &reason);
        modalWait(50, {.stopOnTap = true});
        if (saved) {
            pageModified[i] = false;
            continue;
        }
        std::fprintf(stderr, "quillcase: page %i was not saved: %s\n", i + 1, reason.c_str());
        if (!askOnFailure)
            continue;
        // The drawing is still in memory: the child may keep the program
        // open rather than lose it.
        workingBox->Hide();
        char question[64];
        std::snprintf(question, sizeof question, "Page %i could not be saved. Close anyway?", i + 1);
        if (!askYesNo(WString(question)))
            return false;
    }
    if (shown)
        workingBox->Hide();
    return true;
}
