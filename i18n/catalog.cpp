#include "i18n/catalog.h"

#include <cstring>

namespace {

const Catalog* gCurrent = nullptr;

} // namespace

const CatalogMessage* Catalog::lookup(const char* english) const
{
    int32_t low = 0;
    int32_t high = messageCount_;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        const int order = std::strcmp(messages_[middle].id, english);
        if (order == 0)
            return &messages_[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return nullptr;
}

const char* Catalog::find(const char* english) const
{
    const CatalogMessage* message = lookup(english);
    return message && !message->pluralId ? message->forms[0] : nullptr;
}

const char* Catalog::findPlural(const char* singular, int64_t n) const
{
    const CatalogMessage* message = lookup(singular);
    if (!message || !message->pluralId)
        return nullptr;
    const int32_t form = pluralForm(n);
    return form < message->formCount ? message->forms[form] : nullptr;
}

int32_t Catalog::pluralForm(int64_t n) const
{
    const int64_t form = rule_ ? rule_(n) : (n == 1 ? 0 : 1);
    return form >= 0 && form < pluralCount_ ? static_cast<int32_t>(form) : 0;
}

void SetCurrentCatalog(const Catalog* catalog) { gCurrent = catalog; }

const Catalog* CurrentCatalog() { return gCurrent; }
