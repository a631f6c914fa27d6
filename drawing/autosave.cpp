// Autosave: every change of a page goes to the schedule, and at every frame
// the pages that are due are copied and handed to the background writer,
// whose results come back at a later frame. A page's file holds a version
// only once its write has said so, so a page changed during its write stays
// modified. The settings are compared with what was last written and written
// on this thread: the file is a few kilobytes, changes come from a dialog's
// tap rather than during a stroke, and the store must not be read by another
// thread while a dialog changes it.

#include <cstdio>

#include "drawing/main_screen.h"
#include "drawing/settings_store.h"
#include "platform/atomic_file.h"
#include "platform/background_image_writer.h"
#include "platform/system.h"

void MainScreen::PageChanged(int32_t index, const Rect& area)
{
    if (pages[index])
        pages[index]->noteChanged(Intersect(area, pages[index]->bounds()));
    pageVersion[index] = ++lastVersion_;
    const int32_t now = GetTickCount();
    autosave_.changed(index, now);
    if (!pencilEngine.stroking())
        autosave_.settled(index, now);
}

void MainScreen::PageRestored(int32_t index, uint64_t version, const Rect& area)
{
    if (pages[index])
        pages[index]->noteChanged(Intersect(area, pages[index]->bounds()));
    pageVersion[index] = version;
    const int32_t now = GetTickCount();
    autosave_.changed(index, now);
    autosave_.settled(index, now);
}

void MainScreen::suspended()
{
    if (!loaded || anotherInstance || !stateTaken)
        return;
    autosave_.suspended();
    Autosave(GetTickCount());
    WriteSettingsIfChanged(true);
}

void MainScreen::Autosave(int32_t now)
{
    if (!writer_)
        return;
    TakeWriteResults();
    bool folderMade = false;
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (!autosave_.due(i, now))
            continue;
        autosave_.handedOver(i);
        // Already on disk, or already on its way there.
        if (!PageModified(i) || handedOverVersion_[i] == pageVersion[i] || !pages[i] || pageFileNames[i].empty())
            continue;
        if (!folderMade) {
            const std::string folder = QuillcaseDataFolder();
            if (!folder.empty())
                EnsureDirectory(folder, 0700);
            folderMade = true;
        }
        handedOverVersion_[i] = pageVersion[i];
        writer_->submitCopy(i, pageVersion[i], *pages[i], pageFileNames[i]);
    }
    WriteSettingsIfChanged(false);
}

void MainScreen::TakeWriteResults()
{
    if (!writer_)
        return;
    for (const BackgroundImageWriter::Result& result : writer_->takeResults()) {
        const int32_t i = result.slot;
        if (result.saved) {
            savedVersion[i] = result.version;
            continue;
        }
        std::fprintf(stderr, "quillcase: page %i was not saved in the background: %s\n", i + 1, result.reason.c_str());
        if (handedOverVersion_[i] == result.version) {
            handedOverVersion_[i] = 0;
            autosave_.failed(i);
        }
    }
}

void MainScreen::FinishBackgroundWrites()
{
    if (!writer_)
        return;
    writer_->drain();
    TakeWriteResults();
}

void MainScreen::WriteSettingsIfChanged(bool retryFailed)
{
    SettingsStore& store = theSettings();
    if (!settingsWritten_ || !store.canBeSaved())
        return;
    if (settingsWritten_->matches(store) && !(retryFailed && settingsUnsaved_))
        return;
    // A failed write is not tried again at every frame: the values count
    // as taken up until they change again or the next page turn.
    settingsWritten_ = SettingsSnapshot(store);
    settingsUnsaved_ = !store.saveToRegistry();
}
