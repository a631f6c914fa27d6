#include "i18n/language_choice.h"

#include <cstdio>

#include "i18n/catalog.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "de_AT.UTF-8@euro" -> "de-at"; "pt-BR" -> "pt-br".
std::string Normalized(std::string_view code)
{
    const size_t end = code.find_first_of(".@");
    if (end != std::string_view::npos)
        code = code.substr(0, end);
    std::string out;
    for (const char c : code)
        out += c == '_' ? '-' : Lower(c);
    return out;
}

bool IsCLocale(std::string_view locale)
{
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("C@");
}

} // namespace

LanguageChoice::LanguageChoice(std::span<const Catalog* const> catalogs) : catalogs_(catalogs) { }

LanguageChoice::LanguageChoice() : catalogs_(BuiltInCatalogs()) { }

const Catalog* LanguageChoice::exact(const std::string& normalized, bool withPseudo) const
{
    for (const Catalog* catalog : catalogs_)
        if ((catalog->offered() || withPseudo) && Normalized(catalog->code()) == normalized)
            return catalog;
    return nullptr;
}

std::optional<const Catalog*> LanguageChoice::find(std::string_view code, bool withPseudo) const
{
    if (IsCLocale(code))
        return nullptr;
    const std::string normalized = Normalized(code);
    if (normalized.empty())
        return std::nullopt;
    if (const Catalog* catalog = exact(normalized, withPseudo))
        return catalog;
    // The nearest: the language without its country or script.
    const std::string language = normalized.substr(0, normalized.find('-'));
    if (language == "en")
        return nullptr;
    if (const Catalog* catalog = exact(language, false))
        return catalog;
    return std::nullopt;
}

const Catalog* LanguageChoice::choose(const Sources& sources) const
{
    if (!sources.commandLine.empty())
        if (const std::optional<const Catalog*> found = find(sources.commandLine, true))
            return *found;
    if (!sources.setting.empty()) {
        if (const std::optional<const Catalog*> found = find(sources.setting, false))
            return *found;
        std::fprintf(stderr,
                     "quillcase: the setting language=%s names no language of this program; it is passed over\n",
                     sources.setting.c_str());
    }
    for (const std::string& code : sources.preferred)
        if (const std::optional<const Catalog*> found = find(code, false))
            return *found;
    return nullptr;
}

std::vector<std::string> LanguageChoice::fromEnvironment(const std::function<const char*(const char*)>& getEnvironment)
{
    auto value = [&](const char* name) {
        const char* text = getEnvironment(name);
        return std::string_view(text ? text : "");
    };
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale = value(name); !locale.empty())
            break;
    if (locale.empty() || IsCLocale(locale))
        return {"C"};
    std::vector<std::string> codes;
    std::string_view list = value("LANGUAGE");
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty())
            codes.emplace_back(entry);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    if (codes.empty())
        codes.emplace_back(locale);
    return codes;
}

std::string LanguageChoice::offeredList() const
{
    std::string list = "  en     English\n";
    for (const Catalog* catalog : catalogs_) {
        if (!catalog->offered())
            continue;
        std::string code = catalog->code();
        code.resize(code.size() < 5 ? 5 : code.size(), ' ');
        list += "  " + code + "  " + catalog->name() + "\n";
    }
    return list;
}
