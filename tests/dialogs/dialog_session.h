#pragma once

// Sessions of the main screen (tests/support/headless_session.h) for the
// tests of its dialogs, with a documents folder of their own.
//
// Message boxes are answered from the backend's message pump: every box that
// appears is recorded (its text in `messages`) and answered with the next
// planned keys (each box's keys pressed in turn), else the next planned
// result id, or, when none is planned, with "No" (or "Ok" where that is its
// only button), so that no test can hang on an unexpected box.

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawing/command_id.h"
#include "foundation/ref_counted.h"
#include "testing/scenario_runner.h"
#include "tests/support/headless_session.h"
#include "ui/image_widgets.h"
#include "ui/text_entry.h"
#include "ui/text_widgets.h"

namespace dialogs_test {

constexpr int32_t kYes = 1;
constexpr int32_t kNo = 2;
constexpr int32_t kOk = 1;
// The layers of a message box's buttons and of its text (ui/dialog_builder.cpp).
constexpr int32_t kMessageButtonLayer = 11000;
constexpr int32_t kMessageTextLayer = 1100;

class DialogSession : public HeadlessSession {
protected:
    // Taps run long enough for the key flash of the keyboards to pass.
    DialogSession() : HeadlessSession(150) { }

    void SetUp() override
    {
        HeadlessSession::SetUp();
        documents = root + "/Documents";
    }

    void BeforeStart() override { InstallAnswerer(); }

    // A stylus down and up with no move: the pencil set manager selects a
    // slot on the down alone.
    void Press(int32_t x, int32_t y)
    {
        HeadlessQueue(HeadlessInput::StylusDown, x, y, HeadlessTime() + 1);
        HeadlessQueue(HeadlessInput::StylusUp, x, y, HeadlessTime() + 30);
        Run(150);
    }

    // The open dialog as the class it should be, or null.
    template <typename D>
    D* Open() const
    {
        return dynamic_cast<D*>(screen->OpenDialog());
    }

    DialogKind Kind() const { return screen->OpenDialogKind(); }

    // The visible widget with that id, or null.
    Widget* WidgetWithId(int32_t id) const
    {
        for (Widget* widget : screen->widgets)
            if (widget->id == id && widget->visible)
                return widget;
        return nullptr;
    }

    // Taps the keys of the open keyboard; 'x' is the delete key.
    void Type(const std::string& keys)
    {
        for (char c : keys) {
            Widget* key = WidgetWithId(IdFirstKey + static_cast<unsigned char>(c));
            ASSERT_NE(key, nullptr) << "no key " << c;
            Tap(key);
        }
    }

    // Presses the keys named as in scenario scripts ("a", "shift+a",
    // "return"...), one after the other.
    void Keys(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            KeyPress key;
            ASSERT_TRUE(ScenarioRunner::parseKey(name, key)) << name;
            HeadlessQueueKeyPress(key, HeadlessTime() + 1);
            Run(150);
        }
    }

    void TapOk() { Tap(WidgetWithId(IdOk)); }
    void TapCancel() { Tap(WidgetWithId(IdCancel)); }

    // The next message boxes get these answers, in order.
    void Answer(std::initializer_list<int32_t> ids) { answers.insert(answers.end(), ids); }
    // The next message box is answered with these keys (named as in Keys).
    void AnswerWithKeys(std::initializer_list<const char*> names)
    {
        std::vector<KeyPress> keys;
        for (const char* name : names) {
            KeyPress key;
            EXPECT_TRUE(ScenarioRunner::parseKey(name, key)) << name;
            keys.push_back(key);
        }
        keyAnswers.push_back(keys);
    }

    // A short stroke on the canvas of the current page.
    void Stroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const int32_t t = HeadlessTime() + 1;
        HeadlessQueue(HeadlessInput::StylusDown, x0, y0, t);
        for (int32_t i = 1; i <= 4; ++i)
            HeadlessQueue(HeadlessInput::StylusMove, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4, t + 20 * i);
        HeadlessQueue(HeadlessInput::StylusUp, x1, y1, t + 100);
        Run(250);
    }

    std::string PicturePath(const std::string& name) const { return documents + "/" + name + ".BMP"; }

    // Every ".BMP" anywhere under the session's folder.
    std::vector<std::string> PicturesAnywhere() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.path().extension() == ".BMP" || entry.path().filename() == ".BMP")
                found.push_back(entry.path().string());
        return found;
    }

    // A tap on the widget as the screen hands it on while a message box
    // waits: the handler of the command that showed the box is still running.
    void TapDuringMessage(Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        const Rect r = widget->GetBounds();
        screen->widgetTapped(widget, r.left + r.width() / 2, r.top + r.height() / 2);
    }

    std::string documents;
    std::deque<int32_t> answers;
    std::deque<std::vector<KeyPress>> keyAnswers;
    std::vector<std::string> messages;
    // Called with the text of each message box as it appears, before it is
    // answered.
    std::function<void(const std::string&)> onMessage;

    void TearDown() override
    {
        answered_.reset();
        HeadlessSession::TearDown();
    }

private:
    // The hook is called through copies, so its state lives here: the
    // button the box answered last was answered with (or its first, for
    // keys), held so that no later widget takes its place in memory, and
    // when. The box has gone once that button has left the screen, even when
    // another just like it stood up within the same pump. A box still up a
    // second after its answer lost the answer's tap (it came while a stroke
    // held the stylus down): the tap is given again.
    static constexpr int32_t kAnswerAgainMs = 1000;
    Ref<Widget> answered_;
    int32_t answeredAt_ = 0;

    static void QueueTapOn(const Widget& widget, int32_t at)
    {
        const Rect r = widget.GetBounds();
        HeadlessQueueTap(r.left + r.width() / 2, r.top + r.height() / 2, at);
    }

    void InstallAnswerer()
    {
        answered_.reset();
        HeadlessSetPumpHook([this](int32_t now) {
            Screen* current = currentScreen();
            if (!current)
                return;
            std::vector<Widget*> buttons;
            TextBlock* text = nullptr;
            for (Widget* widget : current->widgets) {
                if (widget->layer == kMessageButtonLayer && widget->visible)
                    buttons.push_back(widget);
                if (widget->layer == kMessageTextLayer)
                    if (auto* block = dynamic_cast<TextBlock*>(widget))
                        text = block;
            }
            if (answered_ && std::find(buttons.begin(), buttons.end(), answered_.get()) != buttons.end()) {
                if (now - answeredAt_ >= kAnswerAgainMs) {
                    QueueTapOn(*answered_, now + 40);
                    answeredAt_ = now;
                }
                return;
            }
            answered_.reset();
            if (buttons.empty())
                return;
            messages.push_back(text ? text->GetText().toUtf8() : std::string());
            if (onMessage)
                onMessage(messages.back());
            answered_ = Ref<Widget>(buttons.front());
            answeredAt_ = now;
            if (!keyAnswers.empty()) {
                int32_t at = now + 40;
                for (const KeyPress& key : keyAnswers.front()) {
                    HeadlessQueueKeyPress(key, at);
                    at += 40;
                }
                keyAnswers.pop_front();
                return;
            }
            int32_t wanted = kNo;
            if (!answers.empty()) {
                wanted = answers.front();
                answers.pop_front();
            }
            Widget* chosen = buttons.front();
            for (Widget* button : buttons)
                if (button->id == wanted)
                    chosen = button;
            answered_ = Ref<Widget>(chosen);
            QueueTapOn(*chosen, now + 40);
        });
    }
};

} // namespace dialogs_test
