// Whatever arrives while a nested wait runs (a button's press feedback, a
// key's flash, a message box): every dialog and message box answered by a
// tap on its "Ok", "Cancel", "Yes" or "No" while a key, another tap, a finger
// tap, a close request or a termination comes during the tap's feedback; and
// keys typed faster than their flashes. Run under the sanitizers, a widget
// used after it has gone fails here.

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/code_digest.h"
#include "platform/system.h"
#include "tests/dialogs/dialog_session.h"
#include "ui/widget_group.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;

// How the dialog is reached from a fresh run.
enum class Route {
    SavePicture,
    OpenPicture,
    ConfirmExit,
    SetPassword,
    EnterPassword,
    PencilSets,
    Paper,
    PencilColour,
    PageColour,
    ClearQuestion,
};

const char* RouteName(Route route)
{
    static const char* const names[] = {
        "save picture", "open picture", "exit confirmation", "set password", "enter password",
        "pencil sets",  "paper",        "pencil colour",     "page colour",  "clear question"};
    return names[static_cast<int>(route)];
}

// What comes 30 ms after the answering tap's down, inside its feedback.
struct Interloper {
    enum Kind { Key, OtherTap, FingerTap, Close, Terminate } kind;
    const char* key = nullptr;
};

std::string Describe(const Interloper& i)
{
    switch (i.kind) {
    case Interloper::Key: return std::string("key ") + i.key;
    case Interloper::OtherTap: return "a tap on the other answer";
    case Interloper::FingerTap: return "a two-finger tap";
    case Interloper::Close: return "a close request";
    case Interloper::Terminate: return "a termination";
    }
    return "?";
}

// What a run has come to once everything has settled.
struct Outcome {
    bool running = false;
    DialogKind kind = DialogKind::None;
    int32_t toolbarY = 0;
    bool fullscreen = false;
    bool locked = false;
    int32_t widgets = 0;
    std::vector<std::string> pictures;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    out << (o.running ? "running" : "ended");
    if (!o.running)
        return out;
    out << ", dialog ";
    PrintTo(o.kind, &out);
    out << ", toolbar at " << o.toolbarY << (o.fullscreen ? ", full screen" : "") << (o.locked ? ", locked" : "")
        << ", " << o.widgets << " widgets, pictures:";
    for (const std::string& p : o.pictures)
        out << " " << p;
    return out;
}

class NestedWaits : public DialogSession {
protected:
    // A message box waits inside the frame that showed it, so the test's
    // own code cannot run until it is answered: what a box needs is planned
    // as steps, each tried at every message pump until it says it is done.
    // With no step left, a box that has been up for 600 ms is answered with
    // its last button ("No", or "Ok" where that is its only one), so that
    // nothing stays waiting.
    using Step = std::function<bool(int32_t now)>;

    void BeforeStart() override
    {
        // Every run is a first try at the code: the wrong codes of the run
        // before would make the code dialog refuse its "Ok".
        theSettings().wrongCodes = 0;
        theSettings().codeWaitUntil = 0;
        boxSince_ = -1;
        HeadlessSetPumpHook([this](int32_t now) { OnPump(now); });
    }

    void Plan(Step step) { steps_.push_back(std::move(step)); }

