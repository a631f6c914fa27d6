// The input core every backend feeds: tables of what a window or page
// reports and the calls the game receives, on a window whose picture is
// letterboxed (scale 2, 10 pixels from the left).

#include "platform/input_core.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/game.h"
#include "platform/pressure_reading.h"

using ::testing::ElementsAreArray;

namespace {

class RecordingGame : public Game {
public:
    void OnStylusDown(const StylusSample& s) override { log.push_back(at("down", s)); }
    void OnStylusMove(const StylusSample& s) override { log.push_back(at("move", s)); }
    void OnStylusUp(const StylusSample& s) override { log.push_back(at("up", s)); }
    void OnStylusHover(const StylusSample& s) override { log.push_back(at(s.hovering ? "hover" : "hover?", s)); }
    void OnStylusCancel() override { log.emplace_back("cancel"); }
    void OnFingerTap(int32_t fingers, int32_t x, int32_t y) override
    {
        log.push_back("tap " + std::to_string(fingers) + " at " + std::to_string(x) + " " + std::to_string(y));
    }
    void OnKeyDown(const KeyPress& key) override { log.push_back(keyText("key down", key)); }
    void OnKeyUp(const KeyPress& key) override { log.push_back(keyText("key up", key)); }
    void OnSuspend() override { log.emplace_back("suspend"); }
    void OnResume() override { log.emplace_back("resume"); }

