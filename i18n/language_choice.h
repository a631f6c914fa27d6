#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Catalog;

// Which language the program speaks, decided once at start from, strongest
// first: --language CODE (that run), the setting language= of the settings
// file (a parent's choice, which the program only reads), and the languages
// the user prefers (the environment by gettext's rule on the desktop, the
// browser's list on the web page). Each code finds its language itself or,
// failing that, the nearest (pt_BR finds pt); a list is tried in its order,
// and with nothing found the program speaks English.
class LanguageChoice {
public:
    // Among the catalogues given (the built-in ones; tests give their own).
    explicit LanguageChoice(std::span<const Catalog* const> catalogs);
    LanguageChoice();

    struct Sources {
        std::string commandLine; // empty when not given
        std::string setting;     // empty when not set
        std::vector<std::string> preferred;
    };

    // The language of a code: its catalogue, or null for English ("en",
    // "en_GB", "C", "POSIX"); nothing when no language fits. Codes are read
    // the way locales and browsers write them: "de", "de_AT.UTF-8@euro",
    // "pt-BR", any case. The pseudo-language en-XA is found by its exact
    // code, and only withPseudo.
    std::optional<const Catalog*> find(std::string_view code, bool withPseudo) const;

    // The catalogue to use (null for English). A setting that names no
    // language is passed over, with a line on standard error; an unknown
    // command-line code is the caller's to refuse before (find).
    const Catalog* choose(const Sources& sources) const;

    // The languages the environment asks for, by gettext's rule: the locale
    // of messages is the first set of LC_ALL, LC_MESSAGES and LANG; when it
    // is "C" or "POSIX" (also "C.UTF-8"), or none is set, English, whatever
    // LANGUAGE says; otherwise LANGUAGE's colon-separated list when it has
    // one, else the locale itself.
    static std::vector<std::string> fromEnvironment(const std::function<const char*(const char*)>& getEnvironment);

    // The languages offered, one "  CODE  NAME" line each, English first:
    // for --help and the message about an unknown code.
    std::string offeredList() const;

private:
    const Catalog* exact(const std::string& normalized, bool withPseudo) const;

    std::span<const Catalog* const> catalogs_;
};
