// Widget groups: moves carry every child along and show it; the bounds are
// the union of the children's.

#include <gtest/gtest.h>

#include "tests/widgets/widget_fixture.h"
#include "ui/image_widgets.h"
#include "ui/widget_group.h"

namespace {

using WidgetGroupTest = WidgetTest;

BoxWidget* boxAt(Screen& screen, Rect r, bool visible = true)
{
    auto* box = new BoxWidget(r.left, r.top, 3, r.width(), r.height(), 0, visible, false);
    screen.addWidget(box);
    return box;
}

TEST_F(WidgetGroupTest, MovingTheGroupMovesAndShowsEveryChild)
{
    WidgetGroup group(0, 320);
    BoxWidget* bar = boxAt(*screen, {0, 320, 240, 348}, false);
    BoxWidget* button = boxAt(*screen, {20, 327, 35, 347});
    group.AddChild(bar);
    group.AddChild(button);
    button->Hide();

    group.SetPosition(0, 292);
    EXPECT_EQ(bar->GetBounds(), (Rect{0, 292, 240, 320}));
    EXPECT_EQ(button->GetBounds(), (Rect{20, 299, 35, 319}));
    EXPECT_TRUE(bar->visible);
    EXPECT_TRUE(button->visible);
    EXPECT_EQ(group.GetBounds(), (Rect{0, 292, 240, 320}));

    group.Hide();
    EXPECT_FALSE(bar->visible);
    EXPECT_FALSE(button->visible);
    EXPECT_TRUE(group.visible);
    group.SetPosition(0, 292);
    EXPECT_TRUE(bar->visible);
    EXPECT_TRUE(button->visible);
}

TEST_F(WidgetGroupTest, BoundsAreTheUnionAndTapsNeverHit)
{
    WidgetGroup group(0, 0);
    EXPECT_TRUE(group.GetBounds().empty());
    group.AddChild(boxAt(*screen, {10, 10, 20, 20}));
    group.AddChild(boxAt(*screen, {30, 5, 40, 15}, false));
    EXPECT_EQ(group.GetBounds(), (Rect{10, 5, 40, 20}));
    EXPECT_FALSE(group.Tap(15, 15));
    EXPECT_FALSE(group.tappable);
    EXPECT_EQ(group.layer, 0);
}

TEST_F(WidgetGroupTest, AlignmentAndNestedGroupsMoveTheChildren)
{
    WidgetGroup outer(0, 0);
    WidgetGroup inner(0, 0);
    BoxWidget* box = boxAt(*screen, {10, 10, 30, 20});
    inner.AddChild(box);
    outer.AddChild(&inner);
    outer.SetPosition(5, 7);
    EXPECT_EQ(box->GetBounds(), (Rect{15, 17, 35, 27}));
    EXPECT_EQ(outer.GetBounds(), (Rect{15, 17, 35, 27}));
    // Alignment ends in SetPosition, which reaches the children through the
    // inner group.
    box->Hide();
    outer.SetAlignment(1, 1);
    EXPECT_TRUE(box->visible);
    EXPECT_EQ(box->GetBounds(), (Rect{15, 17, 35, 27}));
}

} // namespace
