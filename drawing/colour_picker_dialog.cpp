#include "drawing/colour_picker_dialog.h"

#include <algorithm>

#include "document/sketchbook.h"
#include "document/tool_state.h"
#include "drawing/command_id.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/layer.h"
#include "i18n/translate.h"
#include "ui/image_id.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

namespace {

// The swatches of the colour grid (tools/make_artwork.py): 8 columns by 10
// rows of 22 x 21, the first at (2, 3), 24 and 23 pixels apart.
constexpr int32_t kColumns = 8, kRows = 10;
constexpr int32_t kSwatchWidth = 22, kSwatchHeight = 21;
constexpr int32_t kPitchX = 24, kPitchY = 23;
constexpr int32_t kFirstX = 2, kFirstY = 3;

} // namespace

ColourPickerDialog::ColourPickerDialog(DialogContext& context, Sketchbook& book, ToolState& tools, DrawingView& view,
                                       Target target)
    : context_(context), book_(book), tools_(tools), view_(view), target_(target)
{ }

ColourPickerDialog::~ColourPickerDialog() { close(); }

DialogKind ColourPickerDialog::kind() const
{
    return target_ == Target::Pencil ? DialogKind::PencilColour : DialogKind::PageColour;
}

void ColourPickerDialog::open(Screen& screen)
{
    const int32_t cx = context_.displayWidth() / 2;
    const int32_t cy = context_.displayHeight() / 2;
    frame_.addBackground(screen, context_.displayWidth(), context_.displayHeight());

    ring_.add(screen);

    grid_ = screen.addImageWidgetById(ImageId::ColourGrid, cx, cy, Layer::DialogContents, 0, 0, -1, -1);
    grid_->SetAlignment(1, 0);
    grid_->visible = false;
    grid_->tappable = true;
    grid_->id = IdColourGrid;

    frame_.addButtons(false);
    const char* title = target_ == Target::Pencil ? Tr("Select a color for the pencil:")
                                                  : Tr("Select a color for the page:");
    const int32_t top = frame_.show(kind(), WString::fromUtf8(title));
    grid_->SetPosition(cx, top + 22);
    grid_->Show();
}

void ColourPickerDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    frame_.remove();
    screen->removeWidget(grid_);
    ring_.remove(*screen);
    grid_ = nullptr;
}

DialogReply ColourPickerDialog::widgetTapped(Widget& widget, int32_t x, int32_t y)
{
    if (!isOpen())
        return DialogReply::Ignored();
    const int32_t id = widget.id;
    if (id >= IdFirstPencil && id < IdFirstPencil + kPencilCount) {
        // The pencil the toolbar selects next is the one the grid colours:
        // the marker no longer shows its colour.
        if (target_ == Target::Pencil)
            ring_.hide();
        return DialogReply::Ignored();
    }
    if (id == IdColourGrid) {
        Pick(x, y);
        return DialogReply::Consumed();
    }
    if (id == IdOk)
        return DialogReply::Consumed(DialogAction::Close);
    return DialogReply::Ignored();
}

// The swatch a tap falls on, or the nearest one: each swatch owns half the
// gap around it, and the grid's margins belong to the swatches at its edge.
// Its colour (the one at its middle) becomes the active pencil's or the
// current page's, and the ring goes around the whole swatch.
void ColourPickerDialog::Pick(int32_t x, int32_t y)
{
    Surface* image = grid_->image;
    if (!image)
        return;
    const Rect bounds = grid_->GetBounds();
    const int32_t px = x - bounds.left;
    const int32_t py = y - bounds.top;
    if (px < 0 || py < 0 || px >= image->width || py >= image->height)
        return;
    const int32_t column = std::clamp((px - kFirstX + 1) / kPitchX, 0, kColumns - 1);
    const int32_t row = std::clamp((py - kFirstY + 1) / kPitchY, 0, kRows - 1);
    const int32_t left = kFirstX + kPitchX * column, top = kFirstY + kPitchY * row;
    const int32_t middleX = std::min(left + kSwatchWidth / 2, image->width - 1);
    const int32_t middleY = std::min(top + kSwatchHeight / 2, image->height - 1);
    const RgbColor rgb = FromRgb565(DrawContext(*image).GetPixel(middleX, middleY));

    if (target_ == Target::Pencil) {
        // -1 while the eraser is selected: no pencil takes the colour.
        if (const int32_t pencil = tools_.activePencil; pencil >= 0 && pencil < kPencilCount) {
            tools_.pencilColours[pencil] = rgb;
            view_.pencilColourChanged(pencil);
        }
    } else {
        // The fills follow the clear that opened the picker: together they
        // are one undo step.
        book_.clear(rgb, tools_.canvasColours[book_.current()], true);
        view_.historyChanged();
    }
    const int32_t swatchX = bounds.left + left, swatchY = bounds.top + top;
    ring_.placeAround(Rect{swatchX, swatchY, swatchX + kSwatchWidth, swatchY + kSwatchHeight});
}
