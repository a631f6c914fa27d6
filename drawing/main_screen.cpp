// The main screen's life: construction (the document's parts wired to each
// other), load (pages, toolbar, canvas's buttons, start-up picture, the
// hidden boxes), activate and deactivate (the state kept in the settings
// store), unload, the toolbar's Show operations, the canvas's buttons and the
// message boxes, the page files with their writing at the end of a run, and
// the routing of close, suspension and termination.
//
// Sections: load; activate, deactivate, unload; toolbar operations;
// the canvas's buttons and the message boxes; page files; close, suspend and
// terminate.

#include "drawing/main_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/settings_store.h"
#include "drawing/command_scope.h"
#include "drawing/enter_password_dialog.h"
#include "drawing/keep_lock_question.h"
#include "drawing/layer.h"
#include "drawing/main_screen_commands.h"
#include "drawing/toolbar_builder.h"
#include "i18n/translate.h"
#include "platform/command_line.h"
#include "platform/game.h"
#include "platform/instance_lock.h"
#include "platform/system.h"
#include "platform/user_dirs.h"
#include "raster/font.h"
#include "ui/app.h"
#include "ui/dialog_builder.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen_manager.h"
#include "ui/timed_effects.h"
#include "ui/widget_group.h"

// The strokes' jitter and the eraser's wiggle start from the tick count at
// the program's start, as they always have. Every change of a page tells the
// autosave (complete at once unless a stroke goes on), and every stroke's
// step the canvas's undo buttons.
MainScreen::MainScreen()
    : Screen(0), lock_(theSettings()), tools_(theSettings()), strokes_(book_, static_cast<uint32_t>(GetTickCount())),
      autosaver_(book_, theSettings())
{
    book_.setChangeListener(
        [this](int32_t index, bool restored) { autosaver_.changed(index, restored || !strokes_.stroking()); });
    strokes_.setUndoStateListener([this] { ShowUndoState(); });
    MainScreenCommands::fill(commands_, *this, book_, tools_, theSettings(), icons_);
}

MainScreen::~MainScreen() = default;

// ---------------------------------------------------------------------------
// load

void MainScreen::load()
{
    // A second copy would later overwrite the first one's pages and settings.
    // It has asked the running copy to come forward before making a window
    // (RunningCopyCameForward); when that failed, it says so over the title
    // picture and ends at once, without writing anything. An orderly end
    // would store its settings at exit, over those of the running copy.
    if (!InstanceLock::acquire(QuillcaseDataFolder())) {
        anotherInstance = true;
        textFont = GetFont(ImageId::TextFont);
        ShowSplash();
        // Over the pencil box, below the name and the version line, which
        // stay whole: the version line ends 48 px below the picture's middle.
        const Rect title = splash->GetBounds();
        showMessageAt(WString::fromUtf8(Tr("Quillcase is already running.")), title.top + title.height() / 2 + 52);
        std::_Exit(0);
    }

    // The web page keeps the program's shortcuts from the browser.
    const std::vector<KeyPress> shortcuts = commands_.shortcutKeys();
    SetShortcutKeys(shortcuts);

    LoadPages();
    autosaver_.start();
    textFont = GetFont(ImageId::TextFont);
    canvasWidget = addImageWidget(book_.page(0), 0, 0, Layer::Canvas, 0, 0, kDisplayWidth, kDisplayHeight);
    // The canvas takes no taps: a down on it starts a stroke (stylusDown).
    canvasWidget->id = IdCanvas;

    PencilEngine::Images stampImages;
    for (int32_t s = 0; s < kPenSizes; ++s)
        stampImages.stampShapes[s] = GetImage(kStampShapeIds[s]);
    stampImages.eraserShape = GetImage(ImageId::EraserShape);
    for (int32_t k = 0; k < kPaperCount; ++k)
        stampImages.paperTextures[k] = GetImage(kPaperTextureIds[k]);
    strokes_.engine().attach(stampImages);

    ToolbarBuilder::build(*this, *this, icons_, tools_, [this] { ShowSplash(); });
    toolbar->SetPosition(0, kDisplayHeight);
    canvasButtons_.build(*this, kDisplayWidth, kDisplayHeight);
    ShowUndoState();
    boxes_.build(*this, textFont, kDisplayWidth, kDisplayHeight);

    // The start-up picture stays for about a second more, unless tapped away.
    modalWait(1000, {.stopOnTap = true});
    removeWidget(splash);
    splash = nullptr;
    // Keys pressed at the start-up picture do nothing: the state they would
    // act on (the pages, the lock) is not in force until activate.
    newInputScope();
}

