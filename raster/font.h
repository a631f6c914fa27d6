#pragma once

#include <cstdint>

#include "foundation/wstring.h"
#include "raster/raster.h"

// A font measures and draws text given as UTF-16 (see WString), one code
// point at a time. Control characters (below U+0020 and U+007F..U+009F) take
// no room and draw nothing; any other code point the font has no glyph for is
// drawn as the font's missing-glyph box, with its width, and counted in
// MissingGlyphCount, so a text the font cannot show is seen and never
// silently dropped. U+FFFD, which replaces broken UTF-8, is such a code point.
//
// The calls take a whole run of text, not a glyph, so that a later font that
// shapes text (glyphs chosen and placed from the run with its script and
// direction, as FreeType with HarfBuzz and fribidi would) fits behind the same
// interface; it would add a way to say where a line may break, since such
// scripts do not break at spaces alone. StripFont is the bitmap font of the
// glyph strips.
class Font {
public:
    virtual ~Font() = default;

    // The height of a line: lines of text are this far apart.
    virtual int32_t lineHeight() const = 0;
    // Rows of ink the text draws above its line's top (the accents of
    // capitals rise there); 0 for most texts, for every English one.
    virtual int32_t riseAbove(const char16_t* text) const = 0;
    // Rows of ink the text draws below its line's last row (the cedillas
    // of a few capitals and of ķ, ļ, ņ, ŗ); 0 for every English text.
    virtual int32_t dropBelow(const char16_t* text) const = 0;
    virtual bool hasGlyph(char32_t code) const = 0;
    virtual int32_t measure(const char16_t* text) const = 0;
    // (x, y) is the top-left corner of the line.
    virtual void draw(Surface& target, int32_t x, int32_t y, const char16_t* text, uint32_t alpha) const = 0;
};

// Glyphs measured or drawn, since the last reset, that their font did not
// have, in every font of the process.
int64_t MissingGlyphCount();
void ResetMissingGlyphCount();
// What an implementation calls for each such glyph.
void CountMissingGlyph();

// Whether a code point is a control character, which no font draws.
constexpr bool IsControlCharacter(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

inline void DrawText(const Font& font, Surface& target, int32_t x, int32_t y, const char16_t* text, uint32_t alpha)
{
    font.draw(target, x, y, text, alpha);
}
inline void DrawText(const Font& font, Surface& target, int32_t x, int32_t y, const WString& text, uint32_t alpha)
{
    font.draw(target, x, y, text.c_str(), alpha);
}
inline int32_t TextWidth(const Font& font, const char16_t* text) { return font.measure(text); }
inline int32_t TextWidth(const Font& font, const WString& text) { return font.measure(text.c_str()); }
inline int32_t TextHeight(const Font& font) { return font.lineHeight(); }
