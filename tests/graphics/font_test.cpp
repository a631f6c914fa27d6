// The image cache and the bitmap fonts on the program's own images.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/font.h"
#include "raster/strip_font.h"
#include "ui/image_cache.h"

namespace {

SurfacePtr Filled(int32_t w, int32_t h, Pixel565 colour)
{
    SurfacePtr s = CreateSurface(w, h);
    DrawContext(*s).FillRect({0, 0, w, h}, colour);
    return s;
}

std::vector<Pixel565> Pixels(const Surface& s)
{
    return std::vector<Pixel565>(s.pixels.get(), s.pixels.get() + s.width * s.height);
}

// A small strip of its own: three runs (widths 2, 3 and 1) on a grey
// background, glyph pixels black, so the build can be followed by hand.
SurfacePtr TinyStrip()
{
    const Pixel565 grey = 0x8410, white = 0xFFFF;
    SurfacePtr strip = Filled(12, 4, grey);
    for (int32_t x : {1, 2, 5, 6, 7, 10})
        strip->row(0)[x] = white;
    strip->row(1)[1] = 0;
    strip->row(2)[6] = 0;
    strip->row(3)[10] = 0;
    return strip;
}

// The colour of the capital H of a strip font.
Pixel565 InkColour(const StripFont& font)
{
    const StripFont::Glyph* h = font.find(U'H');
    const Surface& strip = font.strip();
    for (int32_t y = 1; y < strip.height; ++y)
        for (int32_t x = h->x; x < h->x + h->width; ++x)
            if (strip.row(y)[x] != strip.row(0)[0])
                return strip.row(y)[x];
    return strip.row(0)[0];
}

} // namespace