    std::vector<std::string> log;

private:
    // "down 1 2": the place; then the pressure when the sample has one and
    // the tilt when it is not upright.
    static std::string at(const char* what, const StylusSample& s)
    {
        std::string text = std::string(what) + " " + std::to_string(s.x) + " " + std::to_string(s.y);
        char more[48];
        if (s.hasPressure()) {
            std::snprintf(more, sizeof more, " p%.2f", static_cast<double>(s.pressure));
            text += more;
        }
        if (s.tiltX != 0.0f || s.tiltY != 0.0f) {
            std::snprintf(more, sizeof more, " tilt %.0f %.0f", static_cast<double>(s.tiltX),
                          static_cast<double>(s.tiltY));
            text += more;
        }
        return text;
    }
    static std::string keyText(const char* what, const KeyPress& key)
    {
        return std::string(what) + " " + std::to_string(key.code) + " mods " + std::to_string(key.modifiers);
    }
};

// One report of a backend. Pointers and fingers: 'd' down, 'm' move, 'u' up
// ('D', 'M', 'U' for a finger) of id at window pixel (x, y) with pressure p
// (StylusSample::kNoPressure for none) and tilt; 'p', 'q', 'x' a pen's
// down, move and up; 'h' a hovering pen's move. 'w' lets x milliseconds
// pass (every report is 10 ms after the one before).
// Keys: 'k' down, 'r' its repeat, 'K' up of key id with the given code and
// modifiers. 'f' the focus lost, 'F' back; 'v' hidden, 'V' shown.
struct Report {
    char what;
    int64_t id = 0;
    int32_t x = 0, y = 0;
    float p = StylusSample::kNoPressure;
    float tiltX = 0.0f, tiltY = 0.0f;
    uint32_t mods = KeyPress::NoModifier;
};

struct Case {
    const char* name;
    std::vector<Report> reports;
    std::vector<std::string> calls;
};

// A window of 500 x 640: the picture at scale 2 from window pixel (10, 0).
std::vector<std::string> play(const std::vector<Report>& reports)
{
    RecordingGame game;
    InputCore core(game);
    core.setPlacement(WindowPlacement::fit(500, 640, kDisplayWidth, kDisplayHeight));
    int32_t tick = 1000;
    for (const Report& r : reports) {
        StylusSample s;
        s.x = r.x;
        s.y = r.y;
        s.pressure = r.p;
        s.tiltX = r.tiltX;
        s.tiltY = r.tiltY;
        if (r.what == 'w') {
            tick += r.x;
            continue;
        }
        s.time = tick += 10;
        s.kind = std::string("hpqx").find(r.what) != std::string::npos ? StylusSample::Kind::Pen
                                                                       : StylusSample::Kind::Mouse;
        StylusSample finger = s;
        finger.kind = StylusSample::Kind::Finger;
        const KeyPress key{static_cast<int32_t>(r.x), r.mods, 0};
        switch (r.what) {
        case 'd':
        case 'p': core.pointerDown(r.id, s); break;
        case 'm':
        case 'q': core.pointerMove(r.id, s); break;
        case 'u':
        case 'x': core.pointerUp(r.id, s); break;
        case 'h':
            s.hovering = true;
            core.pointerMove(r.id, s);
            break;
        case 'D': core.fingerDown(r.id, finger); break;
        case 'M': core.fingerMove(r.id, finger); break;
        case 'U': core.fingerUp(r.id, finger); break;
        case 'k': core.keyDown(r.id, key); break;
        case 'r': core.keyDown(r.id, key, true); break;
        case 'K': core.keyUp(r.id); break;
        case 'f': core.setUnfocused(true); break;
        case 'F': core.setUnfocused(false); break;
        case 'v': core.setHidden(true); break;
        case 'V': core.setHidden(false); break;
        default: ADD_FAILURE() << "no report '" << r.what << "'";
        }
    }
    return game.log;
}

constexpr float kNone = StylusSample::kNoPressure;
constexpr int32_t Z = 'Z';
constexpr int32_t A = 'A';

TEST(InputCoreTest, PairsWhatTheBackendsReport)
{
    const Case cases[] = {
        {"a press and a drag reach the game in display pixels, held at the picture's edge",
         {{'d', 0, 12, 2}, {'m', 0, 52, 42}, {'m', 0, 0, 700}, {'u', 0, 900, 4}},
         {"down 1 1", "move 21 21", "move 0 319", "up 239 2"}},
        {"a press outside the picture starts nothing, so its moves and up are nothing",
         {{'d', 0, 4, 4}, {'m', 0, 30, 30}, {'u', 0, 30, 30}},
         {}},
        {"a down without an up: the second down starts nothing, the first stroke goes on",
         {{'d', 0, 12, 2}, {'d', 0, 50, 50}, {'m', 0, 30, 30}, {'u', 0, 30, 30}},
         {"down 1 1", "move 10 15", "up 10 15"}},
        {"an up without a down, and moves without one, are nothing",
         {{'u', 0, 30, 30}, {'m', 0, 30, 30}, {'K', 1}},
         {}},
        {"a second pointer while one holds the stylus gives nothing of its own",
         {{'d', 0, 12, 2}, {'d', 1, 50, 50}, {'m', 1, 60, 60}, {'u', 1, 60, 60}, {'u', 0, 14, 4}},
         {"down 1 1", "up 2 2"}},
        {"a finger while the mouse holds the stylus, and the mouse while a finger is down, give nothing",
         {{'d', 0, 12, 2},
          {'D', 5, 50, 50},
          {'U', 5, 50, 50},
          {'u', 0, 12, 2},
          {'D', 6, 50, 50},
          {'d', 0, 12, 2},
          {'u', 0, 12, 2},
          {'U', 6, 52, 52}},
         {"down 1 1", "up 1 1", "down 20 25", "up 21 26"}},
        {"a key held and repeated is pressed once; its release is reported as its press was",
         {{'k', 7, Z, 0, kNone, 0, 0, KeyPress::Ctrl}, {'r', 7, Z}, {'k', 7, Z}, {'K', 7}, {'K', 7}},
         {"key down 90 mods 2", "key up 90 mods 2"}},
        {"two keys held are released in any order, each once",
         {{'k', 7, Z}, {'k', 8, A, 0, kNone, 0, 0, KeyPress::Shift}, {'K', 7}, {'K', 8}},
         {"key down 90 mods 0", "key down 65 mods 1", "key up 90 mods 0", "key up 65 mods 1"}},
        {"losing the focus releases the keys held, newest first, and ends the stroke where it was, then suspends",
         {{'k', 7, Z}, {'k', 8, A}, {'d', 0, 12, 2}, {'m', 0, 30, 30}, {'f'}, {'K', 7}, {'u', 0, 40, 40}, {'F'}},
         {"key down 90 mods 0", "key down 65 mods 0", "down 1 1", "move 10 15", "key up 65 mods 0", "key up 90 mods 0",
          "up 10 15", "suspend", "resume"}},
        {"hidden and without the focus is one suspension, resumed when neither holds",
         {{'v'}, {'f'}, {'V'}, {'F'}, {'F'}},
         {"suspend", "resume"}},
        {"a constant pressure (a touch screen's 1.0, a browser's 0.5) is no pressure",
         {{'D', 5, 12, 2, 1.0f},
          {'M', 5, 30, 30, 1.0f},
          {'U', 5, 30, 30, 1.0f},
          {'d', 0, 12, 2, 0.5f},
          {'m', 0, 30, 30, 0.5f},
          {'u', 0, 30, 30, 0.0f}},
         {"down 1 1", "move 10 15", "up 10 15", "down 1 1", "move 10 15", "up 10 15"}},
        {"a pressure that varies is carried from its first change on, up to 1, with the tilt within range",
         {{'d', 0, 12, 2, 0.25f, 10, -20},
          {'m', 0, 30, 30, 0.75f, 120, -200},
          {'m', 0, 32, 30, 7.0f},
          {'u', 0, 32, 30, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0}},
         {"down 1 1 tilt 10 -20", "move 10 15 p0.75 tilt 90 -90", "move 11 15 p1.00", "up 11 15 p0.00"}},
        {"a pen above the surface hovers and starts nothing; lifted into hover during a stroke it ends it",
         {{'h', 3, 30, 30}, {'d', 3, 12, 2}, {'h', 3, 30, 30}, {'m', 3, 40, 40}, {'u', 3, 40, 40}},
         {"hover 10 15", "down 1 1", "up 10 15", "hover 10 15"}},
        {"a pen hovers while the mouse draws; above the letterbox it is nothing",
         {{'d', 0, 12, 2}, {'h', 3, 52, 42}, {'h', 3, 4, 4}, {'u', 0, 12, 2}},
         {"down 1 1", "hover 21 21", "up 1 1"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(play(c.reports), ElementsAreArray(c.calls)) << c.name;
}

// The hand that holds a pen rests on the screen: its touches never draw
// while the pen is near, and the fingers of a child without a pen draw as
// they always have.
TEST(InputCoreTest, APalmBesideAPenDrawsNothing)
{
    const Case cases[] = {
        {"without a pen a finger draws",
         {{'D', 6, 50, 50}, {'M', 6, 70, 50}, {'U', 6, 70, 50}},
         {"down 20 25", "move 30 25", "up 30 25"}},
        {"a finger while a pen hovers is a palm",
         {{'h', 3, 30, 30}, {'D', 6, 50, 50}, {'M', 6, 70, 50}, {'U', 6, 70, 50}},
         {"hover 10 15"}},
        {"a finger while a pen draws is nothing, and the pen's stroke goes on",
         {{'p', 3, 30, 30}, {'D', 6, 50, 50}, {'q', 3, 40, 30}, {'U', 6, 50, 50}, {'x', 3, 40, 30}},
         {"down 10 15", "move 15 15", "up 15 15"}},
        {"a finger just after the pen lifted is still the palm",
         {{'p', 3, 30, 30}, {'x', 3, 30, 30}, {'w', 0, 900}, {'D', 6, 50, 50}, {'M', 6, 70, 50}, {'U', 6, 70, 50}},
         {"down 10 15", "up 10 15"}},
        {"a second after the pen was last seen fingers draw again",
         {{'h', 3, 30, 30}, {'w', 0, 1000}, {'D', 6, 50, 50}, {'U', 6, 50, 50}},
         {"hover 10 15", "down 20 25", "up 20 25"}},
        {"two fingers tapping beside a hovering pen are still a tap",
         {{'h', 3, 30, 30}, {'D', 6, 50, 50}, {'D', 7, 70, 50}, {'U', 6, 50, 50}, {'U', 7, 70, 50}},
         {"hover 10 15", "tap 2 at 25 25"}},
        {"a pen that hovers while a finger draws takes the finger's stroke back",
         {{'D', 6, 50, 50}, {'M', 6, 70, 50}, {'h', 3, 30, 30}, {'M', 6, 90, 50}, {'U', 6, 90, 50}},
         {"down 20 25", "move 30 25", "cancel", "up 30 25", "hover 10 15"}},
        {"a pen that comes down beside a resting palm draws, the palm's stroke taken back",
         {{'D', 6, 50, 50}, {'p', 3, 30, 30}, {'q', 3, 40, 30}, {'M', 6, 90, 50}, {'x', 3, 40, 30}, {'U', 6, 90, 50}},
         {"down 20 25", "cancel", "up 20 25", "down 10 15", "move 15 15", "up 15 15"}},
        {"the mouse is no pen: fingers after it draw",
         {{'d', 0, 30, 30}, {'u', 0, 30, 30}, {'D', 6, 50, 50}, {'U', 6, 50, 50}},
         {"down 10 15", "up 10 15", "down 20 25", "up 20 25"}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(play(c.reports), ElementsAreArray(c.calls)) << c.name;
}

TEST(InputCoreTest, PressureOfOneDeviceIsToldApartFromAnother)
{
    // A finger's constant says nothing of the pen's, which varies.
    RecordingGame game;
    InputCore core(game);
    StylusSample finger;
    finger.kind = StylusSample::Kind::Finger;
    finger.pressure = 1.0f;
    core.fingerDown(1, finger);
    core.fingerUp(1, finger);
    StylusSample pen;
    pen.kind = StylusSample::Kind::Pen;
    for (const float p : {0.2f, 0.4f}) {
        pen.pressure = p;
        core.pointerDown(2, pen);
        core.pointerUp(2, pen);
    }
    // Long enough after the pen for the finger to be no palm.
    finger.time = InputCore::kPalmMs;
    core.fingerDown(1, finger);
    core.fingerUp(1, finger);
    EXPECT_THAT(game.log, ElementsAreArray({"down 0 0", "up 0 0", "down 0 0", "up 0 0", "down 0 0 p0.40",
                                            "up 0 0 p0.40", "down 0 0", "up 0 0"}));
}

TEST(PressureReadingTest, NoReadingIsNoPressure)
{
    for (const float bad : {-0.5f, StylusSample::kNoPressure, std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(PressureReading::clean(bad), StylusSample::kNoPressure) << bad;
    PressureReading reading;
    EXPECT_EQ(reading.pressed(kNone), kNone);
    EXPECT_EQ(reading.pressed(0.3f), kNone);
    EXPECT_EQ(reading.pressed(kNone), kNone);
    EXPECT_FALSE(reading.varies());
    EXPECT_EQ(reading.pressed(0.6f), 0.6f);
    EXPECT_TRUE(reading.varies());
}

} // namespace
