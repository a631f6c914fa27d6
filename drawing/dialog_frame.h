#pragma once

// The frame every dialog of the main screen stands in: a translucent panel
// with a title tab, "Ok" at its bottom right and, where the dialog has one,
// "Cancel". The dialog that owns the frame adds it to the screen at opening
// and removes it at closing (the destructor removes what is left).
//
// Adding is two steps, the panel and title, then the buttons, so that a
// dialog can make widgets of its own between them: the screen orders the
// widgets of a layer by their making, and the colour pickers' grid lies
// under "Ok" that way.

#include <cstdint>

#include "drawing/dialog_kind.h"
#include "foundation/wstring.h"

class BoxWidget;
class CaptionButton;
class Screen;

class DialogFrame {
public:
    struct Size {
        int32_t width;
        int32_t height;
    };

    DialogFrame() = default;
    DialogFrame(const DialogFrame&) = delete;
    DialogFrame& operator=(const DialogFrame&) = delete;
    ~DialogFrame();

    // The frame of each kind of dialog, title tab included.
    static Size SizeOf(DialogKind kind);
    // A caption button with the dialogs' face and font on the contents
    // layer, not yet on any screen.
    static CaptionButton* NewButton(int32_t x, int32_t y, const WString& caption, bool visible);

    // The panel and the title tab, hidden, on the screen of a display of
    // that size.
    void addBackground(Screen& screen, int32_t displayWidth, int32_t displayHeight);
    // "Ok", and "Cancel" when asked for, hidden.
    void addButtons(bool withCancel);
    // Places the panel, the title and "Ok" for a dialog of that kind, centred
    // on the display, and shows them. The frame's top edge (the title's).
    // The frame grows by the growth asked for, and as wide as the title
    // needs, within the display: a language's longer words get their room,
    // and English, which fits the kind's size, keeps it. A title too wide
    // for the display takes two lines, and the frame grows by the second;
    // the top returned is then where a one-line title's frame would begin,
    // so that the contents keep their places below the title.
    int32_t show(DialogKind kind, const WString& title, Size growth = {0, 0});
    // The frame's size as shown.
    Size shownSize() const { return shown_; }
    // "Cancel" left of "Ok", 2 pixels apart.
    void showCancelBesideOk();
    // "Cancel" right-aligned directly above "Ok", 2 pixels apart.
    void showCancelAboveOk();
    // "Cancel" in the place of "Ok", which is hidden: for a dialog whose
    // choices act at once.
    void showCancelInsteadOfOk();
    // Takes every widget of the frame off the screen, which destroys them.
    void remove();

    bool isOpen() const { return screen_ != nullptr; }
    Screen* screen() const { return screen_; }
    BoxWidget* panel() const { return panel_; }
    CaptionButton* title() const { return title_; }
    CaptionButton* ok() const { return ok_; }
    CaptionButton* cancel() const { return cancel_; }

private:
    void spreadAnswers();

    Screen* screen_ = nullptr;
    int32_t displayWidth_ = 0;
    int32_t displayHeight_ = 0;
    Size shown_{0, 0};
    BoxWidget* panel_ = nullptr;
    CaptionButton* title_ = nullptr;
    CaptionButton* ok_ = nullptr;
    CaptionButton* cancel_ = nullptr;
};
