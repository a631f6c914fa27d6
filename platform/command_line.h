#pragma once

#include <span>
#include <string>

// What the program is asked to do by its arguments. It is worked out before
// anything else happens, so that --help and --version answer without a
// display and without touching the pages or the settings.
//
//   quillcase                 draw, in a window
//   quillcase --fullscreen    draw, filling the whole screen
//   quillcase --language CODE draw, speaking that language (an unknown code
//                             is refused: a message, status 2)
//   quillcase --mute          draw without a sound (either, both, any order)
//   quillcase --help, -h      the usage on standard output, status 0
//   quillcase --version       "Quillcase 3.3" on standard output, status 0
//   anything else             a complaint and the usage on standard error,
//                             status 2
//
// Arguments are read in order and the first that answers by itself (help,
// version or a wrong one) decides.
class CommandLine {
public:
    // Choices that reach the running program.
    struct StartOptions {
        // --fullscreen: the window fills the screen from the start.
        bool fullScreen = false;
        // --language CODE: the language of this run, checked to be one the
        // program has (LanguageChoice::find); empty when not given.
        std::string language;
        // --mute: nothing is heard in this run, and no audio device is
        // opened; the stored sound= is neither read for it nor changed.
        bool mute = false;
    };

    // args are the arguments after the program's name.
    explicit CommandLine(std::span<const char* const> args);

    // True when the program shall start drawing; false when it shall print
    // answerText() to answerStream() and exit with exitStatus().
    bool runs() const { return runs_; }
    const StartOptions& options() const { return options_; }
    int exitStatus() const { return exitStatus_; }
    const std::string& answerText() const { return answer_; }
    // Standard error for a wrong argument, standard output otherwise.
    bool answersOnStandardError() const { return exitStatus_ != 0; }

    // Writes the answer (if any) and returns the exit status; call only when
    // runs() is false.
    int answer() const;

    static std::string usageText();
    static std::string versionText();
    // The project's version alone ("3.3"), as the title picture shows it.
    static const char* version();

    static constexpr int kUsageError = 2;

private:
    void refuse(const std::string& text);

    bool runs_ = true;
    int exitStatus_ = 0;
    std::string answer_;
    StartOptions options_;
};
