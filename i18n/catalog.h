#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// One message of a catalogue: the English text (msgid), for a text that
// counts something its English plural, and the translated forms (one, or one
// per plural form of the language). Empty forms are left out by the
// generator, so every message here is translated.
struct CatalogMessage {
    const char* id;
    const char* pluralId; // null for a text without plural forms
    const char* const* forms;
    int32_t formCount;
};

// The compiled table of one language, generated at build time from
// po/<code>.po by tools/po_tables.py (i18n/i18n.cmake): the messages sorted
// by their English bytes, the plural rule of the catalogue's Plural-Forms
// header compiled as a function.
class Catalog {
public:
    using PluralRule = int64_t (*)(int64_t n);

    constexpr Catalog(const char* code, const char* name, bool offered, PluralRule rule, int32_t pluralCount,
                      const CatalogMessage* messages, int32_t messageCount)
        : code_(code), name_(name), offered_(offered), rule_(rule), pluralCount_(pluralCount), messages_(messages),
          messageCount_(messageCount)
    { }

    // "de", "pt", "en-XA".
    const char* code() const { return code_; }
    // The language's own name for itself ("Deutsch").
    const char* name() const { return name_; }
    // Listed for the user; the pseudo-language is only for tests.
    bool offered() const { return offered_; }

    // The translation of an English text, or null when there is none.
    const char* find(const char* english) const;
    // The form for n of a counted text, or null when there is none.
    const char* findPlural(const char* singular, int64_t n) const;
    // The catalogue's plural form for n, always within its forms.
    int32_t pluralForm(int64_t n) const;
    int32_t pluralCount() const { return pluralCount_; }
    int32_t messageCount() const { return messageCount_; }

private:
    const CatalogMessage* lookup(const char* english) const;

    const char* code_;
    const char* name_;
    bool offered_;
    PluralRule rule_;
    int32_t pluralCount_;
    const CatalogMessage* messages_;
    int32_t messageCount_;
};

// Every catalogue built into the program (the generated tables), English not
// among them: English is the texts as written.
std::span<const Catalog* const> BuiltInCatalogs();
// The English texts the web page's own script shows (web/pre.js), which the
// web program hands to the page in its language.
std::span<const char* const> BuiltInWebPageTexts();

// The catalogue that Tr and TrPlural read; null (the start) is English.
void SetCurrentCatalog(const Catalog* catalog);
const Catalog* CurrentCatalog();
