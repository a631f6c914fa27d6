// What the program is heard saying, from the scenario runner's recording
// (`sound FILE.wav`, rendered on the virtual clock): silence while nothing
// moves, a stroke's rub that follows its speed, the paper and the tool, each
// short sound where it belongs and nowhere else, no clipping, the same
// samples for the same script, and silence when muted, by --mute or by the
// settings' sound=0, which the exit confirmation's button switches and the
// next run keeps.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/sound_measures.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 48000;
constexpr size_t kHeaderBytes = 44;

// The start-up picture's time, after which the main screen takes input.
const std::string kStart = "wait 1700\n";

// The samples of a mono 16-bit WAV file as the runner writes it, -1 .. 1.
std::vector<float> ReadWave(const fs::path& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<float> samples;
    if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return samples;
    for (size_t at = kHeaderBytes; at + 1 < bytes.size(); at += 2) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        samples.push_back(static_cast<float>(v) / 32768.0f);
    }
    return samples;
}

// The stretches of sound, each from its first to its last sample that is
// not silence, apart where at least 20 ms of silence lie between.
struct Stretch {
    size_t from = 0;
    size_t to = 0;
    int32_t ms() const { return static_cast<int32_t>((to - from) * 1000 / kRate); }
};

std::vector<Stretch> Stretches(const std::vector<float>& s)
{
    constexpr size_t kGap = kRate / 50;
    std::vector<Stretch> found;
    size_t lastSound = 0;
    bool in = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0.0f)
            continue;
        if (!in || i - lastSound > kGap) {
            found.push_back({i, i + 1});
            in = true;
        }
        found.back().to = i + 1;
        lastSound = i;
    }
    return found;
}

class HeardRuns : public TempFolderTest {
protected:
    HeardRuns() : TempFolderTest("qc-heard") { }

    // The samples heard by the end of the script, in a fresh home each time
    // unless one is given.
    std::vector<float> Heard(const std::string& script, bool mute = false, fs::path home = {})
    {
        if (home.empty())
            home = NewHome();
        const fs::path wave = home / "heard.wav";
        const fs::path file = home / "script.txt";
        std::ofstream(file) << script << "sound " << wave.string() << "\n";
        std::vector<std::string> args{QC_HEADLESS_PROGRAM};
        if (mute)
            args.emplace_back("--mute");
        args.push_back(file.string());
        const std::vector<std::string> environment = ChildEnvironment(
            {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string()});
        EXPECT_EQ(WaitForExit(SpawnProgram(args, environment)), 0) << script;
        return ReadWave(wave);
    }

    fs::path NewHome()
    {
        fs::path home = folder / ("run" + std::to_string(runs_++));
        fs::create_directories(home);
        return home;
    }

    // The settings file of a home that Heard runs in.
    static fs::path SettingsFile(const fs::path& home) { return home / "config" / "Orvanta" / "Quillcase.conf"; }

    // The value of sound= in the home's settings file; "" without one.
    static std::string StoredSound(const fs::path& home)
    {
        std::ifstream in(SettingsFile(home));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("sound=", 0) == 0)
                return line.substr(6);
        return "";
    }

    // The last stretch of a stroke's script (the taps before it are
    // stretches of their own): its RMS, roughness and brightness.
    struct Rub {
        float rms = 0;
        float roughness = 0;
        float crossings = 0;
    };
    Rub RubOf(const std::string& script)
    {
        const std::vector<float> s = Heard(kStart + script);
        const std::vector<Stretch> stretches = Stretches(s);
        EXPECT_FALSE(stretches.empty()) << script;
        if (stretches.empty())
            return {};
        // The stroke's steady part: after its first 50 ms and before its
        // release, which the stretch's second half holds.
        const Stretch& rub = stretches.back();
        const size_t from = rub.from + kRate / 20;
        const size_t to = std::max(from + 1, rub.from + (rub.to - rub.from) / 2);
        EXPECT_LT(SoundPeak(s), 0.9f) << script;
        return {SoundRms(s, from, to), SoundRoughness(s, from, to, kRate), SoundCrossingRate(s, from, to, kRate)};
    }

private:
    int32_t runs_ = 0;
};

