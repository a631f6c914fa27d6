#include "i18n/translate.h"

#include <cstddef>

#include "i18n/catalog.h"

const char* Tr(const char* english)
{
    const Catalog* catalog = CurrentCatalog();
    const char* text = catalog ? catalog->find(english) : nullptr;
    return text ? text : english;
}

const char* TrPlural(const char* singular, const char* plural, int64_t n)
{
    const Catalog* catalog = CurrentCatalog();
    const char* text = catalog ? catalog->findPlural(singular, n) : nullptr;
    if (text)
        return text;
    return n == 1 ? singular : plural;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    size_t next = 0; // the argument a conversion without a position takes
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[N$][l[l]](d|i|s)
        size_t j = i + 1;
        size_t position = 0;
        size_t digits = j;
        while (digits < format.size() && IsDigit(format[digits]) && digits - j < 3)
            position = position * 10 + static_cast<size_t>(format[digits++] - '0');
        const bool positional = digits > j && digits < format.size() && format[digits] == '$';
        if (positional)
            j = digits + 1;
        int longs = 0;
        while (j < format.size() && format[j] == 'l' && longs < 2) {
            ++j;
            ++longs;
        }
        const char conversion = j < format.size() ? format[j] : '\0';
        const bool isNumber = conversion == 'd' || conversion == 'i';
        const bool isText = conversion == 's' && longs == 0;
        const size_t index = positional ? position - 1 : next;
        if ((!isNumber && !isText) || (positional && position == 0) || index >= arguments.size() ||
            (arguments.begin() + index)->isText != isText) {
            out += c; // shown as written
            ++i;
            continue;
        }
        const FormatArgument& argument = *(arguments.begin() + index);
        if (isText)
            out.append(argument.text);
        else
            out += std::to_string(argument.number);
        if (!positional)
            ++next;
        i = j + 1;
    }
    return out;
}
