#include "platform/command_line.h"

#include <cstdio>
#include <string_view>

#ifndef QC_VERSION
#error "QC_VERSION comes from the project's version in CMakeLists.txt"
#endif

CommandLine::CommandLine(std::span<const char* const> args)
{
    for (const char* arg : args) {
        const std::string_view a = arg ? arg : "";
        if (a == "--fullscreen") {
            options_.fullScreen = true;
            continue;
        }
        if (a == "--mute") {
            options_.mute = true;
            continue;
        }
        runs_ = false;
        if (a == "--help" || a == "-h") {
            answer_ = usageText();
        } else if (a == "--version") {
            answer_ = versionText();
        } else {
            exitStatus_ = kUsageError;
            const bool looksLikeOption = a.size() > 1 && a.front() == '-';
            answer_ = "quillcase: ";
            answer_ += looksLikeOption ? "unknown option '" : "unexpected argument '";
            answer_ += a;
            answer_ += "'\n";
            answer_ += usageText();
        }
        return;
    }
}

int CommandLine::answer() const
{
    std::FILE* stream = answersOnStandardError() ? stderr : stdout;
    std::fputs(answer_.c_str(), stream);
    std::fflush(stream);
    return exitStatus_;
}

const char* CommandLine::version() { return QC_VERSION; }

std::string CommandLine::versionText() { return std::string("Quillcase ") + version() + "\n"; }

std::string CommandLine::usageText()
{
    return "Usage: quillcase [--fullscreen] [--mute]\n"
           "       quillcase --help | --version\n"
           "\n"
           "A drawing program for children: eight coloured pencils, six pages.\n"
           "\n"
           "Options:\n"
           "  --fullscreen  fill the whole screen instead of a window\n"
           "  --mute        play no sound (the pencil, the taps, the chime)\n"
           "  -h, --help    show this text and exit\n"
           "  --version     show the version and exit\n"
           "\n"
           "Files:\n"
           "  pages     $XDG_DATA_HOME/Orvanta/Quillcase/ (~/.local/share/Orvanta/Quillcase/)\n"
           "  pictures  XDG_DOCUMENTS_DIR of ~/.config/user-dirs.dirs (~/Documents/)\n"
           "  settings  $XDG_CONFIG_HOME/Orvanta/Quillcase.conf (~/.config/Orvanta/Quillcase.conf)\n"
           "\n"
           "More in the manual: man quillcase\n";
}
