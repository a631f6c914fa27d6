#include "drawing/open_picture_dialog.h"

#include <cstdio>

#include "document/sketchbook.h"
#include "document/stroke_session.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/layer.h"
#include "i18n/translate.h"
#include "platform/picture_folder.h"
#include "platform/user_dirs.h"
#include "raster/box_filter.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

namespace {

// Cells 8 pixels apart, each thumbnail in a 1-pixel ring 2 pixels out.
constexpr int32_t kCellGap = 8;
constexpr int32_t kRingMargin = 2;
constexpr RgbColor kRingColour = 0xAAAAAA;

const char* const kEmptyNotice = TrMark("There are no saved pictures yet. The pictures you save will be shown here.");

} // namespace

OpenPictureDialog::OpenPictureDialog(DialogContext& context, Sketchbook& book, StrokeSession& strokes,
                                     DrawingView& view)
    : context_(context), book_(book), strokes_(strokes), view_(view)
{ }

OpenPictureDialog::~OpenPictureDialog() { close(); }

int32_t OpenPictureDialog::gridPages() const
{
    const size_t count = folder_ ? folder_->pictures().size() : 0;
    return count == 0 ? 1 : static_cast<int32_t>((count + kPicturesPerPage - 1) / kPicturesPerPage);
}

void OpenPictureDialog::open(Screen& screen)
{
    const int32_t width = context_.displayWidth();
    const int32_t height = context_.displayHeight();
    frame_.addBackground(screen, width, height);
    frame_.addButtons(true);
    const int32_t top = frame_.show(kind(), WString::fromUtf8(Tr("Open a picture")));
    frame_.showCancelInsteadOfOk();

    const int32_t thumbWidth = width / kShrink, thumbHeight = height / kShrink;
    const int32_t gridWidth = kColumns * thumbWidth + (kColumns - 1) * kCellGap;
    const int32_t left = width / 2 - gridWidth / 2;
    const int32_t gridTop = top + 34;
    for (int32_t slot = 0; slot < kPicturesPerPage; ++slot) {
        const int32_t x = left + (thumbWidth + kCellGap) * (slot % kColumns);
        const int32_t y = gridTop + (thumbHeight + kCellGap) * (slot / kColumns);
        auto* ring = new BoxWidget(x - kRingMargin, y - kRingMargin, Layer::DialogContents,
                                   thumbWidth + 2 * kRingMargin, thumbHeight + 2 * kRingMargin, 0x000000, false, false);
        ring->SetAlpha(0);
        ring->borderRings = 1;
        ring->borderColour = kRingColour;
        screen.addWidget(ring);
        rings_[slot] = ring;

        ImageWidget* cell = screen.addImageWidget(nullptr, x, y, Layer::Thumbnails, 0, 0, thumbWidth, thumbHeight);
        cell->visible = false;
        cell->tappable = true;
        cell->pressShift = true;
        cell->id = IdFirstPicture + slot;
        cells_[slot] = cell;
    }

    // The paging row shares the bottom line with "Cancel".
    const int32_t rowY = frame_.cancel()->y;
    previous_ = DialogFrame::NewButton(left, rowY, WString("<"), false);
    previous_->id = IdPreviousPictures;
    screen.addWidget(previous_);
    next_ = DialogFrame::NewButton(left + 88, rowY, WString(">"), false);
    next_->id = IdNextPictures;
    screen.addWidget(next_);
    pageLabel_ = new TextWidget(WString(""), GetFont(ImageId::TextFont), left, rowY, Layer::DialogContents, false,
                                false);
    screen.addWidget(pageLabel_);

    emptyNotice_ = new TextBlock(WString::fromUtf8(Tr(kEmptyNotice)), GetFont(ImageId::TextFont), left, gridTop,
                                 Layer::DialogContents, gridWidth, 100, false, false);
    screen.addWidget(emptyNotice_);

    folder_ = std::make_unique<PictureFolder>(UserDocumentsFolder(), width, height);
    folder_->scan();
    ShowGridPage(0);
}

void OpenPictureDialog::close()
{
    Screen* screen = frame_.screen();
    if (!screen)
        return;
    frame_.remove();
    for (int32_t slot = 0; slot < kPicturesPerPage; ++slot) {
        screen->removeWidget(cells_[slot]);
        screen->removeWidget(rings_[slot]);
        cells_[slot] = nullptr;
        rings_[slot] = nullptr;
        thumbnails_[slot].reset();
    }
    for (Widget* widget : {static_cast<Widget*>(previous_), static_cast<Widget*>(next_),
                           static_cast<Widget*>(pageLabel_), static_cast<Widget*>(emptyNotice_)})
        screen->removeWidget(widget);
    previous_ = nullptr;
    next_ = nullptr;
    pageLabel_ = nullptr;
    emptyNotice_ = nullptr;
}

