// The scenario runner: which lines it refuses, what the commands expand to,
// and whole runs of the probe program (and once of the real one) with their
// exit statuses, logs and screenshots. Also the PNG writer, read back by an
// independent decoder.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/image_file.h"
#include "raster/png_encoder.h"
#include "testing/scenario_runner.h"
#include "testing/widget_locator.h"
#include "tests/support/temp_folder.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// Parsing.

TEST(ScenarioParseTest, MalformedLinesAreReportedWithTheirNumber)
{
    const std::vector<std::string> bad = {
        "wait",
        "wait -5",
        "wait 1.5",
        "wait ten",
        "wait 99999999999",
        "wait 10 20",
        "down 240 0",
        "down 0 320",
        "down -1 5",
        "move 1",
        "up 1 2 3",
        "tap x 2",
        "drag 0 0 10 10",
        "drag 0 0 10 10 0",
        "drag 0 0 10 400 3",
        "key",
        "key middle",
        "key 0x",
        "key 0xZZ",
        "key 28",
        "key 0x-1",
        "shot",
        "shot a.png b.png",
        "close now",
        "expect-exit",
        "expect-exit soon",
        "frobnicate 1 2",
        // Keys of the keyboard and their modifiers.
        "key ctrl+",
        "key +z",
        "key ctrl+ctrl+z",
        "key hyper+z",
        "key ctrl+0x28",
        "key f12",
        "key aa",
        "key ctrl z",
        "key shift+",
        "key ctrl-z",
        // Finger taps: 2 to 10 fingers inside the display.
        "fingers",
        "fingers 2 10",
        "fingers 1 10 10",
        "fingers 11 10 10",
        "fingers two 10 10",
        "fingers 2 240 0",
        "fingers 3 0 320",
        "fingers 2 1 2 3",
        // The device's words after a stylus place.
        "down 1 2 stylus",
        "down 1 2 pressure=",
        "down 1 2 pressure=1.5",
        "down 1 2 pressure=-0.1",
        "down 1 2 pressure=0.2:0.4",
        "move 1 2 tilt=30",
        "move 1 2 tilt=30,91",
        "up 1 2 tilt=a,b",
        "hover 1",
        "drag 0 0 10 10 3 pressure=0.2:",
        "drag 0 0 10 10 3 pressure=nan",
    };
    for (const std::string& line : bad) {
        ScenarioRunner runner;
        std::string error;
        EXPECT_FALSE(runner.parse("# first\nwait 10\n" + line + "\nwait 10\n", "s.txt", error)) << line;
        EXPECT_THAT(error, HasSubstr("s.txt:3: ")) << line;
    }
}

TEST(ScenarioParseTest, CommentsBlankLinesAndEveryCommandAreAccepted)
{
    ScenarioRunner runner;
    std::string error;
    const char* script = "# a whole-line comment\n"
                         "\n"
                         "   \t\n"
                         "wait 0   # trailing comment\n"
                         "down 0 0\nmove 239 319\nup 239 319\n"
                         "down 0 0 pen pressure=0.5 tilt=-90,90\nmove 3 3 finger pressure=1\nup 3 3 mouse\n"
                         "hover 5 5\nhover 5 5 tilt=60,0\ndrag 0 0 239 319 4 pen pressure=0:1 tilt=45,-10\n"
                         "tap 120 160\n"
                         "drag 0 0 239 319 1\n"
                         "key up\nkey down\nkey left\nkey right\nkey 0x28\nkey 0X1b\n"
                         "key ctrl+z\nkey ctrl+shift+z\nkey shift+ctrl+z\nkey ctrl+y\nkey alt+shift+ctrl+f11\n"
                         "key escape\nkey return\nkey backspace\nkey tab\nkey space\nkey a\nkey z\nkey 0\n"
                         "key 9\nkey f11\nkey shift+down\nkey Ctrl+Z\n"
                         "fingers 2 0 0\nfingers 10 239 319\n"
                         "shot out.png\n"
                         "close\n"
                         "expect-exit 86400000\n";
    EXPECT_TRUE(runner.parse(script, "s.txt", error)) << error;
}

