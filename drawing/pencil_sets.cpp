// The pencil set manager: the five stored sets as rows of pencils, the slot
// the child selects, and the "Save", "Load" and "Exchange" buttons that act
// between that slot and the main set (their actions are in commands.cpp).

#include "drawing/main_screen.h"

#include "drawing/settings_store.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kRowPitch = 36;
constexpr int32_t kSlotWidth = 100;
constexpr int32_t kSlotHeight = 36;
constexpr RgbColor kHighlightFill = 0xFAFAFA;
constexpr RgbColor kHighlightBorder = 0xFF6464; // a light blue
constexpr uint32_t kDimmedAlpha = 100;

const char* const kSetsHelp =
    "First, select a slot to the left. Then you will be able to:\n\n"
    "*Save* main Quillcase into the selected slot;\n"
    "*Load* main Quillcase from the selected slot;\n"
    "*Exchange* your main Quillcase with the selected slot.";

} // namespace

void MainScreen::OpenPencilSets()
{
    mode = ModePencilSets;
    const int32_t top = OpenDialogFrame(WString("Quillcase Manager"));
    const int32_t left = displayWidth / 2 - 106;
    SettingsStore& store = theSettings();

    for (int32_t s = 0; s < kSetCount; ++s) {
        const int32_t rowY = top + 32 + kRowPitch * s;
        for (int32_t j = 0; j < kPencilCount; ++j) {
            const int32_t i = s * kPencilCount + j;
            setIcons[i] = CreateSurface(pencilBase->width, pencilBase->height);
            BuildPencilIcon(j, store.storedSets[s][j], s);
            ImageWidget* icon = addImageWidget(setIcons[i].get(), left + 3 + 12 * j, rowY, 7, 0, 0, -1, -1);
            icon->mask = pencilShape;
            icon->masked = true;
            setIconWidgets[i] = icon;
        }
        slotRects[s] = Rect{left, rowY - 3, left + kSlotWidth, rowY + 33};
    }

    // "Save", "Load" and "Exchange" line up to the left of "Ok", 4 pixels apart.
    const int32_t buttonY = okButton->y;
    int32_t nextRight = okButton->GetBounds().left - 4;
    auto addButton = [&](const char* caption, int32_t id) {
        auto* button = new CaptionButton(0, buttonY, 5, WString(caption), GetImage(ImageId::ButtonFace), GetImage(ImageId::ButtonFacePressed),
                                         GetImage(ImageId::ButtonFaceMask), buttonFont, true);
        button->id = id;
        button->SetPosition(nextRight - button->GetBounds().width(), buttonY);
        nextRight = button->GetBounds().left - 4;
        addWidget(button);
        return button;
    };
    setsExchangeButton = addButton("Exchange", IdSetsExchange);
    setsLoadButton = addButton("Load", IdSetsLoad);
    setsSaveButton = addButton("Save", IdSetsSave);

    slotHighlight = new BoxWidget(0, 0, 5, 0, 0, kHighlightFill, false, false);
    addWidget(slotHighlight);
    slotHighlight->borderRings = 1;
    slotHighlight->borderColor = kHighlightBorder;

    selectedSlot = -1;
    UpdateSlotSelection();

    setsHelp = new TextBlock(WString(kSetsHelp), textFont, left + 114, top + 32, 5, 100, 200, true, false);
    addWidget(setsHelp);
}

void MainScreen::SelectSlotAt(int32_t x, int32_t y)
{
    if (mode != ModePencilSets)
        return;
    for (int32_t s = 0; s < kSetCount; ++s) {
        if (slotRects[s].contains(x, y)) {
            selectedSlot = s;
            UpdateSlotSelection();
            return;
        }
    }
}

void MainScreen::UpdateSlotSelection()
{
    const bool chosen = selectedSlot >= 0 && selectedSlot < kSetCount;
    if (chosen) {
        slotHighlight->Show();
        slotHighlight->SetPosition(slotRects[selectedSlot].left, slotRects[selectedSlot].top);
        slotHighlight->SetSize(kSlotWidth, kSlotHeight);
    } else {
        slotHighlight->Hide();
    }
    for (CaptionButton* button : {setsSaveButton, setsLoadButton, setsExchangeButton}) {
        button->SetAlpha(chosen ? 255 : kDimmedAlpha);
        button->tappable = chosen;
    }
}

void MainScreen::ClosePencilSets()
{
    for (ImageWidget*& icon : setIconWidgets) {
        if (icon)
            removeWidget(icon);
        icon = nullptr;
    }
    for (CaptionButton** button : {&setsSaveButton, &setsLoadButton, &setsExchangeButton}) {
        if (*button)
            removeWidget(*button);
        *button = nullptr;
    }
    if (slotHighlight)
        removeWidget(slotHighlight);
    slotHighlight = nullptr;
    if (setsHelp)
        removeWidget(setsHelp);
    setsHelp = nullptr;
    for (SurfacePtr& icon : setIcons)
        icon.reset();
    selectedSlot = -1;
    CloseDialogFrame();
    mode = ModeNone;
}
