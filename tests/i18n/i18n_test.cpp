// The lookup of the program's texts, the formats filled in, the plural
// rules and the choice of the language, over the tests' own small
// catalogues (tests/i18n/fixtures: de, pt, pt_BR, ru, and en-XA made from
// the template) and the program's built-in ones.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "i18n/catalog.h"
#include "i18n/language_choice.h"
#include "i18n/translate.h"

std::span<const Catalog* const> FixtureCatalogs();

namespace {

const Catalog* Fixture(const char* code)
{
    for (const Catalog* catalog : FixtureCatalogs())
        if (std::string(catalog->code()) == code)
            return catalog;
    ADD_FAILURE() << "no fixture catalogue " << code;
    return nullptr;
}

// Sets the current catalogue for one test and puts English back.
class CurrentCatalogue {
public:
    explicit CurrentCatalogue(const Catalog* catalog) { SetCurrentCatalog(catalog); }
    ~CurrentCatalogue() { SetCurrentCatalog(nullptr); }
    CurrentCatalogue(const CurrentCatalogue&) = delete;
    CurrentCatalogue& operator=(const CurrentCatalogue&) = delete;
};

TEST(FormatText, FillsNumbersAndTextsAndLeavesFaultsVisible)
{
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"%d / %d", {1, 20}, "1 / 20"},
        {"%2$d z %1$d", {20, 1}, "1 z 20"},
        {"Saved as %s", {"CAT.BMP"}, "Saved as CAT.BMP"},
        {"%s: %d%%", {"Wait", int64_t{-3}}, "Wait: -3%"},
        {"%lld and %ld and %i", {1, 2, 3}, "1 and 2 and 3"},
        {"no formats", {}, "no formats"},
        // A faulty catalogue shows its fault and reads nothing it was not given.
        {"%s", {7}, "%s"},
        {"%d %d", {7}, "7 %d"},
        {"%3$d", {1, 2}, "%3$d"},
        {"%0$d", {1}, "%0$d"},
        {"%x and %", {1}, "%x and %"},
        {"%", {}, "%"},
        {"%ls", {"a"}, "%ls"},
    };
    for (const Case& c : cases) {
        std::string got;
        switch (c.arguments.size()) {
        case 0: got = FormatText(c.format, {}); break;
        case 1: got = FormatText(c.format, {c.arguments[0]}); break;
        case 2: got = FormatText(c.format, {c.arguments[0], c.arguments[1]}); break;
        default: got = FormatText(c.format, {c.arguments[0], c.arguments[1], c.arguments[2]}); break;
        }
        EXPECT_EQ(got, c.expected) << "format: " << c.format;
    }
}

TEST(Catalogue, GivesTranslationsAndEnglishWhereItHasNone)
{
    {
        const CurrentCatalogue german(Fixture("de"));
        EXPECT_STREQ(Tr("Cancel"), "Abbrechen");
        // Untranslated, fuzzy and unknown texts come back as given.
        EXPECT_STREQ(Tr("Ok"), "Ok");
        EXPECT_STREQ(Tr("Yes"), "Yes");
        EXPECT_STREQ(Tr("Not in any catalogue"), "Not in any catalogue");
        EXPECT_STREQ(Tr("Two lines\nof \"text\""), "Zwei Zeilen\nmit \"Text\" – ä ö ü ß");
        // A counted text is not found by its plain lookup, nor a plain one as counted.
        EXPECT_STREQ(Tr("Wait %d s, then try again."), "Wait %d s, then try again.");
        EXPECT_STREQ(TrPlural("Cancel", "Cancels", 2), "Cancels");
        EXPECT_STREQ(TrPlural("Wait %d s, then try again.", "Wait %d s, then try again.", 1),
                     "Warte %d Sekunde, dann versuch es noch einmal.");
        EXPECT_STREQ(TrPlural("Wait %d s, then try again.", "Wait %d s, then try again.", 0),
                     "Warte %d Sekunden, dann versuch es noch einmal.");
    }
    // English again: the texts as written, singular for 1 only.
    EXPECT_STREQ(Tr("Cancel"), "Cancel");
    EXPECT_STREQ(TrPlural("one", "many", 1), "one");
    EXPECT_STREQ(TrPlural("one", "many", 0), "many");
}