TEST(ScenarioParseTest, TapDragAndKeyExpandToTimedInputs)
{
    using Op = ScenarioRunner::Op;
    ScenarioRunner runner;
    std::string error;
    ASSERT_TRUE(runner.parse("tap 5 6\ndrag 0 0 30 -0 3\nkey left\n", "s.txt", error)) << error;
    std::vector<std::string> steps;
    for (const auto& a : runner.actions()) {
        std::ostringstream out;
        out << a.line << ":";
        if (a.op == Op::Run)
            out << "run " << a.ms;
        else if (a.op == Op::Input)
            out << "input " << static_cast<int>(a.kind) << " " << a.a << " " << a.b;
        steps.push_back(out.str());
    }
    // Kinds: 0 down, 1 move, 2 up, 3 button down, 4 button up.
    EXPECT_THAT(steps, ElementsAre("1:input 0 5 6", "1:run 30", "1:input 2 5 6", "1:run 60", "2:input 0 0 0",
                                   "2:run 16", "2:input 1 10 0", "2:run 16", "2:input 1 20 0", "2:run 16",
                                   "2:input 1 30 0", "2:input 2 30 0", "3:input 3 37 0", "3:run 30", "3:input 4 37 0"));
}

TEST(ScenarioParseTest, StylusLinesCarryTheDevicesSample)
{
    ScenarioRunner runner;
    std::string error;
    ASSERT_TRUE(runner.parse("down 5 6 pen pressure=0.25 tilt=60,-10\nhover 7 8\nmove 9 9\n"
                             "drag 0 0 40 0 4 pressure=0.2:0.6 finger\n",
                             "s.txt", error))
        << error;
    std::vector<std::string> steps;
    for (const auto& a : runner.actions()) {
        if (a.op != ScenarioRunner::Op::Input)
            continue;
        std::ostringstream out;
        out << static_cast<int>(a.kind) << " " << a.a << " " << a.b;
        if (a.sampled)
            out << " kind " << static_cast<int>(a.sample.kind) << " p " << a.sample.pressure << " tilt "
                << a.sample.tiltX << "," << a.sample.tiltY;
        steps.push_back(out.str());
    }
    // Kinds: 0 down, 1 move, 2 up, 13 hover; devices 0 mouse, 1 finger, 2 pen.
    EXPECT_THAT(steps, ElementsAre("0 5 6 kind 2 p 0.25 tilt 60,-10", "13 7 8 kind 2 p -1 tilt 0,0", "1 9 9",
                                   "0 0 0 kind 1 p 0.2 tilt 0,0", "1 10 0 kind 1 p 0.3 tilt 0,0",
                                   "1 20 0 kind 1 p 0.4 tilt 0,0", "1 30 0 kind 1 p 0.5 tilt 0,0",
                                   "1 40 0 kind 1 p 0.6 tilt 0,0", "2 40 0 kind 1 p 0.6 tilt 0,0"));
}

// A locator that knows two names; "gone" is never on the screen.
class TwoWidgets : public WidgetLocator {
public:
    std::vector<std::string> names() const override { return {"save", "gone"}; }
    std::optional<Point> centre(std::string_view name) const override
    {
        return name == "save" ? std::optional<Point>(Point{199, 306}) : std::nullopt;
    }
};

