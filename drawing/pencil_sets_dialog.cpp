#include "drawing/pencil_sets_dialog.h"

#include <algorithm>
#include <utility>

#include "document/settings_store.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/layer.h"
#include "drawing/toolbar_icons.h"
#include "i18n/translate.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

namespace {

constexpr int32_t kRowPitch = 36;
constexpr int32_t kSlotWidth = 100;
constexpr int32_t kSlotHeight = 36;
constexpr RgbColor kHighlightFill = 0xFAFAFA;
constexpr RgbColor kHighlightBorder = 0xFF6464; // a light blue
constexpr uint32_t kDimmedAlpha = 100;

// TRANSLATORS: Save, Load and Exchange are the dialog's three buttons; use
// their words here too.
const char* const kSetsHelp = TrMark("First tap a slot on the left. Then:\n\n"
                                     "Save: keep your pencils in the slot you chose.\n\n"
                                     "Load: take the pencils of the slot you chose.\n\n"
                                     "Exchange: swap your pencils with the slot you chose.");

} // namespace

PencilSetsDialog::PencilSetsDialog(DialogContext& context, SettingsStore& store, const ToolbarIcons& icons,
                                   DrawingView& view)
    : context_(context), store_(store), pencils_(icons), view_(view)
{ }

PencilSetsDialog::~PencilSetsDialog() { close(); }

void PencilSetsDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(false);
    const int32_t left = context_.displayWidth() / 2 - 106;

    // "Save", "Load" and "Exchange" line up to the left of "Ok", 4 pixels
    // apart; where a language's words make the row longer than the panel,
    // the buttons that do not fit begin a row above, 2 pixels apart, from
    // the right. The help stands right of the slots, above the buttons: the
    // frame grows for the rows and for a longer help.
    CaptionButton* row[] = {frame_.ok(), DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Exchange")), true),
                            DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Load")), true),
                            DialogFrame::NewButton(0, 0, WString::fromUtf8(Tr("Save")), true)};
    exchangeButton_ = row[1];
    loadButton_ = row[2];
    saveButton_ = row[3];
    exchangeButton_->id = IdSetsExchange;
    loadButton_->id = IdSetsLoad;
    saveButton_->id = IdSetsSave;
    const DialogFrame::Size base = DialogFrame::SizeOf(kind());
    const int32_t faceHeight = frame_.ok()->normalFace->height;
    const int32_t rowWidth = base.width - 16;
    int32_t rows = 1, used = 0;
    int32_t rowOf[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t width = row[i]->GetBounds().width();
        if (used > 0 && used + 4 + width > rowWidth) {
            ++rows;
            used = 0;
        }
        used += (used > 0 ? 4 : 0) + width;
        rowOf[i] = rows - 1;
    }
    const int32_t rowPitch = faceHeight + 2;
    help_ = new TextBlock(WString::fromUtf8(Tr(kSetsHelp)), GetFont(ImageId::TextFont), left + 114, 0,
                          Layer::DialogContents, 100, 200, true, false);
    const int32_t helpHeight = help_->GetSize().height;
    const int32_t height = std::max(
        {base.height, 232 + rowPitch * (rows - 1), helpHeight + 57 + rowPitch * (rows - 1)});
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Pencil sets")), {0, height - base.height});
    const Surface* pencilBase = GetImage(ImageId::PencilBase);

    for (int32_t s = 0; s < kSetCount; ++s) {
        const int32_t rowY = top + 32 + kRowPitch * s;
        for (int32_t j = 0; j < kPencilCount; ++j) {
            const int32_t i = s * kPencilCount + j;
            icons_[i] = CreateSurface(pencilBase->width, pencilBase->height);
            if (icons_[i])
                pencils_.drawPencil(*icons_[i], store_.storedSets[s][j]);
            ImageWidget* icon = screen.addImageWidget(icons_[i].get(), left + 3 + 12 * j, rowY, Layer::Topmost, 0, 0,
                                                      -1, -1);
            icon->mask = GetImage(ImageId::PencilMask);
            icon->masked = true;
            iconWidgets_[i] = icon;
        }
        slotRects_[s] = Rect{left, rowY - 3, left + kSlotWidth, rowY + 33};
    }

    int32_t nextRight = frame_.ok()->GetBounds().left - 4;
    for (int32_t i = 1; i < 4; ++i) {
        if (rowOf[i] != rowOf[i - 1])
            nextRight = frame_.ok()->GetBounds().right;
        const int32_t y = frame_.ok()->y - rowPitch * rowOf[i];
        row[i]->SetPosition(nextRight - row[i]->GetBounds().width(), y);
        nextRight = row[i]->GetBounds().left - 4;
        screen.addWidget(row[i]);
    }

    highlight_ = new BoxWidget(0, 0, Layer::DialogContents, 0, 0, kHighlightFill, false, false);
    screen.addWidget(highlight_);
    highlight_->borderRings = 1;
    highlight_->borderColour = kHighlightBorder;

    selectedSlot_ = -1;
    UpdateSlotSelection();

    // Where the display is too short for all that, the help begins higher,
    // beside the title's room, by up to 10 pixels.
    const int32_t shortBy = std::clamp(height - frame_.shownSize().height, 0, 10);
    help_->SetPosition(left + 114, top + 32 - shortBy);
    help_->SetBoxSize(100, std::max(200, helpHeight));
    screen.addWidget(help_);
}

void PencilSetsDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    for (ImageWidget*& icon : iconWidgets_) {
        screen->removeWidget(icon);
        icon = nullptr;
    }
    for (CaptionButton** button : {&saveButton_, &loadButton_, &exchangeButton_}) {
        screen->removeWidget(*button);
        *button = nullptr;
    }
    screen->removeWidget(highlight_);
    highlight_ = nullptr;
    screen->removeWidget(help_);
    help_ = nullptr;
    for (SurfacePtr& icon : icons_)
        icon.reset();
    selectedSlot_ = -1;
    frame_.remove();
}

DialogReply PencilSetsDialog::stylusDown(int32_t x, int32_t y)
{
    if (!isOpen())
        return DialogReply::Ignored();
    for (int32_t s = 0; s < kSetCount; ++s) {
        if (slotRects_[s].contains(x, y)) {
            selectedSlot_ = s;
            UpdateSlotSelection();
            return DialogReply::Consumed();
        }
    }
    return DialogReply::Ignored();
}

DialogReply PencilSetsDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    switch (widget.id) {
    case IdSetsSave: SaveSlot(); return DialogReply::Consumed();
    case IdSetsLoad: LoadSlot(); return DialogReply::Consumed();
    case IdSetsExchange: ExchangeSlot(); return DialogReply::Consumed();
    case IdOk: return DialogReply::Consumed(DialogAction::Close);
    default: return DialogReply::Ignored();
    }
}

void PencilSetsDialog::UpdateSlotSelection()
{
    const bool chosen = selectedSlot_ >= 0 && selectedSlot_ < kSetCount;
    if (chosen) {
        highlight_->Show();
        highlight_->SetPosition(slotRects_[selectedSlot_].left, slotRects_[selectedSlot_].top);
        highlight_->SetSize(kSlotWidth, kSlotHeight);
    } else {
        highlight_->Hide();
    }
    for (CaptionButton* button : {saveButton_, loadButton_, exchangeButton_}) {
        button->SetAlpha(chosen ? 255 : kDimmedAlpha);
        button->tappable = chosen;
    }
}

void PencilSetsDialog::RedrawSetIcons(int32_t slot)
{
    for (int32_t j = 0; j < kPencilCount; ++j)
        if (Surface* icon = icons_[slot * kPencilCount + j].get())
            pencils_.drawPencil(*icon, store_.storedSets[slot][j]);
}

// The main set goes into the selected slot.
void PencilSetsDialog::SaveSlot()
{
    const int32_t s = selectedSlot_;
    if (s < 0 || s >= kSetCount)
        return;
    for (int32_t i = 0; i < kPencilCount; ++i)
        store_.storedSets[s][i] = store_.pencilColours[i];
    RedrawSetIcons(s);
}

// The selected slot becomes the main set.
void PencilSetsDialog::LoadSlot()
{
    const int32_t s = selectedSlot_;
    if (s < 0 || s >= kSetCount)
        return;
    for (int32_t i = 0; i < kPencilCount; ++i)
        store_.pencilColours[i] = store_.storedSets[s][i];
    view_.pencilColoursChanged();
}

void PencilSetsDialog::ExchangeSlot()
{
    const int32_t s = selectedSlot_;
    if (s < 0 || s >= kSetCount)
        return;
    for (int32_t i = 0; i < kPencilCount; ++i)
        std::swap(store_.pencilColours[i], store_.storedSets[s][i]);
    view_.pencilColoursChanged();
    RedrawSetIcons(s);
}