    void OnPump(int32_t now)
    {
        if (!currentScreen())
            return;
        if (!steps_.empty()) {
            if (steps_.front()(now))
                steps_.pop_front();
            return;
        }
        const std::vector<Widget*> buttons = BoxButtons();
        if (buttons.empty()) {
            boxSince_ = -1;
            return;
        }
        if (boxSince_ == -1) {
            boxSince_ = now;
        } else if (now - boxSince_ > 600) {
            const Rect r = buttons.back()->GetBounds();
            HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, now);
            boxSince_ = now + 10000;
        }
    }

    static const WString& LockDigest()
    {
        static const WString digest = [] {
            char text[CodeDigest::TextBytes];
            return CodeDigest::make("2580", 4, text) ? WString(text) : WString();
        }();
        return digest;
    }

    // The visible buttons of the message box that waits.
    std::vector<Widget*> BoxButtons() const
    {
        std::vector<Widget*> found;
        if (Screen* current = currentScreen())
            for (Widget* widget : current->widgets)
                if (widget->layer == kMessageButtonLayer && widget->visible)
                    found.push_back(widget);
        return found;
    }

    Widget* BoxButton(int32_t id) const
    {
        for (Widget* button : BoxButtons())
            if (button->id == id)
                return button;
        return nullptr;
    }

    static bool IsBox(Route route) { return route == Route::ClearQuestion; }

    // A fresh run with nothing in the documents folder, at the dialog; for
    // the clear question, the tap that asks it is on its way.
    void StartAt(Route route)
    {
        fs::remove_all(documents);
        steps_.clear();
        if (app)
            Restart(true);
        else
            Start();
        const auto tapYes = [this](int32_t now) {
            Widget* yes = BoxButton(kYes);
            if (!yes)
                return false;
            const Rect r = yes->GetBounds();
            HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, now);
            return true;
        };
        switch (route) {
        case Route::SavePicture: Tap(screen->parts().saveButton); break;
        case Route::OpenPicture:
            Tap(screen->parts().saveButton);
            Tap(WidgetWithId(IdOpenPicture));
            break;
        case Route::ConfirmExit: Tap(screen->parts().closeButton); break;
        case Route::SetPassword:
            Tap(screen->parts().closeButton);
            Tap(WidgetWithId(IdParentLock));
            break;
        case Route::EnterPassword:
            ASSERT_FALSE(LockDigest().empty());
            screen->SetLockInForce(LockDigest());
            Tap(screen->parts().closeButton);
            break;
        case Route::PencilSets: Tap(screen->parts().setsButton); break;
        case Route::Paper: Tap(screen->parts().paperButton); break;
        case Route::PencilColour: Tap(screen->parts().pencilWidgets[screen->tools().activePencil]); break;
        case Route::PageColour:
            Plan(tapYes);
            Tap(screen->parts().clearButton);
            Run(300);
            break;
        case Route::ClearQuestion:
            HeadlessQueueTap(screen->parts().clearButton->x + 5, screen->parts().clearButton->y + 5,
                             HeadlessTime() + 1);
            break;
        }
    }

    // The answering buttons of the dialog in front.
    std::vector<int32_t> Answers() const
    {
        std::vector<int32_t> ids;
        for (int32_t id : {IdOk, IdCancel})
            if (WidgetWithId(id) && WidgetWithId(id)->tappable)
                ids.push_back(id);
        return ids;
    }

    Widget* Answer(bool box, int32_t id) const { return box ? BoxButton(id) : WidgetWithId(id); }

    // A tap on the answer, and the interloper (if any) 30 ms into its
    // feedback, queued now (from a step when the answer is a box's); false
    // while there is no such answer.
    bool QueueAnswer(bool box, int32_t id, const Interloper* interloper, int32_t now)
    {
        Widget* answer = Answer(box, id);
        if (!answer)
            return false;
        const Rect r = answer->GetBounds();
        const int32_t t = now + 1;
        HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, t);
        if (!interloper)
            return true;
        const int32_t during = t + 30;
        switch (interloper->kind) {
        case Interloper::Key: {
            KeyPress key;
            EXPECT_TRUE(ScenarioRunner::parseKey(interloper->key, key));
            HeadlessQueueKeyPress(key, during);
            break;
        }
        case Interloper::OtherTap: {
            const int32_t otherId = box ? (id == kYes ? kNo : kYes) : (id == IdOk ? IdCancel : IdOk);
            const Widget* other = Answer(box, otherId);
            const Rect o = other ? other->GetBounds() : Rect{100, 100, 101, 101};
            HeadlessQueueTap(o.left + o.width() / 2, o.top + o.height() / 2, during);
            break;
        }
        case Interloper::FingerTap: HeadlessQueueFingerTap(2, 120, 100, during); break;
        case Interloper::Close: HeadlessQueue(HeadlessInput::Close, 0, 0, during); break;
        case Interloper::Terminate: HeadlessQueue(HeadlessInput::Terminate, 0, 0, during); break;
        }
        return true;
    }

    void AnswerWith(bool box, int32_t id, const Interloper* interloper)
    {
        if (box)
            Plan([=, this](int32_t now) { return QueueAnswer(box, id, interloper, now); });
        else
            ASSERT_TRUE(QueueAnswer(box, id, interloper, HeadlessTime()));
        Run(1500);
    }

    std::deque<Step> steps_;
    int32_t boxSince_ = -1;

    Outcome Now() const
    {
        Outcome o;
        o.running = Running();
        if (!o.running)
            return o;
        o.kind = screen->OpenDialogKind();
        o.toolbarY = screen->parts().toolbar->y;
        o.fullscreen = IsFullscreen();
        o.locked = !screen->LockInForce().empty();
        o.widgets = screen->widgets.count();
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(documents, error))
            o.pictures.push_back(entry.path().filename().string());
        return o;
    }
};