TEST(Catalogue, RussianPluralFormsFollowTheHeader)
{
    const CurrentCatalogue russian(Fixture("ru"));
    const std::map<int64_t, const char*> cases = {
        {1, "Подожди %d секунду."},  {2, "Подожди %d секунды."},   {4, "Подожди %d секунды."},
        {5, "Подожди %d секунд."},   {11, "Подожди %d секунд."},   {12, "Подожди %d секунд."},
        {21, "Подожди %d секунду."}, {22, "Подожди %d секунды."},  {111, "Подожди %d секунд."},
        {0, "Подожди %d секунд."},   {101, "Подожди %d секунду."},
    };
    for (const auto& [n, expected] : cases)
        EXPECT_STREQ(TrPlural("Wait %d s, then try again.", "Wait %d s, then try again.", n), expected) << "n = " << n;
}

// The plural rules of the languages the program speaks, as gettext's
// documentation and the common catalogues give them: a built-in catalogue
// whose header says otherwise picks wrong words.
int64_t StandardRule(const std::string& code, int64_t n)
{
    if (code == "fr" || code == "pt-BR")
        return n > 1;
    if (code == "tr")
        return 0;
    if (code == "ru" || code == "uk")
        return n % 10 == 1 && n % 100 != 11 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
    if (code == "pl")
        return n == 1 ? 0 : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1 : 2;
    if (code == "cs")
        return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;
    return n != 1; // de, es, it, pt, nl, sv, fi, en-XA
}

TEST(Catalogue, EveryBuiltInCatalogueHasItsLanguagesPluralRule)
{
    for (const Catalog* catalog : BuiltInCatalogs()) {
        const std::string code = catalog->code();
        // Turkish counts with one form, or with two where the catalogue keeps
        // the singular for 1; either reads correctly.
        if (code == "tr" && catalog->pluralCount() == 2)
            continue;
        for (int64_t n = 0; n <= 1000; ++n)
            ASSERT_EQ(catalog->pluralForm(n), StandardRule(code, n)) << code << ", n = " << n;
    }
}

TEST(Catalogue, ThePseudoLanguageIsLongerAccentedAndBracketedWithItsFormatsKept)
{
    const Catalog* pseudo = LanguageChoice().find("en-XA", true).value_or(nullptr);
    ASSERT_NE(pseudo, nullptr);
    EXPECT_FALSE(pseudo->offered());
    const CurrentCatalogue current(pseudo);
    for (const char* english : {"Cancel", "Saving page %d", "%d / %d", "Do you really want to clear the page?"}) {
        const std::string text = Tr(english);
        EXPECT_EQ(text.front(), '[') << english;
        EXPECT_EQ(text.back(), ']') << english;
        EXPECT_GE(text.size(), std::string(english).size() * 14 / 10) << english;
        // Formats come through: the same conversions in the same order.
        EXPECT_EQ(FormatText(text, {7, 8}).find('%'), std::string::npos) << text;
    }
    EXPECT_EQ(std::string(Tr("Cancel")).find_first_of("ae"), std::string::npos) << Tr("Cancel");
}

// ---------------------------------------------------------------------------
// The choice

std::string CodeOf(std::optional<const Catalog*> found)
{
    if (!found)
        return "none";
    return *found ? (*found)->code() : "en";
}

