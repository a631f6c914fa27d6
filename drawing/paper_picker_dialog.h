#pragma once

// The paper picker: the paper textures as 5 columns by 3 rows of 32 x 32
// thumbnails, 40 pixels apart, each inside a grey 36 x 36 frame; the current
// paper's is ringed as the colour picker rings its colour. A tap on a
// thumbnail makes its paper the ToolState's.

#include "drawing/choice_ring.h"
#include "drawing/command_id.h"
#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"

class BoxWidget;
class DialogContext;
class DrawingView;
class ImageWidget;
class ToolbarIcons;
struct ToolState;

class PaperPickerDialog : public Dialog {
public:
    PaperPickerDialog(DialogContext& context, ToolState& tools, const ToolbarIcons& icons, DrawingView& view);
    ~PaperPickerDialog() override;

    DialogKind kind() const override { return DialogKind::Paper; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    ImageWidget* thumbnail(int32_t paper) const { return thumbnails_[paper]; }
    BoxWidget* thumbnailFrame(int32_t paper) const { return frames_[paper]; }
    // The ring around the current paper's thumbnail.
    BoxWidget* marker() const { return ring_.outer(); }
    BoxWidget* markerEdge() const { return ring_.edge(); }

private:
    void SelectPaper(int32_t paper);

    DialogContext& context_;
    ToolState& tools_;
    const ToolbarIcons& icons_;
    DrawingView& view_;
    DialogFrame frame_;
    ImageWidget* thumbnails_[kPaperCount] = {};
    BoxWidget* frames_[kPaperCount] = {};
    ChoiceRing ring_;
};