void MainScreen::ShowSplash()
{
    // TRANSLATORS: %s is the version number, such as 3.3.
    const WString text = WString::fromUtf8(FormatText(Tr("Version %s"), {CommandLine::version()}));
    splash = addImageWidgetById(ImageId::TitlePicture, kDisplayWidth / 2, kDisplayHeight / 2, Layer::Topmost, 0, 0, -1,
                                -1);
    Surface* picture = splash->image;
    DrawText(*textFont, *picture, picture->width / 2 - TextWidth(*textFont, text) / 2, 30 + picture->height / 2, text,
             255);
    splash->SetAlignment(1, 1);
    modalWait(100, {.stopOnTap = true});
}

// ---------------------------------------------------------------------------
// activate, deactivate, unload

void MainScreen::activate()
{
    // A second copy, or a termination that arrived while the start-up
    // picture was up: the run ends here and the stored state stays as it is.
    if (anotherInstance || endRequested) {
        finished = true;
        return;
    }
    strokes_.commit();
    if (dialog_)
        CloseDialog(*dialog_);

    // The toolbar shows the stored choice (the store's ToolState part).
    SettingsStore& store = theSettings();
    book_.setCurrent(store.page);
    const int32_t eraser = tools_.activeEraser;
    SelectPencil(tools_.activePencil);
    tools_.activeEraser = eraser;
    if (eraser != 0)
        RaiseEraserIcon();

    ShowCurrentPage();
    ShowPenSize();
    ShowPressure();
    ShowPaperIcon();
    // The parent's choice of sound, unless the command line has already
    // silenced the run (--mute, which writes nothing).
    if (store.sound == 0)
        SetSoundOff(true);
    lock_.attempts().restore(store.wrongCodes, store.codeWaitUntil, WallClockSeconds());
    KeepLockQuestion::Answer answer;
    {
        // The question is a message box: a close request meanwhile waits.
        CommandScope scope(commandDepth);
        RunMessageBox([&] {
            answer = KeepLockQuestion(lock_, store).ask();
            return true;
        });
    }
    if (answer == KeepLockQuestion::Answer::RemoveLock && !endRequested)
        ShowDialog(
            std::make_unique<EnterPasswordDialog>(dialogContext(), lock_, EnterPasswordDialog::Purpose::RemoveLock));
    const int32_t shown = kDisplayHeight - toolbarBar->GetBounds().height();
    animateWidget(toolbar, 0, kDisplayHeight, 0, shown, 200, 0);
    canvasButtons_.slideIn(shown);
    stateTaken = true;
    autosaver_.watchSettings();
    if (endRequested)
        finished = true;
}

void MainScreen::deactivate()
{
    if (!stateTaken)
        return;
    SettingsStore& store = theSettings();
    store.page = book_.current();
    store.passwordActive = 0;
    if (lock_.locked() && store.setPasswordDigest(lock_.inForce()))
        store.passwordActive = 4;
    lock_.attemptsChanged();
}

void MainScreen::unload()
{
    icons_.release();
    canvasButtons_.release();
    strokes_.engine().detach();
    // Whatever was handed over is written before the thread is joined.
    autosaver_.stop();
}

// ---------------------------------------------------------------------------
// Toolbar operations

void MainScreen::SelectPencil(int32_t index)
{
    ResetEraserIcon();
    tools_.activePencil = index;
    const int32_t top = toolbar ? toolbar->y : kDisplayHeight;
    for (int32_t i = 0; i < kPencilCount; ++i) {
        if (pencilWidgets[i])
            pencilWidgets[i]->SetPositionKeepingHitArea(42 + 10 * i, top + (i == index ? 5 : 10));
    }
}

void MainScreen::SelectEraser()
{
    SelectPencil(-1);
    tools_.activeEraser = 1;
    RaiseEraserIcon();
}

void MainScreen::ResetEraserIcon()
{
    tools_.activeEraser = 0;
    if (eraserButton)
        eraserButton->SetPositionKeepingHitArea(178, (toolbar ? toolbar->y : kDisplayHeight) + 6);
}

// The selected eraser stands 5 pixels higher, as a selected pencil does.
void MainScreen::RaiseEraserIcon()
{
    if (eraserButton)
        eraserButton->SetPositionKeepingHitArea(178, (toolbar ? toolbar->y : kDisplayHeight) + kEraserRaisedY);
}

void MainScreen::ShowPageNumber() { pageNumber->SetSourceRect(10 * (book_.current() + 1), 0, 10, 18); }

