#pragma once

// The two boxes in the middle of the main screen: "Working, please wait!"
// (or another caption) while pages or a picture are written, and a short
// notice such as "Saved as CAT.BMP" in the same place, which hides itself
// again without a tap. Both are hidden otherwise; the widgets are the
// screen's.

#include <cstdint>

#include "foundation/ref_counted.h"
#include "foundation/wstring.h"
#include "ui/timed_effects.h"

class BoxWidget;
class Font;
class Screen;

class NoticeBoxes {
public:
    // Adds both boxes to screen, centred on a display of width x height.
    void build(Screen& screen, Font* font, int32_t width, int32_t height);

    void showWorking(const WString& caption);
    void hideWorking();
    void showNotice(const WString& text);
    // The notice goes at once, if it is up.
    void hideNotice();

    BoxWidget* working() const { return working_; }
    BoxWidget* notice() const { return notice_; }

private:
    Screen* screen_ = nullptr;
    Font* font_ = nullptr;
    int32_t width_ = 0;
    BoxWidget* working_ = nullptr;
    BoxWidget* notice_ = nullptr;
    Ref<HideLaterEffect> noticeTimer_;
};