TEST(ScenarioParseTest, TapWidgetTakesOnlyTheNamesOfTheProgramsLocator)
{
    ScenarioRunner runner;
    std::string error;
    EXPECT_FALSE(runner.parse("wait 10\ntap-widget save\n", "s.txt", error));
    EXPECT_EQ(error, "s.txt:2: no widget is named 'save'");

    const TwoWidgets locator;
    runner.setLocator(&locator);
    for (const char* bad : {"tap-widget", "tap-widget save gone", "tap-widget Save", "tap-widget ok"})
        EXPECT_FALSE(runner.parse(bad, "s.txt", error)) << bad;
    ASSERT_TRUE(runner.parse("tap-widget save\n", "s.txt", error)) << error;
    using Op = ScenarioRunner::Op;
    std::vector<Op> ops;
    for (const ScenarioRunner::Action& a : runner.actions())
        ops.push_back(a.op);
    // As tap X Y: down, 30 ms, up, 60 ms; the point is found when it runs.
    EXPECT_THAT(ops, ElementsAre(Op::TapWidget, Op::Run, Op::Input, Op::Run));
    EXPECT_EQ(runner.actions()[1].ms, 30);
    EXPECT_EQ(runner.actions()[2].kind, HeadlessInput::StylusUp);
    EXPECT_EQ(runner.actions()[3].ms, 60);
}

TEST(ScenarioParseTest, KeyNamesBecomeKeyPressesAndFingersATap)
{
    using Op = ScenarioRunner::Op;
    struct Case {
        const char* line;
        HeadlessInput kind;
        int32_t code;
        uint32_t modifiers;
        char32_t text;
    };
    constexpr uint32_t shift = KeyPress::Shift, ctrl = KeyPress::Ctrl, alt = KeyPress::Alt;
    const Case cases[] = {
        {"key ctrl+z", HeadlessInput::KeyDown, 'Z', ctrl, 0},
        {"key ctrl+shift+z", HeadlessInput::KeyDown, 'Z', ctrl | shift, 0},
        {"key shift+ctrl+z", HeadlessInput::KeyDown, 'Z', ctrl | shift, 0},
        {"key ctrl+y", HeadlessInput::KeyDown, 'Y', ctrl, 0},
        {"key Ctrl+Z", HeadlessInput::KeyDown, 'Z', ctrl, 0},
        {"key alt+f11", HeadlessInput::KeyDown, KeyPress::F11, alt, 0},
        {"key escape", HeadlessInput::KeyDown, KeyPress::Escape, 0, 0},
        {"key return", HeadlessInput::KeyDown, KeyPress::Return, 0, 0},
        {"key backspace", HeadlessInput::KeyDown, KeyPress::Backspace, 0, 0},
        {"key tab", HeadlessInput::KeyDown, KeyPress::Tab, 0, 0},
        {"key space", HeadlessInput::KeyDown, KeyPress::Space, 0, U' '},
        {"key f11", HeadlessInput::KeyDown, KeyPress::F11, 0, 0},
        {"key a", HeadlessInput::KeyDown, 'A', 0, U'a'},
        {"key shift+q", HeadlessInput::KeyDown, 'Q', shift, U'Q'},
        {"key 0", HeadlessInput::KeyDown, '0', 0, U'0'},
        {"key 9", HeadlessInput::KeyDown, '9', 0, U'9'},
        {"key shift+down", HeadlessInput::KeyDown, KeyPress::Down, shift, 0},
        // The arrows alone and codes stay the hardware buttons.
        {"key down", HeadlessInput::ButtonDown, KeyPress::Down, 0, 0},
        {"key 0x1b", HeadlessInput::ButtonDown, KeyPress::Escape, 0, 0},
    };
    for (const Case& c : cases) {
        ScenarioRunner runner;
        std::string error;
        ASSERT_TRUE(runner.parse(c.line, "s.txt", error)) << error;
        const auto& a = runner.actions();
        ASSERT_EQ(a.size(), 3u) << c.line;
        const bool button = c.kind == HeadlessInput::ButtonDown;
        EXPECT_EQ(a[0].kind, c.kind) << c.line;
        EXPECT_EQ(a[1].op, Op::Run) << c.line;
        EXPECT_EQ(a[1].ms, 30) << c.line;
        EXPECT_EQ(a[2].kind, button ? HeadlessInput::ButtonUp : HeadlessInput::KeyUp) << c.line;
        for (const size_t i : {0u, 2u}) {
            const ScenarioRunner::Action& action = a[i];
            EXPECT_EQ(action.op, Op::Input) << c.line;
            EXPECT_EQ(button ? action.a : action.key.code, c.code) << c.line;
            if (!button) {
                EXPECT_EQ(action.key.modifiers, c.modifiers) << c.line;
                EXPECT_EQ(static_cast<uint32_t>(action.key.text), static_cast<uint32_t>(c.text)) << c.line;
            }
        }
    }

    ScenarioRunner runner;
    std::string error;
    ASSERT_TRUE(runner.parse("fingers 3 120 160\n", "s.txt", error)) << error;
    const auto& a = runner.actions();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].op, Op::Input);
    EXPECT_EQ(a[0].kind, HeadlessInput::FingerTap);
    EXPECT_EQ(a[0].fingers, 3);
    EXPECT_EQ(a[0].a, 120);
    EXPECT_EQ(a[0].b, 160);
    EXPECT_EQ(a[1].op, Op::Run);
    EXPECT_EQ(a[1].ms, 60);
}

