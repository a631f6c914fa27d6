#pragma once

// The colour picker: one grid of colour swatches under a title, for the
// active pencil or for the current page. A tap on a swatch gives the target
// its colour at once and rings the swatch; "Ok" closes the picker.

#include "drawing/choice_ring.h"
#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"

class BoxWidget;
class DialogHost;
class ImageWidget;

class ColourPickerDialog : public Dialog {
public:
    enum class Target { Pencil, Page };

    ColourPickerDialog(DialogHost& host, Target target);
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

    DialogHost& host_;
    const Target target_;
    DialogFrame frame_;
    ChoiceRing ring_;
    ImageWidget* grid_ = nullptr;
};
