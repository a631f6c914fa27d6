#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The program's texts in the language chosen at start (SetCurrentCatalog,
// i18n/catalog.h). Every text shown is written in English at its use, inside
// one of these calls; tools/update-pot.sh collects them into
// po/quillcase.pot (xgettext keywords Tr, TrPlural:1,2 and TrMark). A text the
// catalog does not hold, or holds untranslated, comes back as the English
// given. The results are UTF-8 and stay valid for the whole run.
const char* Tr(const char* english);

// The form for n of a text that counts something: the catalog's plural rule
// picks the form; without a translation, singular for 1, else plural.
const char* TrPlural(const char* singular, const char* plural, int64_t n);

// Marks a text for the template where it is kept in a table and looked up
// with Tr later.
constexpr const char* TrMark(const char* english) { return english; }

// One value for FormatText: a number or a text.
struct FormatArgument {
    FormatArgument(int64_t number) : number(number), isText(false) { }
    FormatArgument(int32_t number) : number(number), isText(false) { }
    FormatArgument(std::string_view text) : text(text), isText(true) { }
    FormatArgument(const char* text) : text(text), isText(true) { }
    FormatArgument(const std::string& text) : text(text), isText(true) { }

    int64_t number = 0;
    std::string_view text;
    bool isText;
};

// A translated C format filled in: %d (also %i, %ld, %lld) takes the next
// number, %s the next text, %N$d and %N$s the Nth argument (a translation may
// reorder them), %% is a percent sign. A conversion that does not match its
// argument, or names none, is left in the text as written, so that a faulty
// catalogue shows its fault instead of reading memory it should not.
std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> arguments);