TEST(LanguageChoice, FindsACodeItselfOrItsNearestLanguage)
{
    const LanguageChoice choice(FixtureCatalogs());
    const std::map<std::string, std::string> cases = {
        {"de", "de"},
        {"DE", "de"},
        {"de_AT", "de"},
        {"de_DE.UTF-8", "de"},
        {"de_DE.UTF-8@euro", "de"},
        {"de-CH", "de"},
        {"pt", "pt"},
        {"pt_BR", "pt-BR"},
        {"pt-br", "pt-BR"},
        {"pt_PT", "pt"},
        {"ru_UA.KOI8-U", "ru"},
        {"en", "en"},
        {"en_GB", "en"},
        {"en-US", "en"},
        {"C", "en"},
        {"POSIX", "en"},
        {"C.UTF-8", "en"},
        // The pseudo-language is only for those who ask for it exactly.
        {"en-XA", "en"},
        {"fr", "none"},
        {"xx", "none"},
        {"", "none"},
        {"_DE", "none"},
        {".UTF-8", "none"},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(CodeOf(choice.find(code, false)), expected) << "code '" << code << "'";
    EXPECT_EQ(CodeOf(choice.find("en-XA", true)), "en-XA");
    EXPECT_EQ(CodeOf(choice.find("en_xa", true)), "en-XA");
}

TEST(LanguageChoice, TheCommandLineThenTheSettingThenTheListInItsOrder)
{
    const LanguageChoice choice(FixtureCatalogs());
    struct Case {
        LanguageChoice::Sources sources;
        const char* expected;
    };
    const Case cases[] = {
        {{.commandLine = "ru", .setting = "de", .preferred = {"pt"}}, "ru"},
        {{.commandLine = "en", .setting = "de", .preferred = {"pt"}}, "en"},
        {{.commandLine = "en-XA", .setting = "de", .preferred = {}}, "en-XA"},
        {{.commandLine = {}, .setting = "de", .preferred = {"pt"}}, "de"},
        {{.commandLine = {}, .setting = "de_CH", .preferred = {"pt"}}, "de"},
        {{.commandLine = {}, .setting = "en", .preferred = {"pt"}}, "en"},
        // A setting that names no language is passed over.
        {{.commandLine = {}, .setting = "klingon", .preferred = {"pt"}}, "pt"},
        {{.commandLine = {}, .setting = "en-XA", .preferred = {"ru"}}, "en"},
        // The list: the first entry found, itself or its nearest, wins.
        {{.commandLine = {}, .setting = {}, .preferred = {"fr", "pt_PT", "de"}}, "pt"},
        {{.commandLine = {}, .setting = {}, .preferred = {"fr", "en-US", "de"}}, "en"},
        {{.commandLine = {}, .setting = {}, .preferred = {"pt-BR", "pt"}}, "pt-BR"},
        {{.commandLine = {}, .setting = {}, .preferred = {"fr", "it"}}, "en"},
        {{.commandLine = {}, .setting = {}, .preferred = {}}, "en"},
    };
    for (const Case& c : cases) {
        const Catalog* chosen = choice.choose(c.sources);
        EXPECT_EQ(chosen ? chosen->code() : "en", std::string(c.expected))
            << "command line '" << c.sources.commandLine << "', setting '" << c.sources.setting << "'";
    }
}

TEST(LanguageChoice, TheEnvironmentByGettextsRule)
{
    struct Case {
        std::map<std::string, std::string> variables;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"C"}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, {"fr_FR"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU"}}, {"ru_RU"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:pt:fr"}}, {"pt_BR", "pt", "fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ":sv::fi:"}}, {"sv", "fi"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, {"de_DE.UTF-8"}},
        // A C locale speaks English whatever LANGUAGE says.
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, {"C"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "POSIX"}, {"LANGUAGE", "de"}}, {"C"}},
        {{{"LC_MESSAGES", "C.UTF-8"}, {"LANG", "de_DE"}, {"LANGUAGE", "de"}}, {"C"}},
        {{{"LANGUAGE", "de"}}, {"C"}},
    };
    for (const Case& c : cases) {
        const auto get = [&c](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        std::string shown;
        for (const auto& [name, value] : c.variables)
            shown.append(" ").append(name).append("=").append(value);
        EXPECT_EQ(LanguageChoice::fromEnvironment(get), c.expected) << "environment:" << shown;
    }
}

TEST(LanguageChoice, TheOfferedListNamesEveryLanguageButThePseudoOne)
{
    const std::string list = LanguageChoice(FixtureCatalogs()).offeredList();
    EXPECT_EQ(list.rfind("  en     English\n", 0), 0U) << list;
    for (const char* code : {"\n  de ", "\n  pt ", "\n  pt-BR", "\n  ru "})
        EXPECT_NE(list.find(code), std::string::npos) << code << " in\n" << list;
    EXPECT_EQ(list.find("en-XA"), std::string::npos) << list;
}

} // namespace