TEST_F(HeardRuns, NothingIsHeardAtTheStartOrWhileNothingMoves)
{
    const std::vector<float> s = Heard(kStart + "wait 3000\ndown 100 100\nwait 500\nup 100 100\nwait 500\n");
    ASSERT_GT(s.size(), static_cast<size_t>(kRate * 5));
    EXPECT_EQ(SoundPeak(s), 0.0f);
}

TEST_F(HeardRuns, ASlowStrokeIsQuieterThanAFastOne)
{
    // The same line (244 pixels) drawn in 300, 100, 40 and 25 frames of
    // 16 ms: 51, 152, 381 and 610 pixels a second.
    float last = 0;
    for (int32_t steps : {300, 100, 40, 25}) {
        const Rub rub = RubOf("drag 20 60 220 200 " + std::to_string(steps) + "\nwait 500\n");
        EXPECT_GT(rub.rms, last * 1.1f) << steps << " steps";
        EXPECT_LT(20.0f * std::log10(rub.rms), -18.0f) << steps << " steps";
        last = rub.rms;
    }
}

TEST_F(HeardRuns, RoughPaperSoundsRougherAndTheEraserDuller)
{
    const std::string stroke = "drag 20 60 220 200 25\nwait 500\n";
    const Rub plain = RubOf(stroke);
    // The coarse stripes: the paper dialog's eighth paper, then "Ok".
    const Rub striped = RubOf("tap-widget paper\nwait 400\ntap 122 142\nwait 300\ntap 193 221\nwait 400\n" + stroke);
    EXPECT_GT(striped.roughness, 1.2f * plain.roughness);
    const Rub eraser = RubOf("tap-widget eraser\nwait 600\n" + stroke);
    EXPECT_LT(eraser.rms, 0.7f * plain.rms);
    EXPECT_LT(eraser.crossings, 0.7f * plain.crossings);
}

TEST_F(HeardRuns, EveryShortSoundIsHeardWhereItBelongs)
{
    struct Case {
        const char* what;
        std::string script;
        // The stretches' lengths, each within 15 ms.
        std::vector<int32_t> ms;
    };
    const Case cases[] = {
        {"a tap on a button: a click", "tap-widget pensize\nwait 500\n", {30}},
        {"a page turned by its button: a click and a swish", "tap-widget page\nwait 500\n", {220}},
        {"a page turned by its key: a swish", "key up\nwait 500\n", {220}},
        {"a picture saved: a click for the button, a click for Ok, then the chime",
         "tap-widget save\nwait 400\ntap 207 232\nwait 1500\n",
         {30, 30, 750}},
        {"a page cleared: a click, then the long swish (Yes's click under it)",
         "drag 40 60 200 200 12\nwait 600\ntap-widget clear\nwait 600\ntap 81 196\nwait 1000\n",
         {0, 30, 600}},
        {"a question answered No: a click for the button, a click for No",
         "tap-widget clear\nwait 600\ntap 152 196\nwait 500\n",
         {30, 30}},
    };
    for (const Case& c : cases) {
        const std::vector<float> s = Heard(kStart + c.script);
        EXPECT_LT(SoundPeak(s), 0.9f) << c.what;
        std::vector<int32_t> lengths;
        for (const Stretch& stretch : Stretches(s))
            lengths.push_back(stretch.ms());
        std::string shown;
        for (int32_t ms : lengths)
            shown.append(1, ' ').append(std::to_string(ms));
        ASSERT_EQ(lengths.size(), c.ms.size()) << c.what << ":" << shown;
        for (size_t i = 0; i < lengths.size(); ++i) {
            // 0: a stroke, of whatever length.
            if (c.ms[i] != 0) {
                EXPECT_NEAR(lengths[i], c.ms[i], 15) << c.what << ", stretch " << i;
            }
        }
    }
}

TEST_F(HeardRuns, TheSameScriptGivesTheSameSamplesAndMutedGivesSilence)
{
    const std::string script = kStart + "drag 20 60 220 200 20\nwait 200\ntap-widget page\nwait 500\n";
    const std::vector<float> first = Heard(script);
    EXPECT_GT(SoundPeak(first), 0.01f);
    EXPECT_EQ(Heard(script), first);
    const std::vector<float> muted = Heard(script, true);
    EXPECT_EQ(muted.size(), first.size());
    EXPECT_EQ(SoundPeak(muted), 0.0f);
}

} // namespace

