// Sections: display size; construction and parts; layout and sizing; show,
// hide and run; the message boxes.

#include "ui/dialog_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "i18n/translate.h"
#include "platform/game.h"
#include "platform/system.h"
#include "ui/app.h"
#include "ui/hit_areas.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kBackgroundLayer = 1000;
constexpr int32_t kPanelLayer = 1001;
constexpr int32_t kContentLayer = 1100;
constexpr int32_t kButtonLayer = 11000;

struct DisplaySize {
    int32_t width;
    int32_t height;
};

// The running display's size; the device's while there is none.
DisplaySize displaySize()
{
    if (theApp)
        if (Display* display = CurrentDisplay(*theApp))
            return DisplaySize{display->Width(), display->Height()};
    return DisplaySize{kDisplayWidth, kDisplayHeight};
}

// Mask id 0 leaves the widget unmasked.
void setMask(ImageWidget& widget, ImageId maskId)
{
    if (maskId != ImageId::None) {
        widget.mask = GetImage(maskId);
        widget.masked = true;
    }
}

ImageWidget* makeImage(ImageId imageId, ImageId maskId, int32_t layer)
{
    auto* widget = new ImageWidget(0, 0, layer, GetImage(imageId), 0, 0, -1, -1, true, false);
    setMask(*widget, maskId);
    return widget;
}

// Drops a widget that no screen ever held (its count is still 0).
void dropUnowned(Widget* widget)
{
    if (widget && widget->refCount() == 0) {
        widget->addRef();
        widget->release();
    }
}

} // namespace

// ---- Construction and parts ----------------------------------------------

DialogBuilder::DialogBuilder(Screen* screen_, RgbColor backgroundColour_, int32_t requestedWidth_,
                             int32_t requestedHeight_)
    : requestedWidth(requestedWidth_), requestedHeight(requestedHeight_), screen(screen_),
      backgroundColour(backgroundColour_)
{ }

DialogBuilder::~DialogBuilder()
{
    // A builder that was never shown still holds its parts alone.
    if (!everShown_) {
        dropUnowned(backgroundImage);
        dropUnowned(icon);
        dropUnowned(message);
        dropUnowned(picture);
        for (Widget* button : buttons)
            dropUnowned(button);
    }
}

void DialogBuilder::setBackgroundImage(ImageId imageId, ImageId maskId)
{
    backgroundImage = makeImage(imageId, maskId, kBackgroundLayer);
}

void DialogBuilder::setMessage(const WString& text, ImageId fontId)
{
    message = new TextBlock(text, GetFont(fontId), 0, 0, kContentLayer, 200, 100, true, false);
}

void DialogBuilder::setPicture(ImageId imageId, ImageId maskId) { picture = makeImage(imageId, maskId, kContentLayer); }

void DialogBuilder::setIcon(ImageId imageId, ImageId maskId)
{
    icon = makeImage(imageId, maskId, kContentLayer);
    // Its position is its top-right corner.
    icon->SetAlignment(2, 0);
}

void DialogBuilder::addImageButton(ImageId imageId, ImageId maskId, int32_t resultId)
{
    auto* button = new ImageButton(0, 0, kButtonLayer, GetImage(imageId), 100);
    setMask(*button, maskId);
    button->tappable = true;
    button->id = resultId;
    buttons.append(button);
}

void DialogBuilder::addCaptionButton(const WString& caption, ImageId fontId, ImageId normalFaceId,
                                     ImageId pressedFaceId, ImageId maskId, int32_t resultId)
{
    auto* button = new CaptionButton(0, 5, kButtonLayer, caption, GetImage(normalFaceId), GetImage(pressedFaceId),
                                     GetImage(maskId), GetFont(fontId), true);
    button->id = resultId;
    buttons.append(button);
}

void DialogBuilder::addTextButton(const WString& caption, int32_t resultId)
{
    auto* button = new BoxWidget(0, 0, kButtonLayer, 80, 20, 0x888888, true, true);
    button->SetCaption(caption, message ? message->GetTextFont() : nullptr, true);
    button->SetAlpha(150);
    button->borderRings = 1;
    button->borderColour = 0xFFFFFF;
    button->id = resultId;
    buttons.append(button);
}

// ---- Layout and sizing ---------------------------------------------------

void DialogBuilder::centre(int32_t w, int32_t h)
{
    const DisplaySize display = displaySize();
    rect.left = (display.width - w) / 2;
    rect.top = requestedTop == -1 ? (display.height - h) / 2 : std::clamp(display.height - h, 0, requestedTop);
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
}

