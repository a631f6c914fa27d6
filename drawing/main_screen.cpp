// The main screen's life: construction (the document's parts wired to each
// other), load (pages, toolbar, canvas's buttons, start-up picture, the
// hidden boxes), activate and deactivate (the state kept in the settings
// store), unload, the toolbar's Show operations, the canvas's buttons and the
// message boxes, the page files with their writing at the end of a run, and
// the routing of close and termination requests.
//
// Sections: globals; load; activate, deactivate, unload; toolbar operations;
// the canvas's buttons and the message boxes; page files; close and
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

// ---------------------------------------------------------------------------
// Globals

std::string QuillcaseDataFolder()
{
    const std::string home = UserDataHome();
    return home.empty() ? std::string() : home + "/Orvanta/Quillcase";
}

bool RunningCopyCameForward()
{
    const std::string folder = QuillcaseDataFolder();
    return !InstanceLock::acquire(folder) && InstanceLock::askToComeForward(folder);
}

// The strokes' jitter and the eraser's wiggle start from the tick count at
// the program's start, as they always have. Every change of a page tells the
// autosave (complete at once unless a stroke goes on), and every stroke's
// step the canvas's undo buttons.
MainScreen::MainScreen() : Screen(0), lock_(theSettings()), strokes_(book_, static_cast<uint32_t>(GetTickCount()))
{
    book_.setChangeListener(
        [this](int32_t index, bool restored) { autosaver_.changed(index, restored || !strokes_.stroking()); });
    strokes_.setUndoStateListener([this] { ShowUndoState(); });
    BuildCommands();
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
        showMessageAt(WString("Quillcase is already running."), title.top + title.height() / 2 + 52);
        std::_Exit(0);
    }

    // The web page keeps the program's shortcuts from the browser.
    const std::vector<KeyPress> shortcuts = commands_.shortcutKeys();
    SetShortcutKeys(shortcuts);

    LoadPages();
    autosaver_.start();
    textFont = GetFont(ImageId::TextFont);
    canvasWidget = addImageWidget(book_.page(0), 0, 0, Layer::Canvas, 0, 0, kDisplayWidth, kDisplayHeight);
    canvasWidget->tappable = true;
    canvasWidget->id = IdCanvas;

    PencilEngine::Images stampImages;
    for (int32_t s = 0; s < kPenSizes; ++s)
        stampImages.stampShapes[s] = GetImage(kStampShapeIds[s]);
    stampImages.eraserShape = GetImage(ImageId::EraserShape);
    for (int32_t k = 0; k < kPaperCount; ++k)
        stampImages.paperTextures[k] = GetImage(kPaperTextureIds[k]);
    strokes_.engine().attach(stampImages);

    BuildToolbar();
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
    const WString text((std::string("Version ") + CommandLine::version()).c_str());
    splash = addImageWidgetById(ImageId::TitlePicture, kDisplayWidth / 2, kDisplayHeight / 2, Layer::Topmost, 0, 0, -1,
                                -1);
    Surface* picture = splash->image;
    DrawText(*textFont, *picture, picture->width / 2 - TextWidth(*textFont, text) / 2, 30 + picture->height / 2, text,
             255);
    splash->SetAlignment(1, 1);
    modalWait(100, {.stopOnTap = true});
}

