#include "drawing/toolbar_builder.h"

#include "document/tool_state.h"
#include "drawing/layer.h"
#include "drawing/main_screen_parts.h"
#include "drawing/toolbar_icons.h"
#include <vector>

#include "ui/hit_areas.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"
#include "ui/widget_group.h"

void ToolbarBuilder::build(Screen& screen, MainScreenParts& parts, ToolbarIcons& icons, const ToolState& tools,
                           const std::function<void()>& afterFirstPencil)
{
    parts.toolbar = new WidgetGroup(0, 0);
    screen.addWidget(parts.toolbar);
    parts.toolbarBar = screen.addImageWidgetById(ImageId::ToolbarBar, 0, 2, Layer::ToolbarBar, 0, 0, -1, -1);
    parts.toolbarBar->SetAlpha(228);
    parts.toolbar->AddChild(parts.toolbarBar);

    // Every button is a tappable image in the toolbar group, masked by the
    // image maskId (unless none) and shifted while pressed if feedback is set.
    auto button = [&parts](ImageWidget* widget, int32_t id, ImageId maskId, bool feedback) {
        widget->tappable = true;
        widget->id = id;
        if (maskId != ImageId::None) {
            widget->mask = GetImage(maskId);
            widget->masked = true;
        }
        widget->pressShift = feedback;
        parts.toolbar->AddChild(widget);
        return widget;
    };

    icons.takePencilImages();
    for (int32_t i = 0; i < kPencilCount; ++i) {
        Surface* icon = icons.makePencilIcon(i);
        if (i == 0)
            afterFirstPencil();
        icons.paintPencil(i, tools.pencilColours[i]);
        ImageWidget* pencil = screen.addImageWidget(icon, 42 + 10 * i, 10, Layer::ToolbarButtons, 0, 0, -1, -1);
        parts.pencilWidgets[i] = button(pencil, IdFirstPencil + i, ImageId::PencilMask, false);
    }

    parts.eraserButton = button(screen.addImageWidgetById(ImageId::Eraser, 178, 6, Layer::ToolbarButtons, 0, 0, -1, -1),
                                IdEraser, ImageId::EraserMask, false);
    parts.clearButton = button(screen.addImageWidgetById(ImageId::BlankPage, 4, 7, Layer::ToolbarButtons, 0, 0, -1, -1),
                               IdClear, ImageId::BlankPageMask, true);
    parts.saveButton = button(screen.addImageWidgetById(ImageId::SaveButton, 193, 6, Layer::SaveButton, 0, 0, -1, -1),
                              IdSave, ImageId::None, true);
    parts.closeButton = button(
        screen.addImageWidgetById(ImageId::CloseButton, 226, 9, Layer::ToolbarButtons, 0, 0, -1, -1), IdClose,
        ImageId::CloseButtonMask, true);
    parts.setsButton = button(
        screen.addImageWidgetById(ImageId::PencilSetsButton, 156, 5, Layer::ToolbarButtons, 0, 0, -1, -1), IdPencilSets,
        ImageId::PencilSetsMask, true);
    // The cells are chosen by activate; the toolbar stays below the display
    // until then, so these first cells are never seen.
    parts.pageNumber = button(
        screen.addImageWidgetById(ImageId::PageDigits, 213, 6, Layer::ToolbarButtons, 14, 0, 14, 20), IdPageNumber,
        ImageId::None, true);
    parts.penSizeButton = button(
        screen.addImageWidgetById(ImageId::PenSizes, 124, 7, Layer::ToolbarButtons, 15, 0, 15, 21), IdPenSize,
        ImageId::None, true);
    screen.keyWidgetImage(parts.penSizeButton, 0, 0);
    parts.pressureButton = button(
        screen.addImageWidgetById(ImageId::Pressures, 139, 7, Layer::ToolbarButtons, 15, 0, 15, 21), IdPressure,
        ImageId::None, true);
    screen.keyWidgetImage(parts.pressureButton, 0, 0);

    parts.paperButton = button(screen.addImageWidget(icons.makePaperIcon(), 22, 7, Layer::ToolbarButtons, 0, 0, -1, -1),
                               IdPaper, ImageId::None, true);
    spreadSlots(parts);
}

void ToolbarBuilder::spreadSlots(MainScreenParts& parts)
{
    if (!parts.toolbarBar)
        return;
    std::vector<Widget*> buttons;
    for (Widget* pencil : parts.pencilWidgets)
        if (pencil)
            buttons.push_back(pencil);
    for (Widget* other : {parts.eraserButton, parts.clearButton, parts.saveButton, parts.closeButton, parts.setsButton,
                          parts.pageNumber, parts.penSizeButton, parts.pressureButton, parts.paperButton})
        if (other)
            buttons.push_back(other);
    HitAreas::spread(buttons, parts.toolbarBar->GetBounds());
}
