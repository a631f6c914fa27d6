#pragma once

// A WidgetGroup moves, shows and hides a set of widgets together (the main
// screen's toolbar slides in as one). It draws nothing, takes no taps and
// does not hold its children: they are ordinary members of the screen's
// widget list, and their owner destroys them.

#include <cstdint>

#include "foundation/lists.h"
#include "ui/widget.h"

class WidgetGroup : public Widget {
public:
    // Layer 0, visible, not tappable, no children.
    WidgetGroup(int32_t x, int32_t y);

    // Moves every child by the same amount and makes each one visible.
    void SetPosition(int32_t nx, int32_t ny) override;
    void Draw(Surface&) override { }
    uint64_t Look() const override { return 1; }
    bool Tap(int32_t, int32_t) override { return false; }
    bool Hits(int32_t, int32_t) const override { return false; }
    void GetBounds(Rect& out) const override { out = groupBounds; }
    using Widget::GetBounds;
    // Forwarded to the children; the group's own visible flag stays as it is.
    void Show() override;
    void Hide() override;

    void AddChild(Widget* child);

    Rect groupBounds;
    PtrList<Widget> children;

private:
    void recomputeBounds();
};
