#pragma once

// The main screen's toolbar made on the screen, into the screen's parts: the
// bar and, in one widget group with it, the pencils with their icons, the
// eraser and the tool buttons, each a tappable image with its command's id.
// The main screen keeps the widgets and moves them; their places here are
// the toolbar's own layout, at the top of the display until the screen
// slides the group below it.

#include <functional>

class Screen;
class ToolbarIcons;
struct MainScreenParts;
struct ToolState;

class ToolbarBuilder {
public:
    // The pencils are painted in the ToolState's colours. afterFirstPencil
    // runs once the first pencil's icon is made: the start-up picture comes
    // up then.
    static void build(Screen& screen, MainScreenParts& parts, ToolbarIcons& icons, const ToolState& tools,
                      const std::function<void()>& afterFirstPencil);

private:
    // Each button takes taps across its slot of the bar (HitAreas); the
    // group's slide moves the slots with it, and a pencil or the eraser
    // raised or lowered keeps its slot (Widget::SetPositionKeepingHitArea).
    static void spreadSlots(MainScreenParts& parts);
};
