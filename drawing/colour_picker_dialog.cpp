#include "drawing/colour_picker_dialog.h"

#include "drawing/command_id.h"
#include "drawing/dialog_host.h"
#include "drawing/layer.h"
#include "ui/image_id.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

ColourPickerDialog::ColourPickerDialog(DialogHost& host, Target target) : host_(host), target_(target) { }

ColourPickerDialog::~ColourPickerDialog() { close(); }

DialogKind ColourPickerDialog::kind() const
{
    return target_ == Target::Pencil ? DialogKind::PencilColour : DialogKind::PageColour;
}

void ColourPickerDialog::open(Screen& screen)
{
    const int32_t cx = host_.DisplayWidth() / 2;
    const int32_t cy = host_.DisplayHeight() / 2;
    frame_.addBackground(screen, host_.DisplayWidth(), host_.DisplayHeight());

    marker_ = new BoxWidget(cx, cy + 10, Layer::Topmost, 5, 5, 0x323232, false, false);
    marker_->SetAlpha(0);
    marker_->borderRings = 1;
    marker_->borderColour = 0xFFFFFF;
    marker_->SetAlignment(1, 0);
    screen.addWidget(marker_);

    grid_ = screen.addImageWidgetById(ImageId::ColourGrid, cx, cy, Layer::DialogContents, 0, 0, -1, -1);
    grid_->SetAlignment(1, 0);
    grid_->visible = false;
    grid_->tappable = true;
    grid_->id = IdColourGrid;

    frame_.addButtons(false);
    const char* title = target_ == Target::Pencil ? "Select a color:" : "Select a color for canvas:";
    const int32_t top = frame_.show(kind(), WString(title));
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
    screen->removeWidget(marker_);
    grid_ = nullptr;
    marker_ = nullptr;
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
            marker_->Hide();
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

// The colour under the tap becomes the active pencil's or the current page's,
// and the marker shows where it was taken.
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
    const RgbColor rgb = FromRgb565(DrawContext(*image).GetPixel(px, py));

    if (target_ == Target::Pencil) {
        if (host_.ActivePencil() >= 0)
            host_.SetPencilColour(host_.ActivePencil(), rgb);
    } else {
        host_.SetPageColour(rgb);
    }
    marker_->borderColour = rgb ^ 0x2288FF;
    marker_->borderRings = 1;
    marker_->SetPosition(x, y);
    marker_->Show();
}
