#include "drawing/open_picture_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "document/sketchbook.h"
#include "document/stroke_session.h"
#include "drawing/dialog_context.h"
#include "drawing/drawing_view.h"
#include "drawing/layer.h"
#include "drawing/parent_lock.h"
#include "drawing/picture_printer.h"
#include "i18n/translate.h"
#include "platform/image_file.h"
#include "platform/picture_folder.h"
#include "platform/trash.h"
#include "platform/user_dirs.h"
#include "raster/box_filter.h"
#include "raster/font.h"
#include "ui/dialog_builder.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/text_widgets.h"

namespace {

// Cells 8 pixels apart, each thumbnail in a 1-pixel ring 2 pixels out.
constexpr int32_t kCellGap = 8;
constexpr int32_t kRingMargin = 2;
constexpr RgbColor kRingColour = 0xAAAAAA;
// A name stands 2 pixels under its thumbnail; the next row 6 under the name.
constexpr int32_t kNameGap = 2;
constexpr int32_t kRowGap = 6;
// The action buttons stand 4 pixels apart.
constexpr int32_t kButtonGap = 4;

// The picture's name as the child gave it: the file name without ".BMP".
std::string PictureName(const std::string& fileName)
{
    std::string name = fileName;
    const std::string extension = ".BMP";
    if (name.size() > extension.size()) {
        std::string tail = name.substr(name.size() - extension.size());
        for (char& c : tail)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (tail == extension)
            name.resize(name.size() - extension.size());
    }
    return name;
}

// The picture's name shortened with an ellipsis (two dots where the font
// has none) to fit width.
WString ShortName(const std::string& fileName, const Font& font, int32_t width)
{
    std::string name = PictureName(fileName);
    WString text = WString::fromUtf8(name);
    if (TextWidth(font, text) <= width)
        return text;
    const std::string ellipsis = font.hasGlyph(0x2026) ? "\u2026" : "..";
    while (!name.empty()) {
        // Drop a whole character: its continuation bytes, then its lead.
        while (name.size() > 1 && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
            name.pop_back();
        name.pop_back();
        text = WString::fromUtf8(name + ellipsis);
        if (TextWidth(font, text) <= width)
            break;
    }
    return text;
}

// "Ready to send: CAT.PNG" (or the download's notice), the name shortened
// with ".." to fit one line of the given width.
WString SharedNotice(const char* notice, const std::string& path, const Font& font, int32_t width)
{
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string extension = ".PNG";
    name.resize(name.size() - extension.size());
    WString text = WString::fromUtf8(FormatText(notice, {name + extension}));
    while (TextWidth(font, text) > width && !name.empty()) {
        while (name.size() > 1 && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
            name.pop_back();
        name.pop_back();
        std::string shortened = name;
        shortened += "..";
        shortened += extension;
        text = WString::fromUtf8(FormatText(notice, {shortened}));
    }
    return text;
}

// Whether the page holds a drawing: anything but one colour all over (a
// cleared page is blank in its canvas colour).
bool HasDrawing(const Surface& page)
{
    if (!page.pixels || page.width <= 0 || page.height <= 0)
        return false;
    const Pixel565 first = page.row(0)[0];
    for (int32_t y = 0; y < page.height; ++y) {
        const Pixel565* row = page.row(y);
        for (int32_t x = 0; x < page.width; ++x)
            if (row[x] != first)
                return true;
    }
    return false;
}

const char* const kEmptyNotice = TrMark("There are no saved pictures yet. The pictures you save will be shown here.");

} // namespace

OpenPictureDialog::OpenPictureDialog(DialogContext& context, Sketchbook& book, StrokeSession& strokes,
                                     DrawingView& view, const ParentLock& lock)
    : context_(context), book_(book), strokes_(strokes), view_(view), lock_(lock)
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
    Font* font = GetFont(ImageId::TextFont);
    const int32_t rowPitch = thumbHeight + kNameGap + TextHeight(*font) + kRowGap;
    for (int32_t slot = 0; slot < kPicturesPerPage; ++slot) {
        const int32_t x = left + (thumbWidth + kCellGap) * (slot % kColumns);
        const int32_t y = gridTop + rowPitch * (slot / kColumns);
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

        names_[slot] = new TextWidget(WString(""), font, x, y + thumbHeight + kNameGap, Layer::DialogContents, false,
                                      false);
        screen.addWidget(names_[slot]);
    }
    choiceRing_.add(screen);

    // What can be done with the chosen picture, in a row under the grid
    // (two rows where a language's words need them).
    const int32_t actionsTop = gridTop + rowPitch * kRows;
    int32_t actionX = left, actionY = actionsTop;
    for (auto [button, caption, id] :
         {std::tuple{&open_, Tr("Open"), IdOpenChosen}, std::tuple{&print_, Tr("Print"), IdPrintChosen},
          std::tuple{&share_, Tr("Share"), IdShareChosen}, std::tuple{&delete_, Tr("Delete"), IdDeleteChosen}}) {
        *button = DialogFrame::NewButton(0, 0, WString::fromUtf8(caption), false);
        (*button)->id = id;
        const Rect bounds = (*button)->GetBounds();
        if (actionX > left && actionX + bounds.width() > left + gridWidth) {
            actionX = left;
            actionY += bounds.height() + kButtonGap;
        }
        (*button)->SetPosition(actionX, actionY);
        actionX += bounds.width() + kButtonGap;
        screen.addWidget(*button);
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
    // Open again after the code was asked for: on the grid page it showed.
    ShowGridPage(std::min(gridPage_, gridPages() - 1));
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
        screen->removeWidget(names_[slot]);
        cells_[slot] = nullptr;
        rings_[slot] = nullptr;
        names_[slot] = nullptr;
        thumbnails_[slot].reset();
    }
    choiceRing_.remove(*screen);
    chosen_ = -1;
    for (Widget* widget :
         {static_cast<Widget*>(previous_), static_cast<Widget*>(next_), static_cast<Widget*>(pageLabel_),
          static_cast<Widget*>(emptyNotice_), static_cast<Widget*>(open_), static_cast<Widget*>(share_),
          static_cast<Widget*>(print_), static_cast<Widget*>(delete_)})
        screen->removeWidget(widget);
    open_ = nullptr;
    delete_ = nullptr;
    print_ = nullptr;
    share_ = nullptr;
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
        names_[slot]->visible = picture < count;
        if (picture < count) {
            const Rect cell = rings_[slot]->GetBounds();
            names_[slot]->SetText(ShortName(folder_->pictures()[picture].name, *names_[slot]->font, cell.width()));
            const TextSize size = names_[slot]->GetSize();
            names_[slot]->SetPosition(cell.left + (cell.width() - size.width) / 2, names_[slot]->y);
        }
    }
    emptyNotice_->visible = count == 0;
    Choose(-1);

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
    if (id >= IdFirstPicture && id < IdFirstPicture + kPicturesPerPage) {
        const int32_t slot = id - IdFirstPicture;
        if (slot == chosen_)
            return OpenPicture(slot);
        Choose(slot);
        return DialogReply::Consumed();
    }
    switch (id) {
    case IdOpenChosen: return chosen_ >= 0 ? OpenPicture(chosen_) : DialogReply::Consumed();
    case IdShareChosen: return chosen_ >= 0 ? SharePicture(chosen_) : DialogReply::Consumed();
    case IdPrintChosen: return chosen_ >= 0 ? PrintPicture(chosen_) : DialogReply::Consumed();
    case IdDeleteChosen: return chosen_ >= 0 ? DeletePicture(chosen_) : DialogReply::Consumed();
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

size_t OpenPictureDialog::PictureAt(int32_t slot) const
{
    return static_cast<size_t>(gridPage_) * kPicturesPerPage + static_cast<size_t>(slot);
}

void OpenPictureDialog::Choose(int32_t slot)
{
    chosen_ = slot >= 0 && slot < kPicturesPerPage && cells_[slot]->visible ? slot : -1;
    if (chosen_ >= 0)
        choiceRing_.placeAround(cells_[chosen_]->GetBounds());
    else
        choiceRing_.hide();
    for (CaptionButton* button : {open_, print_, share_, delete_})
        button->visible = chosen_ >= 0;
}

DialogReply OpenPictureDialog::OpenPicture(int32_t slot)
{
    // The file is read again: it may have changed since its thumbnail was made.
    const size_t picture = PictureAt(slot);
    const SurfacePtr pixels = folder_->load(picture);
    const Surface* sheet = book_.currentPage();
    if (pixels && sheet && HasDrawing(*sheet)) {
        // A drawing on the page is not lost by one tap: the child is asked,
        // and the picture is one undo step.
        if (!askYesNo(WString::fromUtf8(Tr("Put the picture on this page? Undo brings the drawing back."))) ||
            !isOpen())
            return DialogReply::Consumed();
    }
    if (!pixels || !PutOnPage(*pixels))
        return Unreadable(slot, "opened", Tr("This picture could not be opened."));
    return DialogReply::Consumed(DialogAction::Close);
}

DialogReply OpenPictureDialog::Unreadable(int32_t slot, const char* what, const char* message)
{
    const size_t picture = PictureAt(slot);
    std::fprintf(stderr, "quillcase: the picture %s could not be %s: it can no longer be read\n",
                 picture < folder_->pictures().size() ? folder_->pictures()[picture].path.c_str() : "?", what);
    // Its thumbnail goes, so that it is not tapped again in vain.
    thumbnails_[slot].reset();
    cells_[slot]->SetImage(nullptr);
    cells_[slot]->visible = false;
    Choose(-1);
    return DialogReply::Consumed(DialogAction::StayOpen, WString::fromUtf8(message));
}

DialogReply OpenPictureDialog::PrintPicture(int32_t slot)
{
    const size_t picture = PictureAt(slot);
    const SurfacePtr pixels = folder_->load(picture);
    if (!pixels)
        return Unreadable(slot, "printed", Tr("This picture could not be printed."));
    Screen& screen = *frame_.screen();
    const WString message = PicturePrinter::shared().print(context_, screen, *pixels,
                                                           "Quillcase " + folder_->pictures()[picture].name);
    return DialogReply::Consumed(DialogAction::StayOpen, message);
}

DialogReply OpenPictureDialog::SharePicture(int32_t slot)
{
    const size_t picture = PictureAt(slot);
    const SurfacePtr pixels = folder_->load(picture);
    if (!pixels)
        return Unreadable(slot, "shared", Tr("This picture could not be shared."));
    const std::string target = SharedPictureName(folder_->pictures()[picture].path);
    std::string reason;
    const ShareOutcome outcome = ::SharePicture(*pixels, kShareScale, target, &reason);
    const Font& font = *GetFont(ImageId::TextFont);
    const int32_t width = context_.displayWidth() - 28;
    const char* message = nullptr;
    switch (outcome) {
    case ShareOutcome::Written:
        // TRANSLATORS: %s is the file written beside the picture, such as
        // CAT.PNG, made to be sent by mail or a messenger.
        context_.showNotice(SharedNotice(Tr("Ready to send: %s"), target, font, width));
        return DialogReply::Consumed();
    case ShareOutcome::Downloaded:
        // TRANSLATORS: %s is the file the browser downloads, such as CAT.PNG.
        context_.showNotice(SharedNotice(Tr("Downloaded as %s"), target, font, width));
        return DialogReply::Consumed();
    case ShareOutcome::DiskFull: message = Tr("The disk is full. The picture could not be shared."); break;
    case ShareOutcome::NotWritable:
        message = Tr("This folder cannot be written to. The picture could not be shared.");
        break;
    case ShareOutcome::Failed: message = Tr("This picture could not be shared."); break;
    }
    std::fprintf(stderr, "quillcase: %s was not written: %s\n", target.c_str(), reason.c_str());
    return DialogReply::Consumed(DialogAction::StayOpen, WString::fromUtf8(message));
}

DialogReply OpenPictureDialog::DeletePicture(int32_t slot)
{
    const size_t picture = PictureAt(slot);
    if (picture >= folder_->pictures().size())
        return DialogReply::Consumed();
    const std::string path = folder_->pictures()[picture].path;
    // TRANSLATORS: %s is the picture's name as the child saved it, such as CAT.
    const std::string question = FormatText(Tr("Delete the picture %s?"),
                                            {PictureName(folder_->pictures()[picture].name)});
    if (!askYesNo(WString::fromUtf8(question)) || !isOpen())
        return DialogReply::Consumed();
    if (!lock_.locked())
        return RemovePicture(path);
    // The code is asked as closing asks it; this dialog comes back after.
    deleteAsked_ = path;
    return DialogReply::Consumed(DialogAction::AskCode);
}

DialogReply OpenPictureDialog::codeAccepted()
{
    if (deleteAsked_.empty() || !isOpen())
        return DialogReply::Ignored();
    const std::string path = std::move(deleteAsked_);
    deleteAsked_.clear();
    return RemovePicture(path);
}

DialogReply OpenPictureDialog::RemovePicture(const std::string& path)
{
    std::string reason;
    const TrashOutcome outcome = MoveToTrash(path, &reason);
    // The grid shows the folder as it is now, whatever became of the file.
    folder_->scan();
    ShowGridPage(std::min(gridPage_, gridPages() - 1));
    if (outcome != TrashOutcome::Failed)
        return DialogReply::Consumed();
    std::fprintf(stderr, "quillcase: the picture %s was not deleted: %s\n", path.c_str(), reason.c_str());
    return DialogReply::Consumed(DialogAction::StayOpen, WString::fromUtf8(Tr("This picture could not be deleted.")));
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
