#include "platform/command_line.h"

#include <cstdio>
#include <string_view>

#include "i18n/language_choice.h"

#ifndef QC_VERSION
#error "QC_VERSION comes from the project's version in CMakeLists.txt"
#endif

CommandLine::CommandLine(std::span<const char* const> args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i] ? args[i] : "";
        if (a == "--fullscreen") {
            options_.fullScreen = true;
            continue;
        }
        if (a == "--language" || a.starts_with("--language=")) {
            const bool joined = a != "--language";
            if (!joined && i + 1 == args.size()) {
                refuse("quillcase: --language needs a language code\n" + usageText());
                return;
            }
            const std::string_view code = joined ? a.substr(a.find('=') + 1)
                                                 : std::string_view(args[++i] ? args[i] : "");
            if (!LanguageChoice().find(code, true)) {
                refuse("quillcase: unknown language '" + std::string(code) + "'; the languages are:\n" +
                       LanguageChoice().offeredList());
                return;
            }
            options_.language = code;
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

void CommandLine::refuse(const std::string& text)
{
    runs_ = false;
    exitStatus_ = kUsageError;
    answer_ = text;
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
    return "Usage: quillcase [--fullscreen] [--language CODE] [--mute]\n"
           "       quillcase --help | --version\n"
           "\n"
           "A drawing program for children: eight coloured pencils, six pages.\n"
           "\n"
           "Options:\n"
           "  --fullscreen     fill the whole screen instead of a window\n"
           "  --language CODE  speak this language for this run (below); without it the\n"
           "                   setting language=\"CODE\" of the settings file, else the\n"
           "                   environment's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG)\n"
           "  --mute           play no sound in this run (the pencil, the taps, the chime);\n"
           "                   the close dialog's sound button switches it for good\n"
           "  -h, --help       show this text and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Languages:\n" +
           LanguageChoice().offeredList() +
           "\n"
           "Files:\n"
           "  pages     $XDG_DATA_HOME/Orvanta/Quillcase/ (~/.local/share/Orvanta/Quillcase/)\n"
           "  pictures  XDG_DOCUMENTS_DIR of ~/.config/user-dirs.dirs (~/Documents/)\n"
           "  settings  $XDG_CONFIG_HOME/Orvanta/Quillcase.conf (~/.config/Orvanta/Quillcase.conf)\n"
           "\n"
           "More in the manual: man quillcase\n";
}
