#pragma once

// The open picture dialog: the pictures of the user's documents folder that
// are as large as a page, as a grid of small thumbnails with their names
// under them, newest first, a page of the grid at a time. A tap chooses a
// picture (ringed as the pickers ring their choice) and shows what can be
// done with it: "Open" (or a second tap on it) puts it onto the current page
// as one undo step (a stroke under way leaves its own step first) and closes
// the dialog; "Print" hands it to the printer (PicturePrinter); "Share"
// writes it enlarged as a PNG to send (beside the
// picture on the desktop, a download on the web) and says where it went.
// "Delete" asks first, and for the parent lock's code while a lock is in
// force, then moves the file to the trash (MoveToTrash) and shows the grid
// without it. Opening onto a page that has a drawing asks first.
// "Cancel" closes the dialog and changes nothing. The folder is listed at
// opening; the thumbnails of a grid page are made when that page is shown
// and kept while it is.

#include <cstdint>
#include <memory>
#include <string>

#include "drawing/choice_ring.h"
#include "drawing/command_id.h"
#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "raster/raster.h"

class BoxWidget;
class CaptionButton;
class DialogContext;
class DrawingView;
class ImageWidget;
class ParentLock;
class PictureFolder;
class Sketchbook;
class StrokeSession;
class TextBlock;
class TextWidget;

class OpenPictureDialog : public Dialog {
public:
    static constexpr int32_t kColumns = 4;
    static constexpr int32_t kRows = 2;
    static_assert(kColumns * kRows == kPicturesPerPage);
    // A thumbnail is the picture shrunk by this factor: 48 x 64 for a page
    // of 240 x 320.
    static constexpr int32_t kShrink = 5;
    // A shared picture is the page enlarged by this factor: 960 x 1280.
    static constexpr int32_t kShareScale = 4;

    OpenPictureDialog(DialogContext& context, Sketchbook& book, StrokeSession& strokes, DrawingView& view,
                      const ParentLock& lock);
    ~OpenPictureDialog() override;

    DialogKind kind() const override { return DialogKind::OpenPicture; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;
    // The code asked for a deletion was right: the picture goes.
    DialogReply codeAccepted() override;

    const DialogFrame& frame() const { return frame_; }
    // The listing of the folder (null before opening).
    const PictureFolder* folder() const { return folder_.get(); }
    // The grid page shown, from 0, and how many there are (at least 1).
    int32_t gridPage() const { return gridPage_; }
    int32_t gridPages() const;
    // The thumbnail of a slot of the shown grid page, or null when the slot
    // is empty or its picture could not be read.
    const Surface* thumbnail(int32_t slot) const { return thumbnails_[slot].get(); }
    ImageWidget* thumbnailWidget(int32_t slot) const { return cells_[slot]; }
    // The notice of an empty folder (hidden when there are pictures).
    TextBlock* emptyNotice() const { return emptyNotice_; }
    TextWidget* pageLabel() const { return pageLabel_; }
    // The name under a slot's thumbnail (shortened to the cell's width).
    TextWidget* nameLabel(int32_t slot) const { return names_[slot]; }
    // The chosen slot of the shown grid page, or -1.
    int32_t chosen() const { return chosen_; }
    const ChoiceRing& choiceRing() const { return choiceRing_; }
    CaptionButton* openButton() const { return open_; }
    CaptionButton* shareButton() const { return share_; }
    CaptionButton* printButton() const { return print_; }
    CaptionButton* deleteButton() const { return delete_; }
    CaptionButton* previousButton() const { return previous_; }
    CaptionButton* nextButton() const { return next_; }

private:
    // Makes the thumbnails of grid page index and shows them, with the
    // paging buttons and label to match.
    void ShowGridPage(int32_t index);
    void Choose(int32_t slot);
    DialogReply OpenPicture(int32_t slot);
    DialogReply SharePicture(int32_t slot);
    DialogReply PrintPicture(int32_t slot);
    DialogReply DeletePicture(int32_t slot);
    // A picture that could no longer be read: its thumbnail goes, and the
    // reply carries the message.
    DialogReply Unreadable(int32_t slot, const char* what, const char* message);
    // The file to the trash, and the grid again.
    DialogReply RemovePicture(const std::string& path);
    // The index in the folder's listing of a slot of the shown grid page.
    size_t PictureAt(int32_t slot) const;
    bool PutOnPage(const Surface& picture);

    DialogContext& context_;
    Sketchbook& book_;
    StrokeSession& strokes_;
    DrawingView& view_;
    const ParentLock& lock_;
    DialogFrame frame_;
    std::unique_ptr<PictureFolder> folder_;
    int32_t gridPage_ = 0;
    SurfacePtr thumbnails_[kPicturesPerPage];
    ImageWidget* cells_[kPicturesPerPage] = {};
    BoxWidget* rings_[kPicturesPerPage] = {};
    TextBlock* emptyNotice_ = nullptr;
    TextWidget* pageLabel_ = nullptr;
    CaptionButton* previous_ = nullptr;
    CaptionButton* next_ = nullptr;
    TextWidget* names_[kPicturesPerPage] = {};
    ChoiceRing choiceRing_;
    int32_t chosen_ = -1;
    CaptionButton* open_ = nullptr;
    CaptionButton* share_ = nullptr;
    CaptionButton* print_ = nullptr;
    CaptionButton* delete_ = nullptr;
    // The picture whose deletion waits for the parent lock's code.
    std::string deleteAsked_;
};