TEST_F(NestedWaits, AnAnswerTappedOnceAnswersOnceWhateverComesDuringItsFeedback)
{
    const Interloper interlopers[] = {
        {Interloper::Key, "escape"}, {Interloper::Key, "return"},    {Interloper::Key, "a"},
        {Interloper::Key, "2"},      {Interloper::Key, "backspace"}, {Interloper::Key, "left"},
        {Interloper::Key, "right"},  {Interloper::Key, "f11"},       {Interloper::Key, "ctrl+z"},
        {Interloper::OtherTap},      {Interloper::FingerTap},        {Interloper::Close},
        {Interloper::Terminate},
    };
    for (const Route route :
         {Route::SavePicture, Route::OpenPicture, Route::ConfirmExit, Route::SetPassword, Route::EnterPassword,
          Route::PencilSets, Route::Paper, Route::PencilColour, Route::PageColour, Route::ClearQuestion}) {
        const bool box = IsBox(route);
        std::vector<int32_t> answers = {kYes, kNo};
        if (!box) {
            StartAt(route);
            answers = Answers();
        }
        ASSERT_FALSE(answers.empty()) << RouteName(route);
        for (const int32_t id : answers) {
            const std::string what = std::string(RouteName(route)) + ", " +
                                     (box ? (id == kYes ? "Yes" : "No") : (id == IdOk ? "Ok" : "Cancel"));
            StartAt(route);
            AnswerWith(box, id, nullptr);
            const Outcome alone = Now();
            for (const Interloper& interloper : interlopers) {
                SCOPED_TRACE(what + " with " + Describe(interloper));
                StartAt(route);
                AnswerWith(box, id, &interloper);
                const Outcome both = Now();
                if (interloper.kind == Interloper::Terminate) {
                    EXPECT_FALSE(both.running);
                } else if (interloper.kind == Interloper::Close && box && alone.kind == DialogKind::None &&
                           alone.running) {
                    // A close request that came while the box waited is
                    // taken up once it has been answered.
                    EXPECT_EQ(both.kind, DialogKind::ConfirmExit) << both;
                } else {
                    // The tap answered; what came during its feedback was
                    // meant for what the tap answered and does nothing.
                    EXPECT_EQ(both, alone);
                }
                if (HasFailure())
                    return;
            }
        }
    }
}

// Keys typed at the save picture dialog faster than each key's flash (70 ms)
// land in the order they were typed, rollover included: the down of the next
// key comes before the up of the last.
TEST_F(NestedWaits, KeysTypedQuicklyLandInTheOrderTheyCame)
{
    const std::vector<std::string> typed = {"backspace", "backspace", "backspace", "backspace", "backspace",
                                            "backspace", "backspace", "backspace", "backspace", "backspace",
                                            "backspace", "backspace", "g",         "r",         "a",
                                            "n",         "d",         "m",         "a",         "return"};
    for (const int32_t apart : {0, 16, 40}) {
        SCOPED_TRACE(std::to_string(apart) + " ms apart");
        StartAt(Route::SavePicture);
        ASSERT_EQ(Kind(), DialogKind::SavePicture);
        int32_t t = HeadlessTime() + 1;
        for (const std::string& name : typed) {
            KeyPress key;
            ASSERT_TRUE(ScenarioRunner::parseKey(name, key)) << name;
            // The same key again before its up is no keyboard's: injected
            // past the input core, which would drop it as held.
            HeadlessInjectKeyPress(key, t);
            t += apart;
        }
        Run(static_cast<int32_t>(typed.size()) * 100 + 1000);
        EXPECT_EQ(Kind(), DialogKind::None);
        EXPECT_EQ(Now().pictures, std::vector<std::string>{"GRANDMA.BMP"});
    }
}

// A key that comes while a message box waits answers it, and one typed
// before the box came (meant for the dialog the box covers) does not.
TEST_F(NestedWaits, AMessageBoxTakesOnlyTheKeysTypedAtIt)
{
    const KeyPress enter{KeyPress::Return, KeyPress::NoModifier, 0};
    StartAt(Route::ClearQuestion);
    Plan([&](int32_t now) {
        if (BoxButtons().empty())
            return false;
        HeadlessQueueKeyPress(enter, now + 1);
        return true;
    });
    Run(400);
    EXPECT_TRUE(BoxButtons().empty());
    EXPECT_EQ(Kind(), DialogKind::PageColour);

    // Return typed twice at the save picture dialog: the second comes while
    // the first is still being handled, and the question the first asks
    // ("replace?") does not take it.
    StartAt(Route::SavePicture);
    Keys({"return"});
    ASSERT_EQ(Now().pictures, std::vector<std::string>{"QUILLCASE1.BMP"});
    Tap(screen->parts().saveButton);
    Keys({"backspace", "1"});
    int32_t boxUp = -1;
    bool stillUp = false;
    Plan([&](int32_t now) {
        if (!BoxButtons().empty())
            boxUp = now;
        return boxUp != -1;
    });
    Plan([&](int32_t now) {
        if (now - boxUp < 300)
            return false;
        stillUp = !BoxButtons().empty();
        HeadlessQueueKeyPress(KeyPress{KeyPress::Escape, KeyPress::NoModifier, 0}, now + 1);
        return true;
    });
    const int32_t t = HeadlessTime() + 1;
    // The second down comes before the first one's up, which no keyboard
    // sends: injected past the input core, which would drop it as held.
    HeadlessInjectKeyPress(enter, t);
    HeadlessInjectKeyPress(enter, t + 5);
    Run(1000);
    EXPECT_TRUE(stillUp) << "the second Return answered the question the first one asked";
    EXPECT_TRUE(BoxButtons().empty());
    EXPECT_EQ(Kind(), DialogKind::SavePicture);
}

} // namespace
} // namespace dialogs_test
