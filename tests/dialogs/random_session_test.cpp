// Seeded random sessions of the main screen: strokes with the pencils and
// the eraser, undo and redo by every route, page turns, clears with page
// colours, pictures opened from a folder that has some, dialogs opened,
// poked at and cancelled, the toolbar hidden and shown (by key and by its
// handle). Every frame of every
// session is compared with a full repaint (the session's repaint check), so
// any change that does not reach the screen fails the seed that made it.
//
// A failure names its seed; QC_RANDOM_SEED=N runs that seed alone, and
// QC_RANDOM_SEEDS=N runs the first N seeds instead of the usual count;
// QC_RANDOM_TRACE=1 prints each action as it is taken.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "drawing/open_picture_dialog.h"
#include "drawing/save_picture_dialog.h"
#include "platform/image_file.h"
#include "tests/dialogs/dialog_session.h"
#include "tests/support/undo_keys.h"

namespace dialogs_test {
namespace {

constexpr uint32_t kSeeds = 300;
constexpr int32_t kActionsPerSeed = 60;

class RandomSession : public DialogSession {
protected:
    void SetUp() override
    {
        DialogSession::SetUp();
        std::filesystem::create_directories(documents);
        // Three pictures to open, each of bands of its own colours.
        for (int32_t n = 0; n < 3; ++n) {
            SurfacePtr picture = CreateSurface(240, 320);
            for (int32_t band = 0; band < 8; ++band)
                DrawContext(*picture).FillRect(Rect{0, band * 40, 240, band * 40 + 40},
                                               static_cast<Pixel565>(0x1234 * (n + 1) + band * 0x0841));
            ASSERT_TRUE(SaveImageFile(*picture, PicturePath("BANDS" + std::to_string(n))));
        }
    }

    int32_t Between(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

    void RandomStroke()
    {
        int32_t x = Between(0, 239), y = Between(0, 290);
        int32_t t = HeadlessTime() + 1;
        HeadlessQueue(HeadlessInput::StylusDown, x, y, t);
        for (int32_t moves = Between(0, 6); moves > 0; --moves) {
            x = Between(0, 239);
            y = Between(0, 290);
            t += Between(5, 40);
            HeadlessQueue(HeadlessInput::StylusMove, x, y, t);
        }
        HeadlessQueue(HeadlessInput::StylusUp, x, y, t + Between(1, 30));
        Run(t - HeadlessTime() + 60);
    }

    void Press(const KeyPress& key)
    {
        HeadlessQueueKeyPress(key, HeadlessTime() + 1);
        Run(Between(20, 150));
    }

    // Taps anywhere above the close button, inside a dialog or not.
    void RandomTaps(int32_t count)
    {
        for (; count > 0 && Kind() != DialogKind::ConfirmExit; --count)
            Tap(Between(0, 239), Between(0, 290));
    }

    // Escape until no dialog is open (a dialog may have opened another).
    void CloseDialogs()
    {
        for (int32_t i = 0; i < 4 && Kind() != DialogKind::None; ++i)
            Keys({"escape"});
        EXPECT_EQ(Kind(), DialogKind::None);
    }

    void OpenAPicture()
    {
        Tap(screen->parts().saveButton);
        auto* save = Open<SavePictureDialog>();
        if (!save)
            return;
        Tap(save->openButton());
        auto* open = Open<OpenPictureDialog>();
        if (!open)
            return;
        if (Between(0, 3) > 0)
            Tap(open->thumbnailWidget(Between(0, 2)));
    }

    void Act()
    {
        // The exit confirmation is left at once: its "Ok" would end the
        // session.
        if (Kind() == DialogKind::ConfirmExit)
            Keys({"escape"});
        const int32_t action = Between(0, 15);
        if (std::getenv("QC_RANDOM_TRACE"))
            std::fprintf(stderr, "action %d dialog %d\n", action, static_cast<int>(Kind()));
        switch (action) {
        case 0:
        case 1:
        case 2: RandomStroke(); break;
        case 3: Tap(screen->parts().pencilWidgets[Between(0, MainScreen::kPencilCount - 1)]); break;
        case 4: Tap(screen->parts().eraserButton); break;
        case 5: Tap(Between(0, 1) ? screen->parts().penSizeButton : screen->parts().pressureButton); break;
        case 6: {
            // The undo or redo button, or the hidden toolbar's handle, where
            // each stands whether it shows or not.
            const ImageWidget* const buttons[] = {screen->canvasButtons().undoButton(),
                                                  screen->canvasButtons().redoButton(),
                                                  screen->canvasButtons().handle()};
            const Rect r = buttons[Between(0, 2)]->GetBounds();
            Tap(r.left + r.width() / 2, r.top + r.height() / 2);
            break;
        }
        case 7: {
            const KeyPress undoKeys[] = {kCtrlZ, kRight};
            Press(undoKeys[Between(0, 1)]);
            break;
        }
        case 8: {
            const KeyPress redoKeys[] = {kCtrlShiftZ, kCtrlY};
            Press(redoKeys[Between(0, 1)]);
            break;
        }
        case 9:
            HeadlessQueueFingerTap(Between(2, 3), Between(20, 220), Between(20, 250), HeadlessTime() + 1);
            Run(100);
            break;
        case 10: Key(Between(0, 1) ? 0x26 : 0x28); break;
        case 11: Key(0x25); break;
        case 12: OpenAPicture(); break;
        default: {
            // A dialog: the page colour (a clear), the paper, the raised
            // pencil's colour, the pencil sets or save picture; poked at,
            // then left with Escape.
            // With the eraser in use no pencil is raised: the first one is.
            const int32_t pencil = std::max(screen->tools().activePencil, 0);
            Widget* const openers[] = {screen->parts().clearButton, screen->parts().paperButton,
                                       screen->parts().pencilWidgets[pencil], screen->parts().setsButton,
                                       screen->parts().saveButton};
            Tap(openers[Between(0, 4)]);
            RandomTaps(Between(0, 4));
            break;
        }
        }
        RandomTaps(0);
        if (Between(0, 2) == 0)
            CloseDialogs();
    }

    // Each seed starts from a first run in folders of its own, so that it
    // plays the same alone as among the others.
    void PlaySeed(uint32_t seed)
    {
        TearDown();
        SetUp();
        random_.seed(seed);
        Start();
        for (int32_t i = 0; i < kActionsPerSeed && !HasFailure(); ++i) {
            Act();
            ASSERT_TRUE(Running()) << "the program ended after action " << i;
        }
        CloseDialogs();
        Run(500);
    }

    std::mt19937 random_;
};

uint32_t EnvNumber(const char* name, uint32_t otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}

TEST_F(RandomSession, EveryFrameOfSeededSessionsEqualsAFullRepaint)
{
    const char* one = std::getenv("QC_RANDOM_SEED");
    const uint32_t first = one && *one ? EnvNumber("QC_RANDOM_SEED", 0) : 1;
    const uint32_t count = one && *one ? 1 : EnvNumber("QC_RANDOM_SEEDS", kSeeds);
    for (uint32_t seed = first; seed < first + count && !HasFailure(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: QC_RANDOM_SEED=" + std::to_string(seed) + ")");
        PlaySeed(seed);
    }
}

} // namespace
} // namespace dialogs_test
