#pragma once

// What every word wrap must keep, whatever the text and box: the words of
// the text in order, none split; no line feed inside a line; each line
// either fits the box or is one word alone; the measured size that of the
// lines. Returns an empty string when all hold, else what broke. (A line
// ended by a line feed keeps the delimiters before it, which are measured
// and may stick out; only the line up to its last word has to fit.)

#include <string>
#include <vector>

#include "raster/font.h"
#include "ui/text_widgets.h"

namespace wrap_properties {

inline bool isDelimiter(char16_t c) { return c == u' ' || c == 10 || c == 13 || c == 9; }

inline std::vector<std::u16string> wordsOf(const char16_t* text)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (const char16_t* c = text; *c; ++c) {
        if (isDelimiter(*c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

inline std::string check(const TextBlock& block)
{
    const Font& font = *block.font;
    std::vector<std::u16string> lineWords;
    int32_t widest = 0;
    for (int32_t i = 0; i < block.lines.count(); ++i) {
        const WString& line = block.lines[i];
        if (line.findChar(10, 0) != -1)
            return "line " + std::to_string(i) + " holds a line feed";
        const std::vector<std::u16string> words = wordsOf(line.c_str());
        const int32_t width = TextWidth(font, line);
        int32_t end = line.length();
        while (end > 0 && isDelimiter(line.charAt(end - 1)))
            --end;
        const int32_t wordsWidth = end > 0 ? TextWidth(font, line.left(end)) : 0;
        if (wordsWidth > block.boxWidth && words.size() > 1)
            return "line " + std::to_string(i) + " is too wide and holds more than one word";
        widest = std::max(widest, width);
        lineWords.insert(lineWords.end(), words.begin(), words.end());
    }
    if (lineWords != wordsOf(block.text.c_str()))
        return "the words of the lines are not those of the text";
    int32_t lineFeeds = 0;
    for (int32_t i = 0; i < block.text.length(); ++i)
        lineFeeds += block.text.charAt(i) == 10;
    if (block.lines.count() < lineFeeds + 1)
        return "fewer lines than line feeds + 1";
    if (block.measuredWidth != widest || block.measuredHeight != block.lines.count() * TextHeight(font))
        return "measured size differs from the lines";
    return {};
}

} // namespace wrap_properties
