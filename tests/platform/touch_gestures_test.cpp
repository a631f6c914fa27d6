// Touch fingers into stylus strokes and finger taps: tables of finger
// sequences and the calls the game receives for each.

#include "platform/touch_gestures.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/game.h"

using ::testing::ElementsAreArray;

namespace {

class RecordingGame : public Game {
public:
    void OnStylusDown(const StylusSample& s) override { log.push_back(at("down", s.x, s.y)); }
    void OnStylusMove(const StylusSample& s) override { log.push_back(at("move", s.x, s.y)); }
    void OnStylusUp(const StylusSample& s) override { log.push_back(at("up", s.x, s.y)); }
    void OnStylusCancel() override { log.emplace_back("cancel"); }
    void OnFingerTap(int32_t fingers, int32_t x, int32_t y) override
    {
        log.push_back("tap " + std::to_string(fingers) + " " + std::to_string(x) + " " + std::to_string(y));
    }

    std::vector<std::string> log;

private:
    static std::string at(const char* what, int32_t x, int32_t y)
    {
        return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

// One finger event: 'd' down, 'm' move, 'u' up, of finger id at (x, y) at
// tick t (milliseconds after the first event).
struct Step {
    char what;
    int64_t id;
    int32_t x, y, t;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
};

std::vector<std::string> play(const std::vector<Step>& steps, int32_t start)
{
    RecordingGame game;
    TouchGestures touches(game);
    for (const Step& s : steps) {
        const auto tick = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(s.t));
        if (s.what == 'd')
            touches.fingerDown(s.id, s.x, s.y, tick);
        else if (s.what == 'm')
            touches.fingerMove(s.id, s.x, s.y, tick);
        else
            touches.fingerUp(s.id, s.x, s.y, tick);
    }
    EXPECT_FALSE(touches.active());
    return game.log;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        {"one finger is the stylus",
         {{'d', 7, 10, 10, 0}, {'m', 7, 12, 14, 16}, {'m', 7, 50, 60, 900}, {'u', 7, 51, 61, 950}},
         {"down 10 10", "move 12 14", "move 50 60", "up 51 61"}},
        {"two fingers together tap at their centre",
         {{'d', 1, 100, 100, 0}, {'d', 2, 140, 120, 50}, {'u', 1, 100, 100, 120}, {'u', 2, 140, 120, 130}},
         {"down 100 100", "cancel", "up 100 100", "tap 2 120 110"}},
        {"the tap is reported only when the last finger lifts, whichever it is",
         {{'d', 1, 100, 100, 0}, {'d', 2, 140, 120, 50}, {'u', 2, 140, 120, 100}, {'u', 1, 100, 100, 130}},
         {"down 100 100", "cancel", "up 100 100", "tap 2 120 110"}},
        {"three fingers tap with three",
         {{'d', 1, 30, 30, 0},
          {'d', 2, 60, 30, 40},
          {'d', 3, 45, 60, 80},
          {'u', 3, 45, 60, 200},
          {'u', 1, 30, 30, 210},
          {'u', 2, 60, 30, 220}},
         {"down 30 30", "cancel", "up 30 30", "tap 3 45 40"}},
        {"the tap counts the most fingers down at once",
         {{'d', 1, 10, 10, 0},
          {'d', 2, 20, 10, 20},
          {'d', 3, 30, 10, 40},
          {'d', 4, 40, 10, 60},
          {'u', 4, 40, 10, 100},
          {'u', 3, 30, 10, 110},
          {'u', 2, 20, 10, 120},
          {'u', 1, 10, 10, 130}},
         {"down 10 10", "cancel", "up 10 10", "tap 4 25 10"}},
        {"the stroke ends where the first finger had got to",
         {{'d', 1, 10, 10, 0},
          {'m', 1, 15, 12, 16},
          {'d', 2, 30, 10, 32},
          {'m', 1, 16, 12, 48},
          {'m', 2, 31, 10, 48},
          {'u', 1, 16, 12, 80},
          {'u', 2, 31, 10, 90}},
         {"down 10 10", "move 15 12", "cancel", "up 15 12", "tap 2 20 10"}},
        {"a second finger 299 ms into the stroke still makes a gesture",
         {{'d', 1, 10, 10, 0}, {'d', 2, 30, 10, 299}, {'u', 1, 10, 10, 400}, {'u', 2, 30, 10, 410}},
         {"down 10 10", "cancel", "up 10 10", "tap 2 20 10"}},
        {"a second finger on a stroke of 300 ms is ignored",
         {{'d', 1, 10, 10, 0},
          {'d', 2, 30, 10, 300},
          {'m', 2, 90, 90, 316},
          {'m', 1, 11, 11, 332},
          {'u', 2, 90, 90, 348},
          {'m', 1, 12, 12, 364},
          {'u', 1, 12, 12, 380}},
         {"down 10 10", "move 11 11", "move 12 12", "up 12 12"}},
        {"fingers left down after the stroke draw nothing, nor do fingers joining them",
         {{'d', 1, 10, 10, 0},
          {'d', 2, 30, 10, 500},
          {'u', 1, 10, 10, 600},
          {'m', 2, 40, 10, 616},
          {'d', 3, 50, 50, 620},
          {'u', 3, 50, 50, 650},
          {'u', 2, 40, 10, 700},
          {'d', 4, 5, 5, 800},
          {'u', 4, 5, 5, 850}},
         {"down 10 10", "up 10 10", "down 5 5", "up 5 5"}},
        {"a finger moved 20 pixels still taps",
         {{'d', 1, 100, 100, 0},
          {'d', 2, 120, 100, 30},
          {'m', 2, 132, 116, 60},
          {'u', 2, 132, 116, 90},
          {'u', 1, 100, 100, 100}},
         {"down 100 100", "cancel", "up 100 100", "tap 2 110 100"}},
        {"a finger moved farther than 20 pixels is no tap",
         {{'d', 1, 100, 100, 0},
          {'d', 2, 120, 100, 30},
          {'m', 2, 133, 116, 60},
          {'m', 2, 120, 100, 80},
          {'u', 2, 120, 100, 90},
          {'u', 1, 100, 100, 100}},
         {"down 100 100", "cancel", "up 100 100"}},
        {"a finger that lifts far from where it landed is no tap",
         {{'d', 1, 100, 100, 0}, {'d', 2, 120, 100, 30}, {'u', 2, 150, 100, 90}, {'u', 1, 100, 100, 100}},
         {"down 100 100", "cancel", "up 100 100"}},
        {"a first finger that had drawn far before the second landed is no tap",
         {{'d', 1, 100, 100, 0},
          {'m', 1, 130, 100, 100},
          {'d', 2, 160, 100, 200},
          {'u', 1, 130, 100, 250},
          {'u', 2, 160, 100, 260}},
         {"down 100 100", "move 130 100", "cancel", "up 130 100"}},
        {"a gesture of 600 ms still taps",
         {{'d', 1, 10, 10, 0}, {'d', 2, 30, 10, 100}, {'u', 1, 10, 10, 500}, {'u', 2, 30, 10, 600}},
         {"down 10 10", "cancel", "up 10 10", "tap 2 20 10"}},
        {"a gesture longer than 600 ms is no tap",
         {{'d', 1, 10, 10, 0}, {'d', 2, 30, 10, 100}, {'u', 1, 10, 10, 500}, {'u', 2, 30, 10, 601}},
         {"down 10 10", "cancel", "up 10 10"}},
        {"after a gesture one finger draws again",
         {{'d', 1, 10, 10, 0},
          {'d', 2, 30, 10, 50},
          {'u', 1, 10, 10, 100},
          {'u', 2, 30, 10, 110},
          {'d', 3, 70, 70, 200},
          {'m', 3, 71, 72, 216},
          {'u', 3, 71, 72, 232}},
         {"down 10 10", "cancel", "up 10 10", "tap 2 20 10", "down 70 70", "move 71 72", "up 71 72"}},
        {"fingers it never saw go down, and a finger landing twice, change nothing",
         {{'m', 9, 1, 1, 0},
          {'u', 9, 1, 1, 5},
          {'d', 1, 10, 10, 10},
          {'d', 1, 99, 99, 20},
          {'m', 8, 2, 2, 30},
          {'u', 8, 2, 2, 40},
          {'u', 1, 10, 10, 50}},
         {"down 10 10", "up 10 10"}},
    };
    return table;
}

TEST(TouchGesturesTest, FingerSequencesGiveStrokesAndTaps)
{
    for (const Case& c : cases())
        EXPECT_THAT(play(c.steps, 100000), ElementsAreArray(c.calls)) << c.name;
}

// The tick count wraps from the largest value to the smallest; the windows
// of 300 and 600 ms are measured across it.
TEST(TouchGesturesTest, TimesAreMeasuredAcrossTheTickCountWrapping)
{
    const int32_t justBeforeWrap = std::numeric_limits<int32_t>::max() - 40;
    for (const Case& c : cases())
        EXPECT_THAT(play(c.steps, justBeforeWrap), ElementsAreArray(c.calls)) << c.name;
}

} // namespace