// Whole runs.

struct ScenarioRun {
    int status = -1;
    std::string stderrText;
    std::vector<std::string> log; // without the ticks
    std::vector<int> ticks;
    fs::path dir;
};

// Runs program on script in a fresh folder with its own HOME and XDG folders.
ScenarioRun runScript(const char* program, const std::string& script)
{
    ScenarioRun run;
    run.dir = MakeTempFolder("qc-scenario");
    for (const char* sub : {"home", "config", "data", "state", "cache"})
        fs::create_directories(run.dir / sub);
    std::ofstream(run.dir / "script.txt") << script;
    const std::string d = run.dir.string();
    const std::string command = "cd '" + d + "' && HOME='" + d + "/home' XDG_CONFIG_HOME='" + d +
                                "/config' XDG_DATA_HOME='" + d + "/data' XDG_STATE_HOME='" + d +
                                "/state' XDG_CACHE_HOME='" + d + "/cache' QC_REPAINT_CHECK=1 QC_PROBE_LOG='" + d +
                                "/log' '" + program + "' script.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.stderrText = ReadBytes(run.dir / "stderr.txt");
    std::istringstream lines(ReadBytes(run.dir / "log"));
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.rfind(' ');
        run.log.push_back(line.substr(0, space));
        run.ticks.push_back(std::atoi(line.c_str() + space + 1));
    }
    return run;
}

class ScenarioRunTest : public ::testing::Test {
protected:
    void TearDown() override { RemoveFolder(run.dir); }
    ScenarioRun run;
};

