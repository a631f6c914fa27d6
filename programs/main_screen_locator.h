#pragma once

// The main screen's named widgets for the scenario runner: the names of its
// command table and the open dialog's "ok" and "cancel".

#include "testing/widget_locator.h"

class MainScreen;

class MainScreenLocator : public WidgetLocator {
public:
    explicit MainScreenLocator(const MainScreen& screen) : screen_(screen) { }

    std::vector<std::string> names() const override;
    std::optional<Point> centre(std::string_view name) const override;

private:
    const MainScreen& screen_;
};