void OpenPictureDialog::ShowGridPage(int32_t index)
{
    gridPage_ = index;
    const size_t count = folder_->pictures().size();
    for (int32_t slot = 0; slot < kPicturesPerPage; ++slot) {
        const size_t picture = static_cast<size_t>(index) * kPicturesPerPage + static_cast<size_t>(slot);
        thumbnails_[slot].reset();
        if (picture < count)
            if (const SurfacePtr pixels = folder_->load(picture))
                thumbnails_[slot] = ShrinkSurface(*pixels, kShrink);
        cells_[slot]->SetImage(thumbnails_[slot].get());
        cells_[slot]->visible = thumbnails_[slot] != nullptr;
        rings_[slot]->visible = picture < count;
    }
    emptyNotice_->visible = count == 0;

    // Paging only when there is more than one grid page; the ends dimmed.
    const int32_t pages = gridPages();
    const bool paging = pages > 1;
    for (CaptionButton* button : {previous_, next_}) {
        const bool live = button == previous_ ? index > 0 : index < pages - 1;
        button->visible = paging;
        button->tappable = live;
        button->SetAlpha(live ? 255 : 100);
    }
    // TRANSLATORS: the grid page shown and the number of grid pages, "1 / 20";
    // write the numbers and the sign between them as your language does
    // ("1/20", "1 z 20"), %d stays a plain number.
    pageLabel_->SetText(WString::fromUtf8(FormatText(Tr("%d / %d"), {index + 1, pages})));
    // Centred between the two buttons.
    const Rect before = previous_->GetBounds(), after = next_->GetBounds();
    const TextSize size = pageLabel_->GetSize();
    pageLabel_->SetPosition((before.right + after.left - size.width) / 2,
                            before.top + (before.height() - size.height) / 2);
    pageLabel_->visible = paging;
}

DialogReply OpenPictureDialog::widgetTapped(Widget& widget, int32_t, int32_t)
{
    if (!isOpen())
        return DialogReply::Ignored();
    const int32_t id = widget.id;
    if (id >= IdFirstPicture && id < IdFirstPicture + kPicturesPerPage)
        return OpenPicture(id - IdFirstPicture);
    switch (id) {
    case IdPreviousPictures:
        if (gridPage_ > 0)
            ShowGridPage(gridPage_ - 1);
        return DialogReply::Consumed();
    case IdNextPictures:
        if (gridPage_ < gridPages() - 1)
            ShowGridPage(gridPage_ + 1);
        return DialogReply::Consumed();
    case IdCancel: return DialogReply::Consumed(DialogAction::Close);
    default: return DialogReply::Ignored();
    }
}

DialogReply OpenPictureDialog::OpenPicture(int32_t slot)
{
    // The file is read again: it may have changed since its thumbnail was made.
    const size_t picture = static_cast<size_t>(gridPage_) * kPicturesPerPage + static_cast<size_t>(slot);
    const SurfacePtr pixels = folder_->load(picture);
    if (!pixels || !PutOnPage(*pixels)) {
        std::fprintf(stderr, "quillcase: the picture %s could not be opened\n",
                     picture < folder_->pictures().size() ? folder_->pictures()[picture].path.c_str() : "?");
        // Its thumbnail goes, so that it is not tapped again in vain.
        thumbnails_[slot].reset();
        cells_[slot]->SetImage(nullptr);
        cells_[slot]->visible = false;
        return DialogReply::Consumed(DialogAction::StayOpen,
                                     WString::fromUtf8(Tr("This picture could not be opened.")));
    }
    return DialogReply::Consumed(DialogAction::Close);
}

// The picture, as large as the page, goes onto the current page as one undo
// step; false when there is no page of that size.
bool OpenPictureDialog::PutOnPage(const Surface& picture)
{
    const Surface* sheet = book_.currentPage();
    if (!sheet || picture.width != sheet->width || picture.height != sheet->height || !picture.pixels)
        return false;
    // A dialog is open, so no stroke is under way; the page is the tracked
    // one, and the step holds the pixels the picture changed.
    strokes_.endStep();
    book_.putPicture(picture);
    view_.historyChanged();
    return true;
}
