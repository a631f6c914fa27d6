#include "ui/widget_group.h"

#include <algorithm>

// Its bounds change only with its children's places (recomputeBounds), and
// it draws nothing: surveyed only then.
WidgetGroup::WidgetGroup(int32_t x_, int32_t y_) : Widget(x_, y_, 0, true, false)
{
    surveyEveryFrame = false;
    recomputeBounds();
}

void WidgetGroup::SetPosition(int32_t nx, int32_t ny)
{
    const int32_t dx = nx - x, dy = ny - y;
    for (Widget* child : children) {
        child->SetPosition(child->x + dx, child->y + dy);
        // The group's own flag never changes, so every move shows the children.
        child->visible = visible;
    }
    x = nx;
    y = ny;
    recomputeBounds();
}

void WidgetGroup::Show()
{
    for (Widget* child : children)
        child->Show();
}

void WidgetGroup::Hide()
{
    for (Widget* child : children)
        child->Hide();
}

void WidgetGroup::AddChild(Widget* child)
{
    children.append(child);
    recomputeBounds();
}

// The union of the children's bounds, hidden ones included; without children
// an empty rectangle at the group's position.
void WidgetGroup::recomputeBounds()
{
    LookChanged();
    if (children.count() == 0) {
        groupBounds = Rect{x, y, x, y};
        return;
    }
    groupBounds = children[0]->GetBounds();
    for (int32_t i = 1; i < children.count(); ++i) {
        const Rect r = children[i]->GetBounds();
        groupBounds.left = std::min(groupBounds.left, r.left);
        groupBounds.top = std::min(groupBounds.top, r.top);
        groupBounds.right = std::max(groupBounds.right, r.right);
        groupBounds.bottom = std::max(groupBounds.bottom, r.bottom);
    }
}
