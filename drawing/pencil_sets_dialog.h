#pragma once

// The pencil set manager: the five stored sets as rows of pencils, the slot
// the child selects with a stylus down on its row, and "Save", "Load" and
// "Exchange", which act between that slot and the main set. The buttons are
// dimmed and refuse taps until a slot is selected. The sets and the main
// set are the settings store's; the pencils are drawn as the toolbar draws
// its own.

#include "drawing/command_id.h"
#include "drawing/dialog.h"
#include "drawing/dialog_frame.h"
#include "raster/raster.h"

class BoxWidget;
class CaptionButton;
class DialogContext;
class DrawingView;
class ImageWidget;
class SettingsStore;
class TextBlock;
class ToolbarIcons;

class PencilSetsDialog : public Dialog {
public:
    static constexpr int32_t kSetCount = 5;

    PencilSetsDialog(DialogContext& context, SettingsStore& store, const ToolbarIcons& icons, DrawingView& view);
    ~PencilSetsDialog() override;

    DialogKind kind() const override { return DialogKind::PencilSets; }
    void open(Screen& screen) override;
    void close() override;
    bool isOpen() const override { return frame_.isOpen(); }
    DialogReply widgetTapped(Widget& widget, int32_t x, int32_t y) override;
    DialogReply stylusDown(int32_t x, int32_t y) override;

    // -1 while no slot is selected.
    int32_t selectedSlot() const { return selectedSlot_; }
    const Rect& slotRect(int32_t slot) const { return slotRects_[slot]; }
    ImageWidget* setIconWidget(int32_t slot, int32_t pencil) const
    {
        return iconWidgets_[slot * kPencilCount + pencil];
    }
    Surface* setIcon(int32_t slot, int32_t pencil) const { return icons_[slot * kPencilCount + pencil].get(); }
    BoxWidget* slotHighlight() const { return highlight_; }
    CaptionButton* saveButton() const { return saveButton_; }
    CaptionButton* loadButton() const { return loadButton_; }
    CaptionButton* exchangeButton() const { return exchangeButton_; }
    TextBlock* help() const { return help_; }

private:
    void UpdateSlotSelection();
    void SaveSlot();
    void LoadSlot();
    void ExchangeSlot();
    void RedrawSetIcons(int32_t slot);

    DialogContext& context_;
    SettingsStore& store_;
    const ToolbarIcons& pencils_;
    DrawingView& view_;
    DialogFrame frame_;
    SurfacePtr icons_[kSetCount * kPencilCount];
    ImageWidget* iconWidgets_[kSetCount * kPencilCount] = {};
    Rect slotRects_[kSetCount];
    int32_t selectedSlot_ = -1;
    BoxWidget* highlight_ = nullptr;
    CaptionButton* saveButton_ = nullptr;
    CaptionButton* loadButton_ = nullptr;
    CaptionButton* exchangeButton_ = nullptr;
    TextBlock* help_ = nullptr;
};