bool DialogBuilder::layout(int32_t w, int32_t h)
{
    centre(w, h);
    if (backgroundImage)
        return true;
    if (panel) {
        panel->SetPosition(rect.left, rect.top);
        panel->SetSize(w, h);
    }

    int32_t iconWidth = 0;
    if (icon) {
        iconWidth = icon->GetBounds().width();
        icon->SetPosition(rect.right - 10, rect.top + 10);
    }

    int32_t widthSum = 0, maxButtonHeight = 0;
    for (Widget* button : buttons) {
        const Rect b = button->GetBounds();
        widthSum += b.width();
        maxButtonHeight = std::max(maxButtonHeight, b.height());
    }
    // Without buttons there is nothing to spread (and no count to divide by).
    if (buttons.count() > 0) {
        const int32_t gap = (rect.right - rect.left - widthSum) / buttons.count();
        int32_t left = rect.left + gap / 2;
        for (Widget* button : buttons) {
            // Moved by how far its bounds are from where they belong, which
            // holds whatever anchoring the kind uses.
            const Rect b = button->GetBounds();
            const int32_t top = rect.bottom - 4 - b.height();
            button->SetPosition(button->x + (left - b.left), button->y + (top - b.top));
            left += b.width() + gap;
        }
        // Each answer takes taps across its share of the box's bottom row:
        // up to half way to the message (10 pixels above the buttons at
        // least) and to the box's edges.
        HitAreas::spread(std::span<Widget* const>(buttons.begin(), static_cast<size_t>(buttons.count())),
                         Rect{rect.left, rect.bottom - 4 - maxButtonHeight - 5, rect.right, rect.bottom});
    }

    if (picture)
        picture->SetPosition(rect.left + 10, rect.top + 10);

    // The answers stand side by side, a few pixels apart at the least.
    bool fits = widthSum + 4 * buttons.count() <= w;
    if (message) {
        const int32_t availableWidth = std::max(w - iconWidth - 20, 64);
        const int32_t availableHeight = std::max(h - maxButtonHeight - 24, 48);
        message->SetPosition(rect.left + 10, rect.top + 10);
        message->SetBoxSize(availableWidth, availableHeight);
        const TextSize needed = message->GetSize();
        fits = fits && needed.width <= availableWidth && needed.height <= availableHeight;
    }
    return fits;
}

bool DialogBuilder::autoSize(int32_t w, int32_t h)
{
    const DisplaySize display = displaySize();
    int32_t width = w == -1 ? 128 : w;
    int32_t height = h == -1 ? 96 : h;
    while (width < display.width || height < display.height) {
        if (layout(width, height))
            break;
        width = std::min(width + 16, display.width);
        height = std::min(height + 12, display.height);
    }
    return layout(width, height);
}

// ---- Show, hide and run ----------------------------------------------------

void DialogBuilder::show()
{
    if (!screen)
        return;
    everShown_ = true;
    autoSize(requestedWidth, requestedHeight);
    auto put = [this](Widget* widget) {
        if (!widget)
            return;
        screen->addWidget(widget);
        shown.append(widget);
    };
    if (backgroundImage) {
        put(backgroundImage);
    } else {
        panel = new BoxWidget(rect.left, rect.top, kPanelLayer, rect.right - rect.left, rect.bottom - rect.top,
                              backgroundColour, true, false);
        panel->borderRings = 1;
        panel->borderColour = 0xB0948F;
        // As opaque as the dialogs' panels: a busy drawing under the message
        // never takes the text's contrast below 4.5 : 1.
        panel->SetAlpha(248);
        panel->borderAlpha = 230;
        put(panel);
    }
    put(message);
    put(picture);
    put(icon);
    for (Widget* button : buttons)
        put(button);
}

void DialogBuilder::hide()
{
    if (screen)
        for (Widget* widget : shown)
            screen->removeWidget(widget);
    shown.clear();
    forgetWidgets();
}

// The screen destroyed what hide removed: no pointer to it may stay behind.
void DialogBuilder::forgetWidgets()
{
    panel = nullptr;
    backgroundImage = nullptr;
    icon = nullptr;
    message = nullptr;
    picture = nullptr;
    buttons.clear();
}