namespace {

// A stroke, a page turned and time after them.
const std::string kStrokeAndPage = "drag 20 60 220 200 20\nwait 200\ntap-widget page\nwait 500\n";
// The exit confirmation opened; then its sound button tapped, and the
// dialog cancelled.
const std::string kOpenExit = "tap-widget close\nwait 400\n";
const std::string kSwitchSound = "tap-widget sound\nwait 300\ntap-widget cancel\nwait 500\n";

// The loudest sample from from to to (sample indexes, cut to the samples).
float PeakBetween(const std::vector<float>& s, size_t from, size_t to)
{
    to = std::min(to, s.size());
    from = std::min(from, to);
    return SoundPeak(
        std::vector<float>(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to)));
}

} // namespace

// The settings file decides, sound=0 alone silences, and --mute silences
// the run whatever the file says without writing anything into it (the pen
// size tapped makes the settings be written while the program runs).
TEST_F(HeardRuns, TheSettingAndMuteDecideWhetherAnythingIsHeard)
{
    struct Case {
        const char* what;
        const char* settings; // null: no file
        bool mute;
        bool heard;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"no settings file", nullptr, false, true, "1"},
        {"sound=1", "[General]\nsound=1\n", false, true, "1"},
        {"sound=0", "[General]\nsound=0\n", false, false, "0"},
        {"sound=7, no value of its own: heard", "[General]\nsound=7\n", false, true, "1"},
        {"sound=\"0\", a text: heard", "[General]\nsound=\"0\"\n", false, true, "1"},
        {"--mute over sound=1", "[General]\nsound=1\n", true, false, "1"},
        {"--mute, no settings file", nullptr, true, false, "1"},
        {"--mute over sound=0", "[General]\nsound=0\n", true, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path home = NewHome();
        if (c.settings) {
            fs::create_directories(SettingsFile(home).parent_path());
            std::ofstream(SettingsFile(home)) << c.settings;
        }
        const std::vector<float> s = Heard(kStart + kStrokeAndPage + "tap-widget pensize\nwait 1000\n", c.mute, home);
        ASSERT_GT(s.size(), static_cast<size_t>(kRate * 2));
        if (c.heard)
            EXPECT_GT(SoundPeak(s), 0.01f);
        else
            EXPECT_EQ(SoundPeak(s), 0.0f);
        EXPECT_EQ(StoredSound(home), c.storedAfter);
    }
}

// The parent's switch: silence from the tap on, kept by the settings file
// into the next run, and turned back on the same way. Where the tap on the
// button comes is where a run of the script up to it ends; its press takes
// 30 ms and its pressed face 100 ms more.
TEST_F(HeardRuns, TheSoundButtonSilencesAtOnceAndTheNextRunKeepsIt)
{
    const size_t tap = Heard(kStart + kStrokeAndPage + kOpenExit).size();
    const size_t switched = tap + kRate / 5;
    const std::string script = kStart + kStrokeAndPage + kOpenExit + kSwitchSound + kStrokeAndPage;
    const fs::path home = NewHome();

    // Heard until the switch, silent after it.
    std::vector<float> s = Heard(script, false, home);
    EXPECT_GT(PeakBetween(s, 0, tap), 0.01f);
    EXPECT_EQ(PeakBetween(s, switched, s.size()), 0.0f);
    EXPECT_EQ(StoredSound(home), "0");

    // The next run is silent from its start; the switch turns the sound on,
    // and "Cancel" and the stroke after it are heard.
    s = Heard(script, false, home);
    EXPECT_EQ(PeakBetween(s, 0, switched), 0.0f);
    EXPECT_GT(PeakBetween(s, switched, s.size()), 0.01f);
    EXPECT_EQ(StoredSound(home), "1");

    // And the run after that is heard.
    s = Heard(kStart + kStrokeAndPage, false, home);
    EXPECT_GT(SoundPeak(s), 0.01f);
    EXPECT_EQ(StoredSound(home), "1");
}
