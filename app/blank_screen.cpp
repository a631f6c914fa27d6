// Screen 0 until the drawing screen takes its place: a white page that
// finishes when asked to close.

#include <algorithm>

#include "app/screen.h"
#include "app/screen_manager.h"

namespace {

class BlankScreen : public Screen {
public:
    BlankScreen() : Screen(0) { }

    void load() override { }
    void unload() override { }
    void activate() override { }
    void deactivate() override { }

    void paint(Surface& target) override
    {
        std::fill_n(target.pixels.get(), static_cast<size_t>(target.width) * static_cast<size_t>(target.height),
                    Pixel565(0xFFFF));
    }
};

// The screen manager destroys the screen; the registration only lists it.
ScreenRegistration registration(new BlankScreen());

} // namespace
