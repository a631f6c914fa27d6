#include "programs/main_screen_locator.h"

#include "drawing/main_screen.h"
#include "ui/widget.h"

std::vector<std::string> MainScreenLocator::names() const { return screen_.WidgetNames(); }

std::optional<WidgetLocator::Point> MainScreenLocator::centre(std::string_view name) const
{
    const Widget* widget = screen_.NamedWidget(name);
    if (!widget)
        return std::nullopt;
    const Rect r = widget->GetBounds();
    return Point{r.left + r.width() / 2, r.top + r.height() / 2};
}
