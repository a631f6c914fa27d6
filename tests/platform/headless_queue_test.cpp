// The headless queue is read as a window's events are: its stylus and keys
// pass the input core's pairing, and only what is injected reaches the game
// as it was written.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/game.h"
#include "platform/headless.h"

using ::testing::ElementsAreArray;

namespace {

class RecordingGame : public Game {
public:
    void OnStylusDown(const StylusSample& s) override { log.push_back(at("down", s)); }
    void OnStylusMove(const StylusSample& s) override { log.push_back(at("move", s)); }
    void OnStylusUp(const StylusSample& s) override { log.push_back(at("up", s)); }
    void OnKeyDown(const KeyPress& key) override { log.push_back(keyText("key down", key)); }
    void OnKeyUp(const KeyPress& key) override { log.push_back(keyText("key up", key)); }
    void OnSuspend() override { log.emplace_back("suspend"); }
    void OnResume() override { log.emplace_back("resume"); }

    std::vector<std::string> log;

private:
    static std::string at(const char* what, const StylusSample& s)
    {
        return std::string(what) + " " + std::to_string(s.x) + " " + std::to_string(s.y);
    }
    static std::string keyText(const char* what, const KeyPress& key)
    {
        return std::string(what) + " " + std::to_string(key.code) + " mods " + std::to_string(key.modifiers);
    }
};

// One input of the queue: its kind and the place, or a button's code in a.
struct Queued {
    HeadlessInput kind;
    int32_t a = 0;
    int32_t b = 0;
};

struct Case {
    const char* name;
    std::vector<Queued> inputs;
    // What the game receives of them queued, and injected.
    std::vector<std::string> paired;
    std::vector<std::string> injected;
};

std::vector<std::string> play(const std::vector<Queued>& inputs, bool inject)
{
    HeadlessReset();
    RecordingGame game;
    EXPECT_TRUE(HeadlessStart(game));
    int32_t tick = HeadlessTime() + 1;
    for (const Queued& q : inputs) {
        if (inject)
            HeadlessInject(q.kind, q.a, q.b, tick);
        else
            HeadlessQueue(q.kind, q.a, q.b, tick);
        tick += 20;
    }
    HeadlessRunUntil(game, tick + 20);
    HeadlessStop(game);
    return game.log;
}

using In = HeadlessInput;
constexpr int32_t kRight = KeyPress::Right;

TEST(HeadlessQueueTest, TheQueuePassesTheInputCoresPairingAndInjectedInputDoesNot)
{
    const Case cases[] = {
        {"an up and a move without a down", {{In::StylusUp, 5, 5}, {In::StylusMove, 6, 6}}, {}, {"up 5 5", "move 6 6"}},
        {"a second down during a stroke",
         {{In::StylusDown, 5, 5}, {In::StylusDown, 50, 60}, {In::StylusMove, 7, 7}, {In::StylusUp, 8, 8}},
         {"down 5 5", "move 7 7", "up 8 8"},
         {"down 5 5", "down 50 60", "move 7 7", "up 8 8"}},
        {"a hardware button pressed again while held, and released twice",
         {{In::ButtonDown, kRight}, {In::ButtonDown, kRight}, {In::ButtonUp, kRight}, {In::ButtonUp, kRight}},
         {"key down 39 mods 0", "key up 39 mods 0"},
         {"key down 39 mods 0", "key down 39 mods 0", "key up 39 mods 0", "key up 39 mods 0"}},
        {"a suspension releases the stroke and the button held first; a second one waits for the resume",
         {{In::ButtonDown, kRight},
          {In::StylusDown, 5, 5},
          {In::Suspend},
          {In::Suspend},
          {In::StylusUp, 5, 5},
          {In::Resume},
          {In::Suspend}},
         {"key down 39 mods 0", "down 5 5", "key up 39 mods 0", "up 5 5", "suspend", "resume", "suspend"},
         {"key down 39 mods 0", "down 5 5", "suspend", "suspend", "up 5 5", "resume", "suspend"}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(play(c.inputs, false), ElementsAreArray(c.paired)) << c.name << " (queued)";
        EXPECT_THAT(play(c.inputs, true), ElementsAreArray(c.injected)) << c.name << " (injected)";
    }
}

TEST(HeadlessQueueTest, AKeyOfTheKeyboardIsReleasedAsItWasPressed)
{
    HeadlessReset();
    RecordingGame game;
    ASSERT_TRUE(HeadlessStart(game));
    const int32_t t = HeadlessTime() + 1;
    HeadlessQueueKeyDown(KeyPress{'Z', KeyPress::Ctrl, 0}, t);
    HeadlessQueueKeyDown(KeyPress{'Z', KeyPress::Ctrl, 0}, t + 10);
    HeadlessQueueKeyUp(KeyPress{'Z', KeyPress::NoModifier, 0}, t + 20);
    HeadlessQueueKeyUp(KeyPress{'Z', KeyPress::NoModifier, 0}, t + 30);
    HeadlessRunFor(game, 100);
    HeadlessStop(game);
    EXPECT_THAT(game.log, ElementsAreArray({"key down 90 mods 2", "key up 90 mods 2"}));
}

} // namespace
