#pragma once

// The open picture dialog: the pictures of the user's documents folder that
// are as large as a page, as a grid of small thumbnails, newest first, a
// page of the grid at a time. Tapping one puts it onto the current page as
// one undo step (a stroke under way leaves its own step first) and closes
// the dialog; "Cancel" closes it and changes
// nothing. The folder is listed at opening; the thumbnails of a grid page
// are made when that page is shown and kept while it is.

#include <cstdint>
#include <memory>

#include "drawing/command_id.h"
#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "raster/raster.h"

class BoxWidget;
class CaptionButton;
class DialogContext;
class DrawingView;
class ImageWidget;
class PictureFolder;
class Sketchbook;
class StrokeSession;
class TextBlock;
class TextWidget;

class OpenPictureDialog : public Dialog {
public:
    static constexpr int32_t kColumns = 4;
    static constexpr int32_t kRows = 3;
    static_assert(kColumns * kRows == kPicturesPerPage);
    // A thumbnail is the picture shrunk by this factor: 48 x 64 for a page
    // of 240 x 320.
    static constexpr int32_t kShrink = 5;

    OpenPictureDialog(DialogContext& context, Sketchbook& book, StrokeSession& strokes, DrawingView& view);
    ~OpenPictureDialog() override;

    DialogKind kind() const override { return DialogKind::OpenPicture; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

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
    CaptionButton* previousButton() const { return previous_; }
    CaptionButton* nextButton() const { return next_; }

private:
    // Makes the thumbnails of grid page index and shows them, with the
    // paging buttons and label to match.
    void ShowGridPage(int32_t index);
    DialogReply OpenPicture(int32_t slot);
    bool PutOnPage(const Surface& picture);

    DialogContext& context_;
    Sketchbook& book_;
    StrokeSession& strokes_;
    DrawingView& view_;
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
};
