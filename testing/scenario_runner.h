#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/key_press.h"
#include "platform/stylus_sample.h"
#include "testing/widget_locator.h"

// Plays a scenario script on the headless backend. One command a line, '#'
// starts a comment (docs/scenarios.md has the format):
//   wait MS | down X Y | move X Y | up X Y | hover X Y | tap X Y
//   drag X0 Y0 X1 Y1 N | tap-widget NAME | key NAME | fingers N X Y
//   shot FILE | close | expect-exit MS
// down, move, up, hover and drag take the device's sample after the place:
//   pen | finger | mouse, pressure=P (drag: pressure=P0:P1), tilt=TX,TY
// The script starts at the first message pump after the program's first
// picture. When its last line has run (its input handed to the program) the
// process ends at once, as if killed, so nothing more is written.
class ScenarioRunner {
public:
    // Exit statuses of quillcase-headless.
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;     // malformed line, failed expect-exit, unwritable shot
    static constexpr int kEndedEarly = 2; // the program ended before the script did

    // The program's named widgets for tap-widget (set before parse, which
    // checks the names); a script without a locator has no names.
    void setLocator(const WidgetLocator* locator) { locator_ = locator; }
    // Reads the whole script; false with a message naming the first bad line.
    bool parse(const std::string& text, const std::string& scriptName, std::string& error);
    // Makes the backend play the script from its message pump.
    void install();
    // After the program ended by itself: the exit status, with a message
    // (empty when passed).
    int statusAfterProgramEnded(std::string& message);

    // A key by its name in a script ("a", "shift+a", "escape", "f11"...), as
    // the keyboard reports it; false for a name that is none.
    static bool parseKey(const std::string& name, KeyPress& out);

    // Exposed for tests: what a line expands to.
    // TapWidget: a tap at the centre of the widget named file, found when
    // its turn comes.
    enum class Op { Input, Run, Shot, Sound, ExpectExit, TapWidget };
    struct Action {
        Action(Op op_, int32_t line_) : op(op_), line(line_) { }
        Op op;
        int32_t line;
        HeadlessInput kind = HeadlessInput::StylusDown;
        int32_t a = 0, b = 0;
        KeyPress key; // KeyDown, KeyUp
        // A stylus input with a device's sample (its place is a, b).
        bool sampled = false;
        StylusSample sample;
        int32_t fingers = 0; // FingerTap, at (a, b)
        int32_t ms = 0;
        std::string file;
    };
    const std::vector<Action>& actions() const { return actions_; }

private:
    bool parseLine(const std::string& line, int32_t number, std::string& problem);
    void onPump(int32_t now);
    static void queue(const Action& action, int32_t now);
    [[noreturn]] void stop(int status, const std::string& message);

    const WidgetLocator* locator_ = nullptr;
    // Where the last tap-widget went down.
    WidgetLocator::Point widgetTapAt_;
    std::string scriptName_;
    std::vector<Action> actions_;
    size_t next_ = 0;
    bool started_ = false;
    bool timerSet_ = false;
    int32_t timerEnd_ = 0;
};