TEST(ImageCache, GivesTheSameObjectsUntilReleased)
{
    ImageCache cache;
    Surface* face = cache.image(ImageId::ButtonFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(cache.image(ImageId::ButtonFace), face);
    Font* font = cache.font(ImageId::TextFont);
    EXPECT_EQ(cache.font(ImageId::TextFont), font);
    EXPECT_EQ(&dynamic_cast<StripFont*>(font)->strip(), cache.image(ImageId::TextFont))
        << "a font's strip is the image of the same id";
    EXPECT_EQ(cache.imageCount(), 2);
    EXPECT_EQ(cache.fontCount(), 1);
    cache.release();
    EXPECT_EQ(cache.imageCount(), 0);
    EXPECT_EQ(cache.fontCount(), 0);
    // Usable again after a release: the ids are decoded afresh.
    ASSERT_NE(cache.font(ImageId::ButtonFont), nullptr);
    EXPECT_EQ(cache.imageCount(), 1);
}

TEST(ImageCache, GlobalFunctionsShareOneCache)
{
    EXPECT_EQ(GetImage(ImageId::PenSizes), GetImage(ImageId::PenSizes));
    EXPECT_EQ(GetFont(ImageId::EntryFont), GetFont(ImageId::EntryFont));
    EXPECT_EQ(ImageCache::instance().image(ImageId::PenSizes), GetImage(ImageId::PenSizes));
    ReleaseImageCache();
    EXPECT_EQ(ImageCache::instance().imageCount(), 0);
    EXPECT_EQ(ImageCache::instance().fontCount(), 0);
}

TEST(ImageCache, KeyFromPixelMakesTheGreyOfThePenSizeButtonTransparent)
{
    ImageCache cache;
    Surface& sizes = *cache.image(ImageId::PenSizes);
    EXPECT_EQ(sizes.colorKey, -1) << "a new image has no key";
    SetColorKeyFromPixel(sizes, 0, 0);
    EXPECT_EQ(sizes.colorKey, ToRgb565(0xDADADA));
    SurfacePtr target = Filled(15, 21, 0x07E0);
    const Rect cell{45, 0, 60, 21};
    DrawContext(*target).Blit(0, 0, sizes, &cell);
    EXPECT_EQ(target->row(0)[0], 0x07E0) << "background shows through";
    EXPECT_NE(target->row(10)[7], 0x07E0) << "the dot is drawn";
}

TEST(ImageCacheDeathTest, MissingIdEndsTheProgramNamingIt)
{
    EXPECT_EXIT(GetImage(static_cast<ImageId>(999)), testing::ExitedWithCode(255), "999");
    EXPECT_EXIT(GetFont(static_cast<ImageId>(153)), testing::ExitedWithCode(255), "153");
}

TEST(Font, BuildsGlyphsFromTheMarkerRuns)
{
    SurfacePtr strip = TinyStrip();
    const StripFont font(*strip);
    ASSERT_NE(font.find(U' '), nullptr);
    EXPECT_EQ(font.find(U' ')->x, 1);
    EXPECT_EQ(font.find(U' ')->width, 2);
    EXPECT_EQ(font.find(U'!')->x, 5);
    EXPECT_EQ(font.find(U'!')->width, 3);
    EXPECT_EQ(font.find(U'"')->x, 10);
    EXPECT_EQ(font.find(U'"')->width, 1);
    EXPECT_EQ(font.find(U'#'), nullptr);
    EXPECT_FALSE(font.hasGlyph(U'#'));
    EXPECT_EQ(strip->colorKey, 0x8410) << "the key comes from pixel (0, 0)";
    EXPECT_EQ(TextHeight(font), 3);

    // Only glyph pixels are drawn; each glyph advances by its width.
    SurfacePtr target = Filled(8, 3, 0x001F);
    DrawText(font, *target, 0, 0, u"\"! ", 255);
    std::vector<Pixel565> expected(8 * 3, 0x001F);
    expected[2 * 8 + 0] = 0; // '"' row 3 -> target row 2, column 0
    expected[1 * 8 + 2] = 0; // '!' at x 1, its ink in strip column 6
    expected[0 * 8 + 4] = 0; // ' ' at x 4, its ink in strip column 1
    EXPECT_EQ(Pixels(*target), expected);
}

// A strip of nothing but its marker row: no line, no box, and drawing or
// measuring any text is harmless.
TEST(Font, AStripOfOnlyMarkersIsHarmless)
{
    SurfacePtr strip = Filled(6, 1, 0x8410);
    strip->row(0)[2] = 0xFFFF; // the space, 1 wide
    const StripFont font(*strip);
    EXPECT_EQ(TextHeight(font), 0);
    EXPECT_EQ(font.missingGlyphWidth(), 0);
    SurfacePtr target = Filled(4, 4, 0x001F);
    DrawText(font, *target, 0, 0, u"\u00e9 !\u0436", 255);
    EXPECT_EQ(TextWidth(font, u"\u00e9 !\u0436"), 1);
}

// Column 0 marks rows outside the line: two above (where an accent rises),
// one below. The line is the three rows between; text is placed by the line's
// top, so what lies above it is drawn above y.
TEST(Font, RowsMarkedInColumnZeroLieOutsideTheLine)
{
    const Pixel565 grey = 0x8410, white = 0xFFFF;
    SurfacePtr strip = Filled(8, 7, grey);
    for (int32_t y : {1, 2, 6})
        strip->row(y)[0] = white;
    for (int32_t x : {1, 2, 4, 5})
        strip->row(0)[x] = white;
    strip->row(3)[1] = 0; // ' ': ink on the line's first row
    strip->row(1)[4] = 0; // '!': ink in the top row, two rows above the line
    strip->row(6)[5] = 0; //      and in the row below it
    const StripFont font(*strip);
    EXPECT_EQ(TextHeight(font), 3);
    EXPECT_EQ(font.riseAbove(u" "), 0);
    EXPECT_EQ(font.riseAbove(u" ! "), 2);
    SurfacePtr target = Filled(4, 8, 0x001F);
    DrawText(font, *target, 0, 2, u" !", 255);
    std::vector<Pixel565> expected(4 * 8, 0x001F);
    expected[2 * 4 + 0] = 0; // the line's top is y = 2
    expected[0 * 4 + 2] = 0; // two rows above it
    expected[5 * 4 + 3] = 0; // the row below the line's three
    EXPECT_EQ(Pixels(*target), expected);
}

TEST(Font, MainFontMetrics)
{
    ImageCache cache;
    const Font& text = *cache.font(ImageId::TextFont);
    EXPECT_EQ(TextWidth(text, u" "), 4);
    EXPECT_EQ(TextWidth(text, u"  "), 8);
    EXPECT_EQ(TextWidth(text, u""), 0);
    EXPECT_EQ(TextHeight(text), 14);
    const char16_t withControls[] = {u'a', u'\t', u'b', u'\n', u'\r', 0x7F, 0x85, u'c', 0};
    EXPECT_EQ(TextWidth(text, withControls), TextWidth(text, u"abc"));
    EXPECT_EQ(TextWidth(*cache.font(ImageId::ButtonFont), u"Ok"), 14);
    EXPECT_EQ(TextHeight(*cache.font(ImageId::ButtonFont)), 14);
    // Lower-case letters are narrow enough for the dialogs' texts.
    const int32_t alphabet = TextWidth(text, u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_GE(alphabet, 26 * 4);
    EXPECT_LE(alphabet, 26 * 6);
}

// The letters of the languages the program speaks, found by code point in
// every strip: each has a glyph with ink, and the accented ones are not their
// base letter.
TEST(Font, StripsHaveTheLettersOfTheLanguages)
{
    ImageCache cache;
    for (const ImageId id : {ImageId::TextFont, ImageId::EntryFont, ImageId::ButtonFont}) {
        const auto& font = dynamic_cast<const StripFont&>(*cache.font(id));
        const Surface& strip = font.strip();
        auto ink = [&](const StripFont::Glyph& glyph) {
            std::vector<Pixel565> pixels;
            for (int32_t y = 1; y < strip.height; ++y)
                for (int32_t x = glyph.x; x < glyph.x + glyph.width; ++x)
                    pixels.push_back(strip.row(y)[x]);
            return pixels;
        };
        const std::pair<char32_t, char32_t> samples[] = {
            {U'ä', U'a'}, {U'é', U'e'}, {U'ł', U'l'}, {U'ř', U'r'}, {U'ů', U'u'}, {U'ğ', U'g'}, {U'ş', U's'},
            {U'Ž', U'Z'}, {U'Ů', U'U'}, {U'ж', U'x'}, {U'ї', U'i'}, {U'ґ', U'r'}, {U'є', U'e'}, {U'Я', U'R'}};
        for (const auto& [code, base] : samples) {
            const StripFont::Glyph* glyph = font.find(code);
            ASSERT_NE(glyph, nullptr) << static_cast<int32_t>(id) << ": U+" << std::hex << static_cast<uint32_t>(code);
            EXPECT_EQ(glyph->code, code);
            EXPECT_GT(glyph->width, 2);
            const std::vector<Pixel565> pixels = ink(*glyph);
            EXPECT_NE(std::count(pixels.begin(), pixels.end(), strip.row(1)[0]) + 0u, pixels.size());
            EXPECT_NE(pixels, ink(*font.find(base))) << std::hex << static_cast<uint32_t>(code);
        }
        // Every code point of the order has its run, and none is counted missing.
        ResetMissingGlyphCount();
        for (const char32_t code : StripFont::characterOrder())
            EXPECT_TRUE(font.hasGlyph(code))
                << static_cast<int32_t>(id) << ": U+" << std::hex << static_cast<uint32_t>(code);
        EXPECT_EQ(TextWidth(font, WString("Größe Łódź Žluťoučký ĞŞİ Ёжик їжак ґанок").c_str()) > 0, true);
        EXPECT_EQ(MissingGlyphCount(), 0);
        // The capitals' accents rise above the line, and only theirs.
        EXPECT_EQ(font.riseAbove(u"Quillcase"), 0);
        EXPECT_EQ(font.riseAbove(WString("É").c_str()), 1);
        EXPECT_EQ(font.riseAbove(WString("Ů").c_str()), 2);
    }
}

// A code point without a glyph is drawn as a box as wide as it measures, in
// the strip's ink, and counted each time it is measured or drawn; controls
// are neither.
TEST(Font, MissingGlyphIsABoxAndCounted)
{
    ImageCache cache;
    const auto& font = dynamic_cast<const StripFont&>(*cache.font(ImageId::TextFont));
    ResetMissingGlyphCount();
    const char16_t controls[] = {u'\t', u'\n', u'\r', 0x7F, 0x9F, 0};
    EXPECT_EQ(TextWidth(font, controls), 0);
    EXPECT_EQ(MissingGlyphCount(), 0);
    const int32_t box = font.missingGlyphWidth();
    EXPECT_GE(box, 4);
    const char16_t missing[] = {0x2022, 0xFFFD, 0x3B1, 0xD83D, 0xDD8D, 0}; // bullet, U+FFFD, alpha, an emoji
    EXPECT_EQ(TextWidth(font, missing), 4 * box);
    EXPECT_EQ(MissingGlyphCount(), 4);

    SurfacePtr target = Filled(40, 18, 0xFFFF);
    DrawText(font, *target, 2, 2, WString("\xFF").c_str(), 255); // broken UTF-8: U+FFFD
    EXPECT_EQ(MissingGlyphCount(), 5);
    // The box: an outline whose columns all lie in its width, not filled.
    int32_t left = 40, right = -1, top = 18, bottom = -1, inked = 0;
    for (int32_t y = 0; y < 18; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (target->row(y)[x] != 0xFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++inked;
            }
    ASSERT_GE(right, left) << "the box is drawn";
    EXPECT_GE(left, 2);
    EXPECT_LT(right, 2 + box);
    EXPECT_GE(top, 2);
    EXPECT_LT(bottom, 2 + TextHeight(font));
    EXPECT_EQ(inked, 2 * (right - left + 1) + 2 * (bottom - top - 1)) << "an outline";
    EXPECT_GE(bottom - top + 1, 6);
    EXPECT_EQ(target->row(top)[left], InkColour(font)) << "drawn in the letters' colour";

    // Letters after a box are moved by its width.
    SurfacePtr a = Filled(40, 14, 0xFFFF), boxThenA = Filled(40, 14, 0xFFFF);
    DrawText(font, *a, 2 + box, 0, u"A", 255);
    const char16_t mixed[] = {u'\t', 0x2022, u'A', u'\n', 0};
    DrawText(font, *boxThenA, 2, 0, mixed, 255);
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 2 + box; x < 40; ++x)
            EXPECT_EQ(boxThenA->row(y)[x], a->row(y)[x]) << x << ", " << y;
}

TEST(Font, AlphaFromTwoHundredFiftyTwoUpIsOpaque)
{
    ImageCache cache;
    const Font& font = *cache.font(ImageId::EntryFont);
    SurfacePtr opaque = Filled(80, 14, 0x4208), nearly = Filled(80, 14, 0x4208), blended = Filled(80, 14, 0x4208);
    DrawText(font, *opaque, 1, 0, u"QUILL x", 255);
    DrawText(font, *nearly, 1, 0, u"QUILL x", 253);
    DrawText(font, *blended, 1, 0, u"QUILL x", 128);
    EXPECT_EQ(Pixels(*opaque), Pixels(*nearly));
    EXPECT_NE(Pixels(*opaque), Pixels(*blended));
    // Glyph pixels are the text colour, nothing else changes: the magenta
    // background is keyed out completely.
    for (Pixel565 p : Pixels(*opaque))
        EXPECT_TRUE(p == 0x4208 || p == ToRgb565(0x6F3421)) << p;
}

TEST(Font, TextLeftOfTheTargetIsClipped)
{
    ImageCache cache;
    const Font& font = *cache.font(ImageId::TextFont);
    SurfacePtr whole = Filled(60, 14, 0xFFFF), clipped = Filled(55, 14, 0xFFFF);
    DrawText(font, *whole, 0, 0, u"Wave", 255);
    DrawText(font, *clipped, -5, 0, u"Wave", 255);
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 55; ++x)
            EXPECT_EQ(clipped->row(y)[x], whole->row(y)[x + 5]) << x << ", " << y;
}

TEST(Font, SecondUnderscoreTakesTheLastRun)
{
    ImageCache cache;
    struct Case {
        ImageId id;
        int32_t run; // the run whose picture the underscore shows
    };
    for (const Case& c : {Case{ImageId::TextFont, 95}, Case{ImageId::EntryFont, 95}, Case{ImageId::ButtonFont, 95}}) {
        const auto& font = dynamic_cast<const StripFont&>(*cache.font(c.id));
        const Surface& strip = font.strip();
        std::vector<int32_t> starts;
        for (int32_t x = 0; x < strip.width; ++x)
            if (strip.row(0)[x] == 0xFFFF && (x == 0 || strip.row(0)[x - 1] != 0xFFFF))
                starts.push_back(x);
        ASSERT_GT(static_cast<int32_t>(starts.size()), c.run);
        EXPECT_EQ(font.find(U'_')->x, starts[c.run]) << static_cast<int32_t>(c.id);
        EXPECT_EQ(font.find(U'~')->x, starts[94]) << static_cast<int32_t>(c.id);
    }
}
