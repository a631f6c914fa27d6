#pragma once

// The colour picker: one grid of colour swatches under a title, for the
// active pencil or for the current page. A tap on a swatch gives the target
// its colour at once and rings the swatch; "Ok" closes the picker. A
// pencil's colour is the ToolState's, and the toolbar shows it; a page's
// colour is laid by the Sketchbook as a fill that joins the clear before it,
// and the page's canvas colour in the ToolState follows.

#include "drawing/choice_ring.h"
#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"

class BoxWidget;
class DialogContext;
class DrawingView;
class ImageWidget;
class Sketchbook;
struct ToolState;

class ColourPickerDialog : public Dialog {
public:
    enum class Target { Pencil, Page };

    ColourPickerDialog(DialogContext& context, Sketchbook& book, ToolState& tools, DrawingView& view, Target target);
    ~ColourPickerDialog() override;

    DialogKind kind() const override;
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;

    const DialogFrame& frame() const { return frame_; }
    // The ring around the chosen swatch: its dark outer rings and its light
    // edge.
    BoxWidget* marker() const { return ring_.outer(); }
    BoxWidget* markerEdge() const { return ring_.edge(); }
    ImageWidget* grid() const { return grid_; }

private:
    void Pick(int32_t x, int32_t y);

    DialogContext& context_;
    Sketchbook& book_;
    ToolState& tools_;
    DrawingView& view_;
    const Target target_;
    DialogFrame frame_;
    ChoiceRing ring_;
    ImageWidget* grid_ = nullptr;
};
