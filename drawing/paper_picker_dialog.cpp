#include "drawing/paper_picker_dialog.h"

#include "document/tool_state.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/layer.h"
#include "drawing/toolbar_icons.h"
#include "i18n/translate.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

namespace {

constexpr RgbColor kPaperFrame = 0xAAAAAAAA; // grey

} // namespace

PaperPickerDialog::PaperPickerDialog(DialogContext& context, ToolState& tools, const ToolbarIcons& icons,
                                     DrawingView& view)
    : context_(context), tools_(tools), icons_(icons), view_(view)
{ }

PaperPickerDialog::~PaperPickerDialog() { close(); }

void PaperPickerDialog::open(Screen& screen)
{
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());
    frame_.addButtons(false);
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Select a paper texture:")));
    const int32_t left = context_.displayWidth() / 2 - 96;
    const int32_t gridTop = top + 30;

    for (int32_t k = 0; k < kPaperCount; ++k) {
        const int32_t x = left + 40 * (k % 5);
        const int32_t y = gridTop + 40 * (k / 5);

        ImageWidget* thumb = screen.addImageWidget(icons_.paperTexture(k), x, y, Layer::Thumbnails, 0, 0, 32, 32);
        thumb->tappable = true;
        thumb->id = IdFirstThumbnail + k;
        thumb->pressShift = true;
        thumbnails_[k] = thumb;

        auto* frame = new BoxWidget(x - 2, y - 2, Layer::DialogContents, 36, 36, 0x000000, true, false);
        frame->SetAlpha(0);
        frame->borderRings = 1;
        frame->borderColour = kPaperFrame;
        screen.addWidget(frame);
        frames_[k] = frame;
    }
    ring_.add(screen);
    if (tools_.paper >= 0 && tools_.paper < kPaperCount)
        ring_.placeAround(thumbnails_[tools_.paper]->GetBounds());
}

void PaperPickerDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    frame_.remove();
    for (int32_t k = 0; k < kPaperCount; ++k) {
        screen->removeWidget(thumbnails_[k]);
        screen->removeWidget(frames_[k]);
        thumbnails_[k] = nullptr;
        frames_[k] = nullptr;
    }
    ring_.remove(*screen);
}

DialogReply PaperPickerDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    const int32_t id = widget.id;
    if (id >= IdFirstThumbnail && id < IdFirstThumbnail + kPaperCount) {
        SelectPaper(id - IdFirstThumbnail);
        return DialogReply::Consumed();
    }
    if (id == IdOk)
        return DialogReply::Consumed(DialogAction::Close);
    return DialogReply::Ignored();
}

void PaperPickerDialog::SelectPaper(int32_t paper)
{
    ring_.placeAround(thumbnails_[paper]->GetBounds());
    tools_.paper = paper;
    view_.paperChanged();
}