void MainScreen::BuildToolbar()
{
    toolbar = new WidgetGroup(0, 0);
    addWidget(toolbar);
    toolbarBar = addImageWidgetById(ImageId::ToolbarBar, 0, 2, Layer::ToolbarBar, 0, 0, -1, -1);
    toolbarBar->SetAlpha(228);
    toolbar->AddChild(toolbarBar);

    // Every button is a tappable image in the toolbar group, masked by the
    // image maskId (unless none) and shifted while pressed if feedback is set.
    auto button = [this](ImageWidget* widget, int32_t id, ImageId maskId, bool feedback) {
        widget->tappable = true;
        widget->id = id;
        if (maskId != ImageId::None) {
            widget->mask = GetImage(maskId);
            widget->masked = true;
        }
        widget->pressShift = feedback;
        toolbar->AddChild(widget);
        return widget;
    };

    icons_.takePencilImages();
    for (int32_t i = 0; i < kPencilCount; ++i) {
        Surface* icon = icons_.makePencilIcon(i);
        if (i == 0)
            ShowSplash();
        icons_.paintPencil(i, theSettings().pencilColours[i]);
        ImageWidget* pencil = addImageWidget(icon, 42 + 10 * i, 10, Layer::ToolbarButtons, 0, 0, -1, -1);
        pencilWidgets[i] = button(pencil, IdFirstPencil + i, ImageId::PencilMask, false);
    }

    eraserButton = button(addImageWidgetById(ImageId::Eraser, 178, 6, Layer::ToolbarButtons, 0, 0, -1, -1), IdEraser,
                          ImageId::EraserMask, false);
    clearButton = button(addImageWidgetById(ImageId::BlankPage, 4, 7, Layer::ToolbarButtons, 0, 0, -1, -1), IdClear,
                         ImageId::BlankPageMask, true);
    saveButton = button(addImageWidgetById(ImageId::SaveButton, 193, 6, Layer::SaveButton, 0, 0, -1, -1), IdSave,
                        ImageId::None, true);
    closeButton = button(addImageWidgetById(ImageId::CloseButton, 226, 9, Layer::ToolbarButtons, 0, 0, -1, -1), IdClose,
                         ImageId::CloseButtonMask, true);
    setsButton = button(addImageWidgetById(ImageId::PencilSetsButton, 156, 5, Layer::ToolbarButtons, 0, 0, -1, -1),
                        IdPencilSets, ImageId::PencilSetsMask, true);
    // The cells are chosen by activate; the toolbar stays below the display
    // until then, so these first cells are never seen.
    pageNumber = button(addImageWidgetById(ImageId::PageDigits, 213, 6, Layer::ToolbarButtons, 14, 0, 14, 20),
                        IdPageNumber, ImageId::None, true);
    penSizeButton = button(addImageWidgetById(ImageId::PenSizes, 124, 7, Layer::ToolbarButtons, 15, 0, 15, 21),
                           IdPenSize, ImageId::None, true);
    keyWidgetImage(penSizeButton, 0, 0);
    pressureButton = button(addImageWidgetById(ImageId::Pressures, 139, 7, Layer::ToolbarButtons, 15, 0, 15, 21),
                            IdPressure, ImageId::None, true);
    keyWidgetImage(pressureButton, 0, 0);

    paperButton = button(addImageWidget(icons_.makePaperIcon(), 22, 7, Layer::ToolbarButtons, 0, 0, -1, -1), IdPaper,
                         ImageId::None, true);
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

    SettingsStore& store = theSettings();
    book_.setCurrent(store.page);
    tools_.penSize = store.penSize;
    tools_.pressure = store.pressure;
    tools_.paper = store.paper;
    tools_.activePencil = store.activePencil;
    SelectPencil(tools_.activePencil);
    tools_.activeEraser = store.activeEraser != 0;
    if (tools_.activeEraser)
        RaiseEraserIcon();

    ShowCurrentPage();
    ShowPenSize();
    ShowPressure();
    ShowPaperIcon();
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
    settingsWritten_.emplace(theSettings());
    if (endRequested)
        finished = true;
}

void MainScreen::deactivate()
{
    if (!stateTaken)
        return;
    SettingsStore& store = theSettings();
    store.activeEraser = tools_.activeEraser ? 1 : 0;
    store.page = book_.current();
    store.penSize = tools_.penSize;
    store.pressure = tools_.pressure;
    store.activePencil = tools_.activePencil;
    store.paper = tools_.paper;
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
            pencilWidgets[i]->SetPosition(42 + 10 * i, top + (i == index ? 5 : 10));
    }
}

void MainScreen::ResetEraserIcon()
{
    tools_.activeEraser = false;
    if (eraserButton)
        eraserButton->SetPosition(178, (toolbar ? toolbar->y : kDisplayHeight) + 6);
}

// The selected eraser stands 5 pixels higher, as a selected pencil does.
void MainScreen::RaiseEraserIcon()
{
    if (eraserButton)
        eraserButton->SetPosition(178, (toolbar ? toolbar->y : kDisplayHeight) + kEraserRaisedY);
}

void MainScreen::ShowPageNumber() { pageNumber->SetSourceRect(10 * (book_.current() + 1), 0, 10, 18); }

void MainScreen::ShowPenSize() { penSizeButton->SetSourceRect(15 * tools_.penSize, 0, 15, 20); }

void MainScreen::ShowPressure() { pressureButton->SetSourceRect(15 * tools_.pressure, 0, 15, 20); }

void MainScreen::ShowPaperIcon() { icons_.paintPaper(tools_.paper); }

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
    autosaver_.left(left);
    Autosave(GetTickCount());
    WriteSettingsIfChanged(true);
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
        char caption[32];
        std::snprintf(caption, sizeof caption, "Saving page %i", i + 1);
        boxes_.showWorking(WString(caption));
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
        char question[64];
        std::snprintf(question, sizeof question, "Page %i could not be saved. Close anyway?", i + 1);
        if (!RunMessageBox([&] { return askYesNo(WString(question)); }))
            return false;
    }
    if (shown)
        boxes_.hideWorking();
    return true;
}

// ---------------------------------------------------------------------------
// Close and terminate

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

void MainScreen::terminateRequested()
{
    endRequested = true;
    if (loaded && !anotherInstance)
        WritePages(false);
    finished = true;
}
