// The exit confirmation, the parent lock's dialogs and the writing of the
// changed pages at the end of a run.

#include "drawing/main_screen.h"

#include "platform/atomic_file.h"
#include "platform/bitmap_file.h"

void MainScreen::AskKeepLock() { }

// Until the confirmation dialog exists, closing writes the changed pages and
// ends the run at once.
void MainScreen::OpenExitConfirmation()
{
    WritePages();
    finished = true;
}

void MainScreen::CloseExitConfirmation() { }

void MainScreen::OpenSetPassword() { }

void MainScreen::CloseSetPassword() { }

void MainScreen::OpenEnterPassword() { }

void MainScreen::CloseEnterPassword() { }

void MainScreen::AcceptNewPassword() { }

bool MainScreen::PasswordMatches() { return false; }

void MainScreen::WritePages()
{
    const std::string folder = QuillcaseDataFolder();
    if (!folder.empty())
        EnsureDirectory(folder, 0700);
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (pageModified[i] && pages[i])
            SaveImageFile(*pages[i], pageFileNames[i]);
    }
}