int32_t DialogBuilder::run()
{
    if (!screen)
        return -1;
    show();
    // A box shown while another waits (a nested command) takes the keys
    // until it is answered, then gives them back. The keys that came before
    // it were meant for what it covers, and those that come while it goes
    // for the box: both are dropped.
    screen->newInputScope();
    KeyAnswers keys{escapeResult, enterResult, -1};
    KeyAnswers* const outerKeys = screen->keyAnswers;
    screen->keyAnswers = &keys;
    int32_t result = -1;
    while (result == -1) {
        if (screen->finished)
            break;
        if (!screen->hasEvents() && !InputCanCome())
            endUnanswered();
        screen->modalWait(10000, {.stopOnTap = true, .stopOnKey = true, .acceptInput = true});
        // Taps and keys in the order they came: the first that answers wins,
        // and whatever follows it finds the box answered.
        while (screen->hasEvents()) {
            if (result == -1 && keys.given != -1)
                result = keys.given;
            const EventRecord event = screen->popEvent();
            if (event.type == EventRecord::Key) {
                screen->takeKey(event, result == -1);
                continue;
            }
            if (event.type != EventRecord::Down || result != -1)
                continue;
            if (buttons.count() == 0) {
                result = 0;
                continue;
            }
            // Last added first, without stopping at a hit: where buttons
            // overlap, the earliest added wins.
            for (int32_t i = buttons.count() - 1; i >= 0; --i) {
                Widget* button = buttons[i];
                if (button->visible && button->tappable && button->Tap(event.x, event.y))
                    result = button->id;
            }
        }
        if (result == -1 && keys.given != -1)
            result = keys.given;
    }
    screen->keyAnswers = outerKeys;
    hide();
    screen->newInputScope();
    if (result != -1)
        screen->messageBoxAnswered();
    return result;
}

// Nothing can ever answer the box: the run ends with its message on standard
// error, at once and as if killed, so that no exit handler writes anything
// (a second copy must not store its settings over the running copy's).
void DialogBuilder::endUnanswered() const
{
    const std::string text = message ? message->text.toUtf8() : std::string();
    std::fprintf(stderr, "%s\n(a message box that no input can answer ends the run)\n", text.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(kUnansweredStatus);
}

// ---- The message boxes -------------------------------------------------------

namespace {

constexpr RgbColor kMessageBoxColour = 0xEBDBD9;
constexpr ImageId kMessageFont = ImageId::TextFont;
constexpr ImageId kButtonFont = ImageId::ButtonFont;
constexpr ImageId kButtonFace = ImageId::ButtonFace;
constexpr ImageId kButtonMask = ImageId::ButtonFaceMask;
constexpr ImageId kButtonPressedFace = ImageId::ButtonFacePressed;

int32_t runMessageBox(const WString& text, ImageId iconId, ImageId iconMaskId, bool withNo, int32_t top = -1)
{
    Screen* screen = currentScreen();
    if (!screen)
        return -1;
    DialogBuilder dialog(screen, kMessageBoxColour, -1, -1);
    dialog.requestedTop = top;
    dialog.setMessage(text, kMessageFont);
    dialog.setIcon(iconId, iconMaskId);
    auto addAnswer = [&dialog](const char* caption, AnswerSymbol symbol, int32_t resultId) {
        dialog.addCaptionButton(WString::fromUtf8(caption), kButtonFont, kButtonFace, kButtonPressedFace, kButtonMask,
                                resultId);
        SetAnswerSymbol(*static_cast<CaptionButton*>(dialog.buttons[dialog.buttons.count() - 1]), symbol);
    };
    if (withNo) {
        addAnswer(Tr("Yes"), AnswerSymbol::Tick, 1);
        addAnswer(Tr("No"), AnswerSymbol::Cross, 2);
    } else {
        addAnswer(Tr("Ok"), AnswerSymbol::Tick, 1);
    }
    dialog.enterResult = 1;
    dialog.escapeResult = withNo ? 2 : 1;
    return dialog.run();
}

} // namespace

void SetAnswerSymbol(CaptionButton& button, AnswerSymbol symbol)
{
    const bool tick = symbol == AnswerSymbol::Tick;
    button.SetSymbol(GetImage(tick ? ImageId::TickSymbol : ImageId::CrossSymbol),
                     GetImage(tick ? ImageId::TickSymbolMask : ImageId::CrossSymbolMask));
}

bool askYesNo(const WString& text)
{
    return runMessageBox(text, ImageId::QuestionIcon, ImageId::QuestionIconMask, true) == 1;
}

bool showMessage(const WString& text)
{
    return runMessageBox(text, ImageId::InfoIcon, ImageId::InfoIconMask, false) == 1;
}

bool showMessageAt(const WString& text, int32_t top)
{
    return runMessageBox(text, ImageId::InfoIcon, ImageId::InfoIconMask, false, std::max(top, 0)) == 1;
}
