#pragma once

// Where the program's named widgets are, for `tap-widget NAME` in a scenario
// script: the program gives the runner one (the runner knows no screen of
// its own), so that scripts say "save" where they would copy the save
// button's pixels and a relayout moves none of them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WidgetLocator {
public:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };

    virtual ~WidgetLocator() = default;

    // Every name a script may use.
    virtual std::vector<std::string> names() const = 0;
    // The centre of the visible widget of that name in display pixels, as
    // it stands now; none while it is not on the screen.
    virtual std::optional<Point> centre(std::string_view name) const = 0;
};
