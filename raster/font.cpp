#include "raster/font.h"

namespace {

// The program has one thread.
int64_t missingGlyphs = 0;

} // namespace

int64_t MissingGlyphCount() { return missingGlyphs; }

void ResetMissingGlyphCount() { missingGlyphs = 0; }

void CountMissingGlyph() { ++missingGlyphs; }
