// The main screen's life: construction and registration as screen 0, load
// (pages, toolbar, start-up picture, the hidden working box), activate and
// deactivate (the state kept in the settings store), unload, the toolbar's
// Show operations, the page files with their writing at the end of a run, and
// the routing of close and termination requests.
//
// Sections: globals; load; activate, deactivate, unload;
// toolbar operations; the canvas's buttons; page files; close and terminate.

#include "drawing/main_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "drawing/command_scope.h"
#include "drawing/enter_password_dialog.h"
#include "drawing/keep_lock_question.h"
#include "drawing/layer.h"
#include "drawing/settings_store.h"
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
MainScreen::MainScreen() : Screen(0), strokes_(book_, static_cast<uint32_t>(GetTickCount()))
{
    book_.setChangeListener(
        [this](int32_t index, bool restored) { autosaver_.changed(index, restored || !strokes_.stroking()); });
    strokes_.setUndoStateListener([this] { ShowUndoState(); });
}

MainScreen::~MainScreen() = default;

// ---------------------------------------------------------------------------
// load

void MainScreen::load()
{
    Display* display = theApp ? CurrentDisplay(*theApp) : nullptr;
    if (display) {
        displayWidth = display->Width();
        displayHeight = display->Height();
    }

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

    LoadPages();
    autosaver_.start();
    textFont = GetFont(ImageId::TextFont);
    canvasWidget = addImageWidget(book_.page(0), 0, 0, Layer::Canvas, 0, 0, displayWidth, displayHeight);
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
    toolbar->SetPosition(0, displayHeight);
    BuildUndoButton();
    BuildToolbarHandle();
    BuildWorkingBox();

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
    splash = addImageWidgetById(ImageId::TitlePicture, displayWidth / 2, displayHeight / 2, Layer::Topmost, 0, 0, -1,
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

    pencilColourMask = GetImage(ImageId::PencilColourMask);
    pencilBase = GetImage(ImageId::PencilBase);
    pencilShape = GetImage(ImageId::PencilMask);
    for (int32_t i = 0; i < kPencilCount; ++i) {
        pencilIcons[i] = CreateSurface(pencilBase->width, pencilBase->height);
        if (i == 0)
            ShowSplash();
        BuildPencilIcon(i, theSettings().pencilColours[i]);
        ImageWidget* pencil = addImageWidget(pencilIcons[i].get(), 42 + 10 * i, 10, Layer::ToolbarButtons, 0, 0, -1,
                                             -1);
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

    for (int32_t k = 0; k < kPaperCount; ++k)
        paperTextures[k] = GetImage(kPaperTextureIds[k]);
    paperFrame = GetImage(ImageId::PaperFrame);
    paperIcon = CreateSurface(paperFrame->width, paperFrame->height);
    paperButton = button(addImageWidget(paperIcon.get(), 22, 7, Layer::ToolbarButtons, 0, 0, -1, -1), IdPaper,
                         ImageId::None, true);
}

void MainScreen::BuildWorkingBox()
{
    workingBox = new BoxWidget(displayWidth / 2, displayHeight / 2, Layer::WorkingBox, 200, 18, 0xEBDBD9, false, false);
    workingBox->SetAlpha(248);
    workingBox->borderRings = 1;
    workingBox->borderColour = 0xB0948F;
    workingBox->SetCaption(WString("Working, please wait!"), textFont, true);
    workingBox->SetAlignment(1, 1);
    addWidget(workingBox);

    noticeBox = new BoxWidget(displayWidth / 2, displayHeight / 2, Layer::WorkingBox, 200, 20, 0xEBDBD9, false, false);
    noticeBox->SetAlpha(248);
    noticeBox->borderRings = 1;
    noticeBox->borderColour = 0xB0948F;
    noticeBox->SetAlignment(1, 1);
    addWidget(noticeBox);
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
    attempts_.restore(store.wrongCodes, store.codeWaitUntil, WallClockSeconds());
    KeepLockQuestion::Answer answer;
    {
        // The question is a message box: a close request meanwhile waits.
        CommandScope scope(commandDepth);
        RunMessageBox([&] {
            answer = KeepLockQuestion(*this, store).ask();
            return true;
        });
    }
    if (answer == KeepLockQuestion::Answer::RemoveLock && !endRequested)
        ShowDialog(std::make_unique<EnterPasswordDialog>(*this, EnterPasswordDialog::Purpose::RemoveLock));
    const int32_t shown = displayHeight - toolbarBar->GetBounds().height();
    animateWidget(toolbar, 0, displayHeight, 0, shown, 200, 0);
    if (undoButton)
        animateWidget(undoButton, undoButton->x, UndoButtonY(displayHeight), undoButton->x, UndoButtonY(shown), 200, 0);
    if (redoButton)
        animateWidget(redoButton, redoButton->x, UndoButtonY(displayHeight), redoButton->x, UndoButtonY(shown), 200, 0);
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
    if (!lockPassword.empty() && store.setPasswordDigest(lockPassword))
        store.passwordActive = 4;
    store.wrongCodes = attempts_.wrongCodes();
    store.codeWaitUntil = attempts_.waitUntil();
}

void MainScreen::unload()
{
    for (SurfacePtr& icon : pencilIcons)
        icon.reset();
    paperIcon.reset();
    undoIcon.reset();
    redoIcon.reset();
    undoMask.reset();
    handleIcon.reset();
    handleMask.reset();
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
    const int32_t top = toolbar ? toolbar->y : displayHeight;
    for (int32_t i = 0; i < kPencilCount; ++i) {
        if (pencilWidgets[i])
            pencilWidgets[i]->SetPosition(42 + 10 * i, top + (i == index ? 5 : 10));
    }
}

void MainScreen::ResetEraserIcon()
{
    tools_.activeEraser = false;
    if (eraserButton)
        eraserButton->SetPosition(178, (toolbar ? toolbar->y : displayHeight) + 6);
}

// The selected eraser stands 5 pixels higher, as a selected pencil does.
void MainScreen::RaiseEraserIcon()
{
    if (eraserButton)
        eraserButton->SetPosition(178, (toolbar ? toolbar->y : displayHeight) + kEraserRaisedY);
}

void MainScreen::BuildPencilIcon(int32_t index, RgbColor colour)
{
    if (pencilIcons[index])
        DrawPencilIcon(*pencilIcons[index], colour);
}

void MainScreen::DrawPencilIcon(Surface& target, RgbColor colour) const
{
    if (!pencilColourMask || !pencilBase)
        return;
    SurfacePtr paint = CreateSurface(pencilColourMask->width, pencilColourMask->height);
    if (!paint)
        return;
    DrawContext onPaint(*paint);
    onPaint.FillRect(Rect{0, 0, paint->width, paint->height}, ToRgb565(colour));
    DrawContext onIcon(target);
    onIcon.Blit(0, 0, *pencilBase);
    onIcon.BlitMasked(0, 0, *paint, *pencilColourMask);
}

void MainScreen::ShowPageNumber() { pageNumber->SetSourceRect(10 * (book_.current() + 1), 0, 10, 18); }

void MainScreen::ShowPenSize() { penSizeButton->SetSourceRect(15 * tools_.penSize, 0, 15, 20); }

void MainScreen::ShowPressure() { pressureButton->SetSourceRect(15 * tools_.pressure, 0, 15, 20); }

void MainScreen::ShowPaperIcon()
{
    const int32_t paper = tools_.paper;
    if (!paperIcon || !paperFrame || !paperTextures[paper])
        return;
    DrawContext onIcon(*paperIcon);
    onIcon.Blit(0, 0, *paperFrame);
    const Rect piece{0, 0, 12, 18};
    onIcon.Blit(1, 1, *paperTextures[paper], &piece);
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
    autosaver_.left(left);
    Autosave(GetTickCount());
    WriteSettingsIfChanged(true);
}

// ---------------------------------------------------------------------------
// The canvas's buttons: undo, redo and the toolbar's handle

namespace {

constexpr int32_t kUndoSize = 22;
// The gap between the buttons, the toolbar and the display's right edge.
constexpr int32_t kUndoMargin = 3;
constexpr int32_t kHandleWidth = 44, kHandleHeight = 14;
// The canvas's buttons: a light face, a border and a dark mark.
constexpr RgbColor kCanvasButtonFace = 0xF4ECEA;
constexpr RgbColor kCanvasButtonBorder = 0xB0948F;
constexpr RgbColor kCanvasButtonMark = 0x6E3A2A;

// How much of the pixel (x, y) lies inside, sampled 4 x 4 times: 0..16.
template <typename Inside>
int32_t Coverage(int32_t x, int32_t y, Inside&& inside)
{
    int32_t hits = 0;
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            hits += inside(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4.0f,
                           static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4.0f)
                        ? 1
                        : 0;
    return hits;
}

Pixel565 Mix(Pixel565 from, Pixel565 to, int32_t weight16)
{
    const auto channel = [&](int32_t shift, int32_t mask) {
        const int32_t a = (from >> shift) & mask, b = (to >> shift) & mask;
        return ((a + (b - a) * weight16 / 16) & mask) << shift;
    };
    return static_cast<Pixel565>(channel(11, 31) | channel(5, 63) | channel(0, 31));
}

// The point (px, py) relative to the corners a, b, c: inside the triangle
// when it lies on the same side of all three edges.
bool InTriangle(float px, float py, const float (&t)[6])
{
    const auto side = [&](int32_t i, int32_t j) {
        return (t[j] - t[i]) * (py - t[i + 1]) - (t[j + 1] - t[i + 1]) * (px - t[i]);
    };
    const float d0 = side(0, 2), d1 = side(2, 4), d2 = side(4, 0);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

} // namespace

// A round light button with a dark arrow that curves back to the left: the
// arc runs from below the centre over the right and the top, and its head
// points down on the left side. The mask gives the disc soft edges. The redo
// button is its mirror image, the arrow curving on to the right; the disc is
// the same, so both share one mask.
void MainScreen::BuildUndoButton()
{
    undoIcon = CreateSurface(kUndoSize, kUndoSize);
    redoIcon = CreateSurface(kUndoSize, kUndoSize);
    undoMask = CreateSurface(kUndoSize, kUndoSize);
    if (!undoIcon || !redoIcon || !undoMask)
        return;
    const float centre = kUndoSize / 2.0f;
    const float outer = centre - 0.5f;
    const float ring = outer - 1.5f;
    const float arcRadius = 5.5f;
    const float arcHalfWidth = 1.4f;
    const float cx = centre, cy = centre + 0.5f;
    constexpr float kPi = 3.14159265f;
    // The arc in the usual sense of angles, y pointing up: from -100 degrees
    // through 0 and 90 to 165 degrees.
    const float arcFrom = -100.0f * kPi / 180.0f;
    const float arcTo = 165.0f * kPi / 180.0f;
    const float endX = cx + arcRadius * std::cos(arcTo), endY = cy - arcRadius * std::sin(arcTo);
    // The head continues the arc's direction at its end.
    const float dirX = -std::sin(arcTo), dirY = -std::cos(arcTo);
    const float normX = -dirY, normY = dirX;
    const float head[6] = {endX + 4.0f * dirX,
                           endY + 4.0f * dirY,
                           endX - 1.0f * dirX + 3.6f * normX,
                           endY - 1.0f * dirY + 3.6f * normY,
                           endX - 1.0f * dirX - 3.6f * normX,
                           endY - 1.0f * dirY - 3.6f * normY};

    const Pixel565 face = ToRgb565(kCanvasButtonFace);
    const Pixel565 border = ToRgb565(kCanvasButtonBorder);
    const Pixel565 arrow = ToRgb565(kCanvasButtonMark);
    for (int32_t y = 0; y < kUndoSize; ++y) {
        for (int32_t x = 0; x < kUndoSize; ++x) {
            const auto within = [&](float radius) {
                return [=](float px, float py) { return std::hypot(px - centre, py - centre) <= radius; };
            };
            const int32_t disc = Coverage(x, y, within(outer));
            const int32_t inner = Coverage(x, y, within(ring));
            const int32_t mark = Coverage(x, y, [&](float px, float py) {
                const float dx = px - cx, dy = cy - py;
                const float angle = std::atan2(dy, dx);
                const bool onArc = std::fabs(std::hypot(dx, dy) - arcRadius) <= arcHalfWidth &&
                                   (angle >= arcFrom && angle <= arcTo);
                return onArc || InTriangle(px, py, head);
            });
            Pixel565 colour = Mix(border, face, inner);
            colour = Mix(colour, arrow, mark);
            undoIcon->row(y)[x] = colour;
            redoIcon->row(y)[kUndoSize - 1 - x] = colour;
            undoMask->row(y)[x] = static_cast<Pixel565>((disc * 31 / 16) << 6);
        }
    }
    const auto place = [&](Surface* icon, int32_t x, int32_t id) {
        ImageWidget* button = addImageWidget(icon, x, UndoButtonY(displayHeight), Layer::ToolbarButtons, 0, 0, -1, -1);
        button->mask = undoMask.get();
        button->masked = true;
        button->tappable = true;
        button->pressShift = true;
        button->id = id;
        return button;
    };
    // Undo on the left, redo at the display's right edge.
    const int32_t redoX = displayWidth - kUndoMargin - kUndoSize;
    undoButton = place(undoIcon.get(), redoX - kUndoMargin - kUndoSize, IdUndo);
    redoButton = place(redoIcon.get(), redoX, IdRedo);
    ShowUndoState();
}

int32_t MainScreen::UndoButtonY(int32_t toolbarY) const
{
    // With the toolbar below the display the buttons are below it too.
    return toolbarY >= displayHeight ? displayHeight : toolbarY - kUndoMargin - kUndoSize;
}

// A tab of the buttons' colours standing on the bottom edge, its top
// corners rounded, with a dark chevron pointing up: the toolbar comes from
// there. The mask gives it soft edges.
void MainScreen::BuildToolbarHandle()
{
    handleIcon = CreateSurface(kHandleWidth, kHandleHeight);
    handleMask = CreateSurface(kHandleWidth, kHandleHeight);
    if (!handleIcon || !handleMask)
        return;
    const auto w = static_cast<float>(kHandleWidth), h = static_cast<float>(kHandleHeight);
    // The tab runs on below the bottom edge, so that only its top is rounded
    // and its border stops at the edge.
    const auto tab = [=](float inset) {
        const float radius = 6.0f - inset;
        const float left = 0.5f + inset, right = w - 0.5f - inset, top = 0.5f + inset, bottom = h + 8.0f;
        return [=](float px, float py) {
            const float qx = std::clamp(px, left + radius, right - radius);
            const float qy = std::clamp(py, top + radius, bottom - radius);
            return std::hypot(px - qx, py - qy) <= radius;
        };
    };
    // The chevron: two strokes from its corners up to its tip.
    const float tipX = w / 2.0f, tipY = 4.0f, armX = 7.0f, armY = 5.0f, halfWidth = 1.3f;
    const auto nearSegment = [=](float px, float py, float ax, float ay) {
        const float dx = tipX - ax, dy = tipY - ay;
        const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) <= halfWidth;
    };
    const Pixel565 face = ToRgb565(kCanvasButtonFace);
    const Pixel565 border = ToRgb565(kCanvasButtonBorder);
    const Pixel565 mark = ToRgb565(kCanvasButtonMark);
    for (int32_t y = 0; y < kHandleHeight; ++y) {
        for (int32_t x = 0; x < kHandleWidth; ++x) {
            const int32_t shape = Coverage(x, y, tab(0.0f));
            const int32_t inner = Coverage(x, y, tab(1.5f));
            const int32_t chevron = Coverage(x, y, [&](float px, float py) {
                return nearSegment(px, py, tipX - armX, tipY + armY) || nearSegment(px, py, tipX + armX, tipY + armY);
            });
            handleIcon->row(y)[x] = Mix(Mix(border, face, inner), mark, chevron);
            handleMask->row(y)[x] = static_cast<Pixel565>((shape * 31 / 16) << 6);
        }
    }
    // The toolbar is below the display until activate slides it in, and the
    // handle stays out of sight meanwhile.
    toolbarHandle = addImageWidget(handleIcon.get(), (displayWidth - kHandleWidth) / 2, displayHeight,
                                   Layer::ToolbarButtons, 0, 0, -1, -1);
    toolbarHandle->mask = handleMask.get();
    toolbarHandle->masked = true;
    toolbarHandle->tappable = true;
    toolbarHandle->pressShift = true;
    toolbarHandle->id = IdToolbarHandle;
    ShowUndoState();
}

int32_t MainScreen::HandleY(int32_t toolbarY) const
{
    return toolbarY >= displayHeight ? displayHeight - kHandleHeight : displayHeight;
}

void MainScreen::SlideCanvasButtons(int32_t fromToolbarY, int32_t toToolbarY)
{
    for (ImageWidget* button : {undoButton, redoButton})
        if (button)
            animateWidget(button, button->x, UndoButtonY(fromToolbarY), button->x, UndoButtonY(toToolbarY), 200, 0);
    if (toolbarHandle)
        animateWidget(toolbarHandle, toolbarHandle->x, HandleY(fromToolbarY), toolbarHandle->x, HandleY(toToolbarY),
                      200, 0);
}

void MainScreen::ShowUndoState()
{
    // A dialog's panel or a message box stands over the canvas: a button
    // beside it would look like one of its own, or show through it.
    const bool covered = OpenDialog() || messageBoxes_ > 0;
    if (undoButton) {
        undoButton->visible = !covered;
        undoButton->SetAlpha(book_.history().canUndo(book_.current()) ? 255 : 96);
    }
    if (redoButton)
        redoButton->visible = !covered && book_.history().canRedo(book_.current());
    if (toolbarHandle)
        toolbarHandle->visible = !covered;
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
    book_.name(QuillcaseDataFolder(), displayWidth, displayHeight);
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
        ShowWorkingBox(WString(caption));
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
        HideWorkingBox();
        char question[64];
        std::snprintf(question, sizeof question, "Page %i could not be saved. Close anyway?", i + 1);
        if (!RunMessageBox([&] { return askYesNo(WString(question)); }))
            return false;
    }
    if (shown)
        HideWorkingBox();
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
