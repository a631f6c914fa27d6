#pragma once

// What every word wrap must keep, whatever the text and box: the lines are
// the text in order, cut at line feeds (which go), at runs of delimiters
// (which go), after a hyphen inside a word or inside a word too wide for the
// box, so nothing is lost or added; no line feed inside a line; each line
// fits the box up to its last word, or holds a single character; a word is
// broken only after as many characters as fit; the measured size is that of
// the lines. Returns an empty string when all hold, else what broke. (A line
// ended by a line feed keeps the delimiters before it, which are measured and
// may stick out.)

#include <string>
#include <vector>

#include "raster/font.h"
#include "ui/text_widgets.h"

namespace wrap_properties {

inline bool isDelimiter(char16_t c) { return c == u' ' || c == 10 || c == 13 || c == 9; }

inline std::string check(const TextBlock& block)
{
    const Font& font = *block.font;
    const std::u16string text = block.text.c_str();
    size_t at = 0;
    int32_t widest = 0;
    for (int32_t i = 0; i < block.lines.count(); ++i) {
        const std::u16string line = block.lines[i].c_str();
        const std::string where = "line " + std::to_string(i);
        if (line.find(u'\n') != std::u16string::npos)
            return where + " holds a line feed";
        if (text.compare(at, line.size(), line) != 0)
            return where + " is not the next piece of the text";
        at += line.size();
        widest = std::max(widest, TextWidth(font, line.c_str()));

        size_t end = line.size();
        while (end > 0 && isDelimiter(line[end - 1]))
            --end;
        size_t first = 0;
        while (first < end && isDelimiter(line[first]))
            ++first;
        const std::u16string words = line.substr(0, end);
        const char16_t* afterFirst = line.c_str() + first;
        NextCodePoint(afterFirst);
        const bool oneCharacter = first < end && afterFirst == line.c_str() + end;
        if (end > 0 && TextWidth(font, words.c_str()) > block.boxWidth && !oneCharacter)
            return where + " is too wide and holds more than one character";

        if (i + 1 == block.lines.count())
            break;
        if (at < text.size() && text[at] == u'\n') {
            ++at; // a line feed ended the line
        } else if (at < text.size() && isDelimiter(text[at])) {
            while (at < text.size() && isDelimiter(text[at]) && text[at] != u'\n')
                ++at;
            if (at < text.size() && text[at] == u'\n')
                return where + " ends before delimiters and a line feed that do not end it";
        } else if (end == line.size() && end > 0 && line[end - 1] != u'-') {
            // Broken inside a word: the line is all of one word, and the
            // word's next character would not have fitted.
            for (size_t k = first; k < end; ++k)
                if (isDelimiter(line[k]) || (line[k] == u'-' && k > first))
                    return where + " breaks a word although it holds a place to break";
            const char16_t* next = text.c_str() + at;
            NextCodePoint(next);
            const std::u16string longer = line + text.substr(at, static_cast<size_t>(next - (text.c_str() + at)));
            if (TextWidth(font, longer.c_str()) <= block.boxWidth)
                return where + " breaks a word before the box is full";
        } else if (end != line.size() || end == 0) {
            return where + " ends in delimiters that the next line does not follow";
        }
    }
    if (at != text.size())
        return "the lines end before the text";
    if (block.measuredWidth != widest || block.measuredHeight != block.lines.count() * TextHeight(font))
        return "measured size differs from the lines";
    return {};
}

} // namespace wrap_properties
