// The scenario runner: parsing a script into timed actions, and playing them
// from the headless backend's message pump.

#include "testing/scenario_runner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/headless.h"
#include "platform/image_file.h"
#include "platform/system.h"
#include "sound/wave_file.h"

namespace {

constexpr int64_t kLongestWait = 24LL * 60 * 60 * 1000;

bool parseInt(const std::string& word, int64_t low, int64_t high, int32_t& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || value < low || value > high)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// The hardware buttons: the arrows by name, or any code such as 0x28.
bool parseButton(const std::string& word, int32_t& out)
{
    struct Named {
        const char* name;
        int32_t code;
    };
    for (const Named& n : {Named{"up", 0x26}, Named{"down", 0x28}, Named{"left", 0x25}, Named{"right", 0x27}}) {
        if (word == n.name) {
            out = n.code;
            return true;
        }
    }
    if (word.size() < 3 || word.size() > 6 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X'))
        return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(word.c_str() + 2, &end, 16);
    if (*end != 0 || word[2] == '-' || word[2] == '+')
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// A key of the keyboard: its name (a..z, 0..9, the named keys, the arrows)
// after any of ctrl+, shift+ and alt+, in any order, each at most once.
bool parseKeyPress(const std::string& word, KeyPress& out)
{
    std::string name = word;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    uint32_t modifiers = KeyPress::NoModifier;
    for (size_t plus = name.find('+'); plus != std::string::npos; plus = name.find('+')) {
        const std::string modifier = name.substr(0, plus);
        const uint32_t bit = modifier == "ctrl"    ? KeyPress::Ctrl
                             : modifier == "shift" ? KeyPress::Shift
                             : modifier == "alt"   ? KeyPress::Alt
                                                   : KeyPress::NoModifier;
        if (bit == KeyPress::NoModifier || (modifiers & bit))
            return false;
        modifiers |= bit;
        name.erase(0, plus + 1);
    }
    struct Named {
        const char* name;
        int32_t code;
    };
    int32_t code = KeyPress::Unknown;
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        code = static_cast<int32_t>(std::toupper(static_cast<unsigned char>(name[0])));
    for (const Named& n :
         {Named{"escape", KeyPress::Escape}, Named{"return", KeyPress::Return}, Named{"backspace", KeyPress::Backspace},
          Named{"tab", KeyPress::Tab}, Named{"space", KeyPress::Space}, Named{"f11", KeyPress::F11},
          Named{"up", KeyPress::Up}, Named{"down", KeyPress::Down}, Named{"left", KeyPress::Left},
          Named{"right", KeyPress::Right}}) {
        if (name == n.name)
            code = n.code;
    }
    if (code == KeyPress::Unknown)
        return false;
    out = KeyPress::typed(code, modifiers);
    return true;
}

bool tickBefore(int32_t a, int32_t b) { return TickDiff(a, b) < 0; }

bool parseFloat(const std::string& word, float low, float high, float& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(word.c_str(), &end);
    if (errno != 0 || *end != 0 || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

// What a stylus line says of the device after its place: its kind, its
// pressure (a range from the first sample to the last for a drag) and its
// tilt. Nothing said: the mouse, with no pressure and upright.
struct DeviceWords {
    bool said = false;
    StylusSample::Kind kind = StylusSample::Kind::Mouse;
    float pressureFrom = StylusSample::kNoPressure;
    float pressureTo = StylusSample::kNoPressure;
    float tiltX = 0.0f, tiltY = 0.0f;
};

bool parseDevice(const std::vector<std::string>& words, size_t first, bool range, DeviceWords& out,
                 std::string& problem)
{
    for (size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        out.said = true;
        if (word == "pen" || word == "finger" || word == "mouse") {
            out.kind = word == "pen"      ? StylusSample::Kind::Pen
                       : word == "finger" ? StylusSample::Kind::Finger
                                          : StylusSample::Kind::Mouse;
        } else if (word.rfind("pressure=", 0) == 0) {
            const std::string value = word.substr(9);
            const size_t colon = value.find(':');
            const bool ok = colon == std::string::npos
                                ? parseFloat(value, 0.0f, 1.0f, out.pressureFrom)
                                : range && parseFloat(value.substr(0, colon), 0.0f, 1.0f, out.pressureFrom) &&
                                      parseFloat(value.substr(colon + 1), 0.0f, 1.0f, out.pressureTo);
            if (colon == std::string::npos)
                out.pressureTo = out.pressureFrom;
            if (!ok) {
                problem = range ? "pressure must be pressure=P or pressure=P0:P1, each from 0 to 1"
                                : "pressure must be pressure=P, from 0 to 1";
                return false;
            }
        } else if (word.rfind("tilt=", 0) == 0) {
            const std::string value = word.substr(5);
            const size_t comma = value.find(',');
            if (comma == std::string::npos || !parseFloat(value.substr(0, comma), -90.0f, 90.0f, out.tiltX) ||
                !parseFloat(value.substr(comma + 1), -90.0f, 90.0f, out.tiltY)) {
                problem = "tilt must be tilt=TX,TY, each from -90 to 90 degrees";
                return false;
            }
        } else {
            problem = "unknown word '" + word + "' (pen, finger, mouse, pressure=P, tilt=TX,TY)";
            return false;
        }
    }
    return true;
}

StylusSample sampleOf(const DeviceWords& device, float pressure)
{
    StylusSample sample;
    sample.kind = device.kind;
    sample.pressure = pressure;
    sample.tiltX = device.tiltX;
    sample.tiltY = device.tiltY;
    return sample;
}

} // namespace

bool ScenarioRunner::parseKey(const std::string& name, KeyPress& out) { return parseKeyPress(name, out); }

bool ScenarioRunner::parse(const std::string& text, const std::string& scriptName, std::string& error)
{
    scriptName_ = scriptName;
    actions_.clear();
    std::istringstream lines(text);
    std::string line;
    for (int32_t number = 1; std::getline(lines, line); ++number) {
        std::string problem;
        if (!parseLine(line, number, problem)) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, as the parse gives up
            error = scriptName + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    return true;
}

bool ScenarioRunner::parseLine(const std::string& rawLine, int32_t number, std::string& problem)
{
    const std::string line = rawLine.substr(0, rawLine.find('#'));
    std::istringstream in(line);
    std::string command;
    if (!(in >> command))
        return true;
    std::vector<std::string> args;
    for (std::string word; in >> word;)
        args.push_back(word);

    auto expect = [&](size_t count, const char* usage) {
        if (args.size() == count)
            return true;
        problem = std::string("expected: ") + usage;
        return false;
    };
    auto point = [&](size_t first, int32_t& x, int32_t& y) {
        if (parseInt(args[first], 0, kHeadlessWidth - 1, x) && parseInt(args[first + 1], 0, kHeadlessHeight - 1, y))
            return true;
        problem = "coordinates must be whole numbers inside the 240 x 320 display";
        return false;
    };
    auto milliseconds = [&](const std::string& word, int32_t& ms) {
        if (parseInt(word, 0, kLongestWait, ms))
            return true;
        problem = "milliseconds must be a whole number from 0 to 86400000";
        return false;
    };
    auto input = [&](HeadlessInput kind, int32_t a, int32_t b) {
        Action action(Op::Input, number);
        action.kind = kind;
        action.a = a;
        action.b = b;
        actions_.push_back(action);
    };
    auto sampled = [&](HeadlessInput kind, int32_t a, int32_t b, const DeviceWords& device, float pressure) {
        input(kind, a, b);
        if (!device.said)
            return;
        actions_.back().sampled = true;
        actions_.back().sample = sampleOf(device, pressure);
    };
    auto keyInput = [&](HeadlessInput kind, const KeyPress& key) {
        Action action(Op::Input, number);
        action.kind = kind;
        action.key = key;
        actions_.push_back(action);
    };
    auto run = [&](int32_t ms) {
        Action action(Op::Run, number);
        action.ms = ms;
        actions_.push_back(action);
    };

    int32_t x = 0, y = 0;
    if (command == "wait") {
        int32_t ms = 0;
        if (!expect(1, "wait MS") || !milliseconds(args[0], ms))
            return false;
        run(ms);
    } else if (command == "down" || command == "move" || command == "up" || command == "hover") {
        DeviceWords device;
        if (command == "hover") {
            device.said = true;
            device.kind = StylusSample::Kind::Pen;
        }
        if (args.size() < 2) {
            problem = "expected: down|move|up|hover X Y [pen|finger|mouse] [pressure=P] [tilt=TX,TY]";
            return false;
        }
        if (!point(0, x, y) || !parseDevice(args, 2, false, device, problem))
            return false;
        sampled(command == "down"   ? HeadlessInput::StylusDown
                : command == "move" ? HeadlessInput::StylusMove
                : command == "up"   ? HeadlessInput::StylusUp
                                    : HeadlessInput::StylusHover,
                x, y, device, device.pressureFrom);
    } else if (command == "tap") {
        if (!expect(2, "tap X Y") || !point(0, x, y))
            return false;
        input(HeadlessInput::StylusDown, x, y);
        run(30);
        input(HeadlessInput::StylusUp, x, y);
        run(60);
    } else if (command == "tap-widget") {
        if (!expect(1, "tap-widget NAME"))
            return false;
        const std::vector<std::string> names = locator_ ? locator_->names() : std::vector<std::string>();
        if (std::find(names.begin(), names.end(), args[0]) == names.end()) {
            problem = "no widget is named '" + args[0] + "'";
            return false;
        }
        // Where the widget stands is asked when the tap's turn comes; the
        // tap then runs as `tap X Y` does.
        Action action(Op::TapWidget, number);
        action.file = args[0];
        actions_.push_back(action);
        run(30);
        Action up(Op::Input, number);
        up.kind = HeadlessInput::StylusUp;
        up.file = args[0];
        actions_.push_back(up);
        run(60);
    } else if (command == "drag") {
        int32_t x1 = 0, y1 = 0, steps = 0;
        DeviceWords device;
        if (args.size() < 5) {
            problem = "expected: drag X0 Y0 X1 Y1 N [pen|finger|mouse] [pressure=P0:P1] [tilt=TX,TY]";
            return false;
        }
        if (!point(0, x, y) || !point(2, x1, y1))
            return false;
        if (!parseInt(args[4], 1, 10000, steps)) {
            problem = "the number of moves must be a whole number from 1 to 10000";
            return false;
        }
        if (!parseDevice(args, 5, true, device, problem))
            return false;
        // The pressure goes evenly from the down's to the last move's; the
        // up is the last move's too.
        const auto pressureAt = [&device, steps](int32_t i) {
            if (device.pressureFrom < 0.0f)
                return StylusSample::kNoPressure;
            return device.pressureFrom +
                   (device.pressureTo - device.pressureFrom) * static_cast<float>(i) / static_cast<float>(steps);
        };
        sampled(HeadlessInput::StylusDown, x, y, device, pressureAt(0));
        for (int32_t i = 1; i <= steps; ++i) {
            run(16);
            sampled(HeadlessInput::StylusMove, x + (x1 - x) * i / steps, y + (y1 - y) * i / steps, device,
                    pressureAt(i));
        }
        sampled(HeadlessInput::StylusUp, x1, y1, device, pressureAt(steps));
    } else if (command == "key") {
        int32_t code = 0;
        KeyPress key;
        if (!expect(1, "key NAME"))
            return false;
        // The arrows alone and codes are the hardware buttons, as they have
        // always been; every other name is a key of the keyboard.
        if (parseButton(args[0], code)) {
            input(HeadlessInput::ButtonDown, code, 0);
            run(30);
            input(HeadlessInput::ButtonUp, code, 0);
        } else if (parseKeyPress(args[0], key)) {
            keyInput(HeadlessInput::KeyDown, key);
            run(30);
            keyInput(HeadlessInput::KeyUp, key);
        } else {
            problem = "unknown key '" + args[0] +
                      "' (up, down, left, right, a code such as 0x28, a..z, 0..9, escape, return, backspace, tab, "
                      "space or f11, after any of ctrl+, shift+, alt+)";
            return false;
        }
    } else if (command == "fingers") {
        int32_t fingers = 0;
        if (!expect(3, "fingers N X Y"))
            return false;
        if (!parseInt(args[0], 2, 10, fingers)) {
            problem = "the number of fingers must be a whole number from 2 to 10";
            return false;
        }
        if (!point(1, x, y))
            return false;
        Action action(Op::Input, number);
        action.kind = HeadlessInput::FingerTap;
        action.fingers = fingers;
        action.a = x;
        action.b = y;
        actions_.push_back(action);
        run(60);
    } else if (command == "shot") {
        if (!expect(1, "shot FILE"))
            return false;
        Action action(Op::Shot, number);
        action.file = args[0];
        actions_.push_back(action);
    } else if (command == "sound") {
        if (!expect(1, "sound FILE"))
            return false;
        Action action(Op::Sound, number);
        action.file = args[0];
        actions_.push_back(action);
    } else if (command == "close") {
        if (!expect(0, "close"))
            return false;
        input(HeadlessInput::Close, 0, 0);
    } else if (command == "expect-exit") {
        int32_t ms = 0;
        if (!expect(1, "expect-exit MS") || !milliseconds(args[0], ms))
            return false;
        Action action(Op::ExpectExit, number);
        action.ms = ms;
        actions_.push_back(action);
    } else {
        problem = "unknown command '" + command + "'";
        return false;
    }
    return true;
}

void ScenarioRunner::queue(const Action& action, int32_t now)
{
    switch (action.kind) {
    case HeadlessInput::KeyDown: HeadlessQueueKeyDown(action.key, now); break;
    case HeadlessInput::KeyUp: HeadlessQueueKeyUp(action.key, now); break;
    case HeadlessInput::FingerTap: HeadlessQueueFingerTap(action.fingers, action.a, action.b, now); break;
    default:
        if (action.sampled) {
            StylusSample sample = action.sample;
            sample.x = action.a;
            sample.y = action.b;
            HeadlessQueueStylus(action.kind, sample, now);
        } else {
            HeadlessQueue(action.kind, action.a, action.b, now);
        }
        break;
    }
}

void ScenarioRunner::install()
{
    HeadlessSetPumpHook([this](int32_t now) { onPump(now); });
    // A script that writes what was heard has the sound recorded from the
    // start; the others render none.
    if (std::any_of(actions_.begin(), actions_.end(), [](const Action& a) { return a.op == Op::Sound; }))
        HeadlessRecordSound(true);
}

// Runs the actions whose time has come. Timed actions (Run, ExpectExit) start
// their timer the first time they are reached and hold the script until it
// runs out; the program keeps running meanwhile.
void ScenarioRunner::onPump(int32_t now)
{
    if (!started_) {
        if (HeadlessPresentCount() == 0)
            return;
        started_ = true;
    }
    while (next_ < actions_.size()) {
        const Action& action = actions_[next_];
        switch (action.op) {
        case Op::Input:
            if (action.file.empty()) {
                queue(action, now);
            } else {
                // The up of a tap-widget, where its down was.
                Action up = action;
                up.a = widgetTapAt_.x;
                up.b = widgetTapAt_.y;
                queue(up, now);
            }
            break;
        case Op::TapWidget: {
            const std::optional<WidgetLocator::Point> at = locator_ ? locator_->centre(action.file) : std::nullopt;
            if (!at)
                stop(kFailed, scriptName_ + ":" + std::to_string(action.line) + ": the widget '" + action.file +
                                  "' is not on the screen");
            widgetTapAt_ = *at;
            Action down = action;
            down.kind = HeadlessInput::StylusDown;
            down.a = at->x;
            down.b = at->y;
            queue(down, now);
            break;
        }
        case Op::Run:
            if (!timerSet_) {
                timerSet_ = true;
                timerEnd_ = TickAdd(now, action.ms);
            }
            if (tickBefore(now, timerEnd_))
                return;
            timerSet_ = false;
            break;
        case Op::Shot:
            if (!WritePng(action.file, *HeadlessPresented()))
                stop(kFailed, scriptName_ + ":" + std::to_string(action.line) + ": cannot write " + action.file);
            break;
        case Op::Sound: {
            const std::vector<uint8_t> wave = EncodeWave(HeadlessHeard(), kHeadlessSoundRate);
            if (!WriteFileAtomically(action.file, wave))
                stop(kFailed, scriptName_ + ":" + std::to_string(action.line) + ": cannot write " + action.file);
            break;
        }
        case Op::ExpectExit:
            if (!timerSet_) {
                timerSet_ = true;
                timerEnd_ = TickAdd(now, action.ms);
            }
            if (tickBefore(timerEnd_, now))
                stop(kFailed, scriptName_ + ":" + std::to_string(action.line) + ": the program did not end within " +
                                  std::to_string(action.ms) + " ms");
            return;
        }
        ++next_;
    }
    // The last line's input reaches the program's queue, then the process
    // ends before any further frame.
    HeadlessDeliverDue();
    stop(kPassed, "");
}

int ScenarioRunner::statusAfterProgramEnded(std::string& message)
{
    message.clear();
    if (next_ < actions_.size() && actions_[next_].op == Op::ExpectExit) {
        const Action& action = actions_[next_];
        if (timerSet_ && tickBefore(timerEnd_, HeadlessTime())) {
            message = scriptName_ + ":" + std::to_string(action.line) + ": the program did not end within " +
                      std::to_string(action.ms) + " ms";
            return kFailed;
        }
        timerSet_ = false;
        ++next_;
    }
    if (next_ >= actions_.size())
        return kPassed;
    message = scriptName_ + ":" + std::to_string(actions_[next_].line) + ": the program ended before this line";
    return kEndedEarly;
}

void ScenarioRunner::stop(int status, const std::string& message)
{
    if (!message.empty())
        std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    // As if the program were killed: no exit handlers, no static destructors.
    std::_Exit(status);
}