void MainScreen::ShowPenSize() { penSizeButton->SetSourceRect(15 * tools_.penSize, 0, 15, 20); }

void MainScreen::ShowPressure() { pressureButton->SetSourceRect(15 * tools_.pressure, 0, 15, 20); }

void MainScreen::ShowPaperIcon() { icons_.paintPaper(tools_.paper); }

bool MainScreen::ToolbarHidden() const { return toolbar && toolbar->y >= kDisplayHeight; }

void MainScreen::TurnPage(int32_t page)
{
    book_.setCurrent(page);
    ShowCurrentPage();
}

void MainScreen::ShowCurrentPage()
{
    // A stroke that goes on on the new page leaves its step on the page it
    // was drawn on so far; what it draws from here on is a step of the new
    // page.
    strokes_.pageTurned();
    const int32_t page = book_.current();
    ShowPageNumber();
    canvasWidget->SetImage(book_.page(page));
    ShowUndoState();
    const int32_t left = shownPage_;
    shownPage_ = page;
    if (left < 0 || left == page)
        return;
    sound_.pageTurned();
    autosaver_.left(left, GetTickCount());
}

// ---------------------------------------------------------------------------
// The canvas's buttons and the message boxes

void MainScreen::ShowUndoState()
{
    // A dialog's panel or a message box stands over the canvas: a button
    // beside it would look like one of its own, or show through it.
    const bool covered = OpenDialog() || messageBoxes_ > 0;
    canvasButtons_.show(covered, book_.history().canUndo(book_.current()), book_.history().canRedo(book_.current()));
}

bool MainScreen::RunMessageBox(const std::function<bool()>& box)
{
    ++messageBoxes_;
    ShowUndoState();
    const bool answer = box();
    --messageBoxes_;
    ShowUndoState();
    return answer;
}

// ---------------------------------------------------------------------------
// Page files

void MainScreen::LoadPages()
{
    // Without a known home there is no place for the pages: the names stay
    // empty, so nothing is read and nothing is written.
    book_.name(QuillcaseDataFolder(), kDisplayWidth, kDisplayHeight);
    // The temporary files of writes cut off by a kill or a power cut, in the
    // folders the program writes: only while this copy holds the lock.
    if (InstanceLock::held())
        book_.removeLeftovers({theSettings().folder(), UserDocumentsFolder()});
    book_.load();
}

bool MainScreen::WritePages(bool askOnFailure)
{
    autosaver_.finish();
    book_.makeFolder();
    bool shown = false;
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (!book_.modified(i) || !book_.page(i))
            continue;
        boxes_.showWorking(WString::fromUtf8(FormatText(Tr("Saving page %d"), {i + 1})));
        shown = true;
        modalWait(50, {.stopOnTap = true});
        std::string reason;
        const bool saved = book_.write(i, &reason);
        modalWait(50, {.stopOnTap = true});
        if (saved)
            continue;
        std::fprintf(stderr, "quillcase: page %i was not saved: %s\n", i + 1, reason.c_str());
        if (!askOnFailure)
            continue;
        // The drawing is still in memory: the child may keep the program
        // open rather than lose it.
        boxes_.hideWorking();
        const WString question = WString::fromUtf8(
            FormatText(Tr("Page %d could not be saved. Close anyway?"), {i + 1}));
        if (!RunMessageBox([&] { return askYesNo(question); }))
            return false;
    }
    if (shown)
        boxes_.hideWorking();
    return true;
}

// ---------------------------------------------------------------------------
// Close, suspend and terminate

void MainScreen::closeRequested()
{
    if (!loaded || anotherInstance || finished)
        return;
    if (OpenDialog() || splash)
        return;
    // A message box, the start-up question or a press feedback is waiting:
    // the request waits its turn, and is taken up once nothing is running.
    if (commandDepth > 0 || inModalWait()) {
        closePending_ = true;
        return;
    }
    TapCloseButton();
}

void MainScreen::TakeUpPendingClose()
{
    if (!closePending_ || commandDepth > 0 || inModalWait())
        return;
    closePending_ = false;
    if (loaded && !anotherInstance && !finished && !OpenDialog() && !splash)
        TapCloseButton();
}

// The changed pages and settings are written in the background at once.
void MainScreen::suspended()
{
    if (loaded && !anotherInstance && stateTaken)
        autosaver_.suspended(GetTickCount());
}

void MainScreen::terminateRequested()
{
    endRequested = true;
    if (loaded && !anotherInstance)
        WritePages(false);
    finished = true;
}
