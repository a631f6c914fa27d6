// An end at any moment: a termination signal or an answered exit during
// every animation and every wait of a run (the start-up picture, the lock
// question, the toolbar's slides, press feedback, a key's flash, a message
// box, the saving box, a notice). Each run ends without using what is gone
// (the sanitizer build catches that), and one that had begun stores its
// state and writes the drawn page.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "document/code_digest.h"
#include "document/settings_store.h"
#include "tests/dialogs/dialog_session.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;

class ExitAnytime : public DialogSession {
protected:
    void BeforeStart() override
    {
        DialogSession::BeforeStart();
        SettingsStore& store = theSettings();
        store.wrongCodes = 0;
        store.codeWaitUntil = 0;
        store.passwordActive = 0;
        if (storedLock_) {
            char digest[CodeDigest::TextBytes];
            ASSERT_TRUE(CodeDigest::make("2580", 4, digest));
            ASSERT_TRUE(store.setPasswordDigest(WString(digest)));
            store.passwordActive = 4;
        }
        if (startTerminateAt_ >= 0)
            HeadlessQueue(HeadlessInput::Terminate, 0, 0, kHeadlessStartTick + startTerminateAt_);
    }

    void Terminate(int32_t afterMs) { HeadlessQueue(HeadlessInput::Terminate, 0, 0, HeadlessTime() + afterMs); }

    void KeyAfter(const char* name, int32_t afterMs)
    {
        KeyPress key;
        ASSERT_TRUE(ScenarioRunner::parseKey(name, key)) << name;
        HeadlessQueueKeyPress(key, HeadlessTime() + afterMs);
    }

    // Page 2 shown and a stroke on it: what an end must keep.
    void DrawOnPageTwo()
    {
        Key(0x26);
        Stroke(40, 60, 180, 200);
        ASSERT_EQ(screen->sketchbook().current(), 1);
    }

    bool storedLock_ = false;
    int32_t startTerminateAt_ = -1;
};

TEST_F(ExitAnytime, AnEndDuringAnyAnimationOrWaitEndsTheRunAndKeepsTheDrawing)
{
    struct Case {
        const char* moment;
        // The run has begun (past the start-up question): the state is stored
        // and the page drawn on written.
        bool begun;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the start-up picture, early", false, nullptr},
        {"the start-up picture, late", false, nullptr},
        {"the lock question", false, nullptr},
        {"the toolbar's first slide", false, nullptr},
        {"the Left key's slide, at once", true,
         [this] {
             KeyAfter("left", 1);
             Terminate(1);
         }},
        {"the Left key's slide, 50 ms in", true,
         [this] {
             KeyAfter("left", 1);
             Terminate(50);
         }},
        {"the Left key's slide, 150 ms in", true,
         [this] {
             KeyAfter("left", 1);
             Terminate(150);
         }},
        {"the exit confirmation answered by Left then Enter", true,
         [this] {
             Tap(screen->parts().closeButton);
             KeyAfter("left", 1);
             KeyAfter("return", 1);
         }},
        {"the exit confirmation's Ok during the Left key's slide", true,
         [this] {
             Tap(screen->parts().closeButton);
             KeyAfter("left", 1);
             Widget* ok = WidgetWithId(IdOk);
             ASSERT_NE(ok, nullptr);
             const Rect r = ok->GetBounds();
             HeadlessQueueTap(r.left + 5, r.top + 5, HeadlessTime() + 20);
         }},
        {"a toolbar button's press feedback", true,
         [this] {
             const Rect r = screen->parts().penSizeButton->GetBounds();
             HeadlessQueueTap(r.left + 5, r.top + 5, HeadlessTime() + 1);
             Terminate(20);
         }},
        {"a dialog button's press feedback", true,
         [this] {
             Tap(screen->parts().saveButton);
             Widget* cancel = WidgetWithId(IdCancel);
             ASSERT_NE(cancel, nullptr);
             const Rect r = cancel->GetBounds();
             HeadlessQueueTap(r.left + 5, r.top + 5, HeadlessTime() + 1);
             Terminate(40);
         }},
        {"a key's flash", true,
         [this] {
             Tap(screen->parts().saveButton);
             KeyAfter("a", 1);
             Terminate(30);
         }},
        {"the saving box", true,
         [this] {
             Tap(screen->parts().saveButton);
             KeyAfter("return", 1);
             Terminate(40);
         }},
        {"the saved notice", true,
         [this] {
             Tap(screen->parts().saveButton);
             Keys({"return"});
             Terminate(300);
         }},
        {"a message box", true,
         [this] {
             onMessage = [this](const std::string&) { Terminate(1); };
             const Rect r = screen->parts().clearButton->GetBounds();
             HeadlessQueueTap(r.left + 5, r.top + 5, HeadlessTime() + 1);
         }},
        {"a close request and then a signal", true,
         [this] {
             HeadlessQueue(HeadlessInput::Close, 0, 0, HeadlessTime() + 1);
             Terminate(20);
         }},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // The signal comes before the answer the session would give.
        storedLock_ = std::string(c.moment) == "the lock question";
        onMessage = nullptr;
        if (storedLock_)
            onMessage = [this](const std::string&) { Terminate(1); };
        startTerminateAt_ = index == 0 ? 300 : index == 1 ? 900 : index == 3 ? 1150 : -1;
        ++index;
        const bool first = !app;
        if (first)
            Start();
        else
            Restart(true);
        if (c.act) {
            ASSERT_TRUE(Running());
            fs::remove(PagePath(2));
            DrawOnPageTwo();
            theSettings().page = 0;
            c.act();
        }
        Run(3000);
        EXPECT_FALSE(Running());
        if (c.begun) {
            EXPECT_EQ(theSettings().page, 1);
            EXPECT_TRUE(fs::exists(PagePath(2)));
        }
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace dialogs_test