// A screenshot read back through libpng: its size and RGB rows.
struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> at(uint32_t x, uint32_t y) const
    {
        const size_t i = 3 * (static_cast<size_t>(y) * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture readOwnPng(const fs::path& path)
{
    Picture p;
    const std::string bytes = ReadBytes(path);
    DecodedPng decoded;
    if (!DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), decoded))
        return p;
    p.width = static_cast<uint32_t>(decoded.width);
    p.height = static_cast<uint32_t>(decoded.height);
    for (size_t i = 0; i + 3 < decoded.rgba.size(); i += 4)
        p.rgb.insert(p.rgb.end(), decoded.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                     decoded.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    return p;
}

TEST_F(ScenarioRunTest, InputArrivesInOrderOnTheVirtualClockAndTheEndIsAKill)
{
    run = runScript(QC_PROBE_PROGRAM, "# input of every kind\n"
                                      "wait 100\n"
                                      "tap 100 200\n"
                                      "drag 0 0 30 60 3\n"
                                      "key down\n"
                                      "shot shot.png\n");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    // The key's button is queued with the stylus events and handled after
    // the drag's last move and up, which came before it. The key's up, the
    // last line's last input, reaches the queue, and the run ends before the
    // frame that would hand it on.
    EXPECT_THAT(run.log, ElementsAre("load", "down 100 200", "up 100 200", "down 0 0", "move 10 20", "move 20 40",
                                     "move 30 60", "up 30 60", "button down 40"));
    ASSERT_EQ(run.ticks.size(), 9u);
    EXPECT_EQ(run.ticks[2] - run.ticks[1], 32); // 30 ms run in whole frames of 16
    EXPECT_EQ(run.ticks[3] - run.ticks[2], 64);
    EXPECT_EQ(run.ticks[5] - run.ticks[4], 16);
    EXPECT_EQ(run.ticks[7], run.ticks[6]); // the up follows the last move at once
    EXPECT_EQ(run.ticks[8], run.ticks[7]);

    const Picture shot = readOwnPng(run.dir / "shot.png");
    ASSERT_EQ(shot.width, 240u);
    ASSERT_EQ(shot.height, 320u);
    EXPECT_THAT(shot.at(100, 200), ElementsAre(0, 0, 0));
    EXPECT_THAT(shot.at(20, 40), ElementsAre(0, 0, 248));
    EXPECT_THAT(shot.at(5, 5), ElementsAre(248, 252, 248));
}

TEST_F(ScenarioRunTest, KeysWithModifiersAndFingerTapsReachTheScreen)
{
    run = runScript(QC_PROBE_PROGRAM, "wait 50\n"
                                      "key ctrl+shift+z\n"
                                      "key shift+a\n"
                                      "key down\n"
                                      "fingers 3 120 160\n"
                                      "tap 10 20\n");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    EXPECT_THAT(run.log, ElementsAre("load", "key down 90 mods 3 text 0", "key up 90 mods 3 text 0",
                                     "key down 65 mods 1 text 65", "key up 65 mods 1 text 65", "button down 40",
                                     "button up 40", "fingers 3 120 160", "down 10 20", "up 10 20"));
    ASSERT_EQ(run.ticks.size(), 10u);
    EXPECT_EQ(run.ticks[2] - run.ticks[1], 32); // a key is held for 30 ms, in whole frames
    EXPECT_EQ(run.ticks[8] - run.ticks[7], 64); // 60 ms after the finger tap, the next line
}

TEST_F(ScenarioRunTest, CloseRequestEndsTheProgramNormallyWithinExpectExit)
{
    run = runScript(QC_PROBE_PROGRAM, "wait 50\nclose\nexpect-exit 1000\n");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    // Ended by itself: deactivated, unloaded, and the exit handlers ran.
    EXPECT_THAT(run.log, ElementsAre("load", "close", "deactivate", "unload", "atexit"));
}

TEST_F(ScenarioRunTest, ProgramEndingBeforeTheScriptGivesTwoNamingTheLine)
{
    // The right button finishes the probe at once; the program ends while
    // the key's own 30 ms still run.
    run = runScript(QC_PROBE_PROGRAM, "wait 20\nkey right\nwait 1000\nshot never.png\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.stderrText, HasSubstr("script.txt:2: the program ended before this line"));
    EXPECT_FALSE(fs::exists(run.dir / "never.png"));
}

TEST_F(ScenarioRunTest, ExpectExitThatTimesOutGivesOne)
{
    run = runScript(QC_PROBE_PROGRAM, "wait 50\nexpect-exit 200\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.stderrText, HasSubstr("script.txt:2: the program did not end within 200 ms"));
    EXPECT_THAT(run.log, ElementsAre("load"));
}

TEST_F(ScenarioRunTest, MalformedLineStopsBeforeTheProgramStarts)
{
    run = runScript(QC_PROBE_PROGRAM, "wait 10\ntap 10\nwait 10\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.stderrText, HasSubstr("script.txt:2:"));
    EXPECT_TRUE(run.log.empty());
}

TEST_F(ScenarioRunTest, UnwritableShotFailsNamingTheLine)
{
    run = runScript(QC_PROBE_PROGRAM, "wait 10\nshot missing/folder/shot.png\nwait 10\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.stderrText, HasSubstr("script.txt:2: cannot write"));
}

TEST_F(ScenarioRunTest, RealProgramRunsAndShowsA240By320Picture)
{
    run = runScript(QC_HEADLESS_PROGRAM, "wait 2000\nshot start.png\n");
    EXPECT_EQ(run.status, 0) << run.stderrText;
    const Picture shot = readOwnPng(run.dir / "start.png");
    EXPECT_EQ(shot.width, 240u);
    EXPECT_EQ(shot.height, 320u);
}

// A tap by name does what the tap at the widget's pixels does, and a named
// widget that is not shown ends the run naming the line.
TEST_F(ScenarioRunTest, TapWidgetOfTheRealProgramTapsWhereTheWidgetStands)
{
    run = runScript(QC_HEADLESS_PROGRAM, "wait 1700\ntap-widget save\nwait 400\nshot named.png\n");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const Picture named = readOwnPng(run.dir / "named.png");
    RemoveFolder(run.dir);
    run = runScript(QC_HEADLESS_PROGRAM, "wait 1700\ntap 199 306\nwait 400\nshot literal.png\n");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    const Picture literal = readOwnPng(run.dir / "literal.png");
    ASSERT_EQ(named.rgb.size(), 240u * 320u * 3u);
    EXPECT_TRUE(named.rgb == literal.rgb);
    RemoveFolder(run.dir);

    run = runScript(QC_HEADLESS_PROGRAM, "wait 1700\ntap-widget ok\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.stderrText, HasSubstr(":2: the widget 'ok' is not on the screen"));
}

// The PNG writer, checked by ImageMagick's decoder.

TEST(PngWriterTest, IndependentDecoderReadsBackEveryPixel)
{
    const fs::path dir = MakeTempFolder("qc-png");
    ASSERT_FALSE(dir.empty());
    // Noise (barely compressible) and a flat page (compressed to a sliver).
    for (auto [w, h, noise] : {std::tuple{3, 2, true}, {240, 320, true}, {240, 320, false}}) {
        Surface surface(w, h);
        for (int32_t i = 0; i < w * h; ++i)
            surface.pixels[static_cast<size_t>(i)] = noise ? static_cast<Pixel565>(i * 2654435761u >> 16)
                                                           : Pixel565{0xFFDF};
        const fs::path png = dir / "p.png", raw = dir / "p.rgb";
        ASSERT_TRUE(WritePng(png.string(), surface));
        const std::string command = "convert '" + png.string() + "' -depth 8 'rgb:" + raw.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "ImageMagick could not read the file";
        const std::string decoded = ReadBytes(raw);
        ASSERT_EQ(decoded.size(), static_cast<size_t>(3 * w * h));
        for (int32_t i = 0; i < w * h; ++i) {
            const RgbColor c = FromRgb565(surface.pixels[static_cast<size_t>(i)]);
            ASSERT_EQ(static_cast<uint8_t>(decoded[3 * i]), c & 0xFF) << "pixel " << i;
            ASSERT_EQ(static_cast<uint8_t>(decoded[3 * i + 1]), c >> 8 & 0xFF) << "pixel " << i;
            ASSERT_EQ(static_cast<uint8_t>(decoded[3 * i + 2]), c >> 16 & 0xFF) << "pixel " << i;
        }
        if (!noise) {
            EXPECT_LT(fs::file_size(png), 2000u) << "a flat page is stored uncompressed";
        }
    }
    // A folder that does not exist: false, and nothing left behind.
    Surface small(1, 1);
    EXPECT_FALSE(WritePng((dir / "no" / "p.png").string(), small));
    RemoveFolder(dir);
}

} // namespace
