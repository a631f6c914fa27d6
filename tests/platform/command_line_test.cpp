// What the program's arguments ask for: start (and how), answer on standard
// output, or complain on standard error with status 2.

#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

enum class Outcome { Run, RunFullScreen, RunMuted, RunFullScreenMuted, Usage, Version, Error };

Outcome outcomeOf(const CommandLine& line)
{
    if (line.runs()) {
        const bool full = line.options().fullScreen;
        if (line.options().mute)
            return full ? Outcome::RunFullScreenMuted : Outcome::RunMuted;
        return full ? Outcome::RunFullScreen : Outcome::Run;
    }
    if (line.exitStatus() == CommandLine::kUsageError)
        return Outcome::Error;
    return line.answerText() == CommandLine::versionText() ? Outcome::Version : Outcome::Usage;
}

TEST(CommandLineTest, ArgumentListsAndWhatTheyAskFor)
{
    struct Case {
        std::vector<const char*> args;
        Outcome outcome;
    };
    const Case cases[] = {
        {{}, Outcome::Run},
        {{"--fullscreen"}, Outcome::RunFullScreen},
        {{"--fullscreen", "--fullscreen"}, Outcome::RunFullScreen},
        {{"--mute"}, Outcome::RunMuted},
        {{"--mute", "--fullscreen"}, Outcome::RunFullScreenMuted},
        {{"--fullscreen", "--mute"}, Outcome::RunFullScreenMuted},
        {{"--mute", "--version"}, Outcome::Version},
        {{"--mute=yes"}, Outcome::Error},
        {{"--help"}, Outcome::Usage},
        {{"-h"}, Outcome::Usage},
        {{"--version"}, Outcome::Version},
        {{"--fullscreen", "--version"}, Outcome::Version},
        // The first argument that answers by itself decides.
        {{"--version", "--help"}, Outcome::Version},
        {{"--help", "--bogus"}, Outcome::Usage},
        {{"--bogus", "--help"}, Outcome::Error},
        // Near misses are wrong, not guessed at.
        {{"--Help"}, Outcome::Error},
        {{"--fullscreen=yes"}, Outcome::Error},
        {{"--full"}, Outcome::Error},
        {{"-v"}, Outcome::Error},
        {{"-"}, Outcome::Error},
        {{""}, Outcome::Error},
        {{"picture.bmp"}, Outcome::Error},
        {{"--fullscreen", "page.bmp"}, Outcome::Error},
        // A language the program has, by its code or its nearest; none is
        // refused, as is a missing code.
        {{"--language", "en"}, Outcome::Run},
        {{"--language=en_GB.UTF-8"}, Outcome::Run},
        {{"--language", "en-XA", "--fullscreen"}, Outcome::RunFullScreen},
        {{"--language", "C"}, Outcome::Run},
        {{"--language", "xx"}, Outcome::Error},
        {{"--language="}, Outcome::Error},
        {{"--language"}, Outcome::Error},
        {{"--fullscreen", "--language"}, Outcome::Error},
        {{"--language", "--help"}, Outcome::Error},
        {{"--language", "xx", "--help"}, Outcome::Error},
        {{"--help", "--language", "xx"}, Outcome::Usage},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args)
            shown += std::string(" '") + a + "'";
        const CommandLine line(c.args);
        EXPECT_EQ(outcomeOf(line), c.outcome) << "arguments:" << shown;
        // Only a wrong argument answers on standard error, and only it fails.
        EXPECT_EQ(line.answersOnStandardError(), c.outcome == Outcome::Error) << "arguments:" << shown;
        EXPECT_EQ(line.exitStatus(), c.outcome == Outcome::Error ? 2 : 0) << "arguments:" << shown;
        EXPECT_EQ(line.runs(), line.answerText().empty()) << "arguments:" << shown;
    }
}

TEST(CommandLineTest, AWrongArgumentIsNamedBeforeTheUsage)
{
    const std::vector<const char*> option{"--bogus"};
    EXPECT_EQ(CommandLine(option).answerText(), "quillcase: unknown option '--bogus'\n" + CommandLine::usageText());
    const std::vector<const char*> operand{"picture.bmp"};
    EXPECT_EQ(CommandLine(operand).answerText(),
              "quillcase: unexpected argument 'picture.bmp'\n" + CommandLine::usageText());
}

TEST(CommandLineTest, TheLanguageReachesTheRunAndAnUnknownOneIsNamedWithTheList)
{
    const std::vector<const char*> given{"--language", "en-XA"};
    EXPECT_EQ(CommandLine(given).options().language, "en-XA");
    const std::vector<const char*> joined{"--language=en_GB"};
    EXPECT_EQ(CommandLine(joined).options().language, "en_GB");
    const std::vector<const char*> none{"--fullscreen"};
    EXPECT_EQ(CommandLine(none).options().language, "");
    const std::vector<const char*> unknown{"--language", "xx"};
    const std::string answer = CommandLine(unknown).answerText();
    EXPECT_EQ(answer.rfind("quillcase: unknown language 'xx'; the languages are:\n  en     English\n", 0), 0U)
        << answer;
    // The pseudo-language of the tests is no language to offer.
    EXPECT_EQ(answer.find("en-XA"), std::string::npos) << answer;
    EXPECT_EQ(CommandLine::usageText().find("en-XA"), std::string::npos);
}

TEST(CommandLineTest, UsageListsEveryOptionAndTheFolders)
{
    const std::string usage = CommandLine::usageText();
    for (const char* part :
         {"--fullscreen", "--language CODE", "--mute", "Languages:", "  en     English", "--help", "-h,", "--version",
          "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "Quillcase.conf"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_TRUE(std::regex_match(CommandLine::versionText(), std::regex("Quillcase [0-9]+\\.[0-9]+\n")))
        << CommandLine::versionText();
}

} // namespace
