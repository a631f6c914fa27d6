// The image cache and the bitmap fonts on the program's own images.

#include <gtest/gtest.h>

#include <vector>

#include "raster/font.h"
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

} // namespace

TEST(ImageCache, GivesTheSameObjectsUntilReleased)
{
    ImageCache cache;
    Surface* face = cache.image(ImageId::ButtonFace);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(cache.image(ImageId::ButtonFace), face);
    Font* font = cache.font(ImageId::TextFont);
    EXPECT_EQ(cache.font(ImageId::TextFont), font);
    EXPECT_EQ(&font->strip(), cache.image(ImageId::TextFont)) << "a font's strip is the image of the same id";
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
    Font font(*strip);
    EXPECT_EQ(font.glyph(u' ').x, 1);
    EXPECT_EQ(font.glyph(u' ').width, 2);
    EXPECT_EQ(font.glyph(u'!').x, 5);
    EXPECT_EQ(font.glyph(u'!').width, 3);
    EXPECT_EQ(font.glyph(u'"').x, 10);
    EXPECT_EQ(font.glyph(u'"').width, 1);
    EXPECT_EQ(font.glyph(u'#').width, 0);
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

TEST(Font, MainFontMetrics)
{
    ImageCache cache;
    const Font& text = *cache.font(ImageId::TextFont);
    EXPECT_EQ(TextWidth(text, u" "), 4);
    EXPECT_EQ(TextWidth(text, u"  "), 8);
    EXPECT_EQ(TextWidth(text, u""), 0);
    EXPECT_EQ(TextHeight(text), 14);
    const char16_t withControls[] = {u'a', u'\t', u'b', u'\n', u'\r', 300, u'c', 0};
    EXPECT_EQ(TextWidth(text, withControls), TextWidth(text, u"abc"));
    const char16_t high[] = {300, 127, 255, 0};
    EXPECT_EQ(TextWidth(text, high), 0);
    EXPECT_EQ(TextWidth(*cache.font(ImageId::ButtonFont), u"Ok"), 14);
    EXPECT_EQ(TextHeight(*cache.font(ImageId::ButtonFont)), 14);
    // Lower-case letters are narrow enough for the dialogs' texts.
    const int32_t alphabet = TextWidth(text, u"abcdefghijklmnopqrstuvwxyz");
    EXPECT_GE(alphabet, 26 * 4);
    EXPECT_LE(alphabet, 26 * 6);
}

TEST(Font, CharactersWithoutGlyphDrawNothing)
{
    ImageCache cache;
    const Font& font = *cache.font(ImageId::TextFont);
    SurfacePtr target = Filled(40, 14, 0xFFFF);
    const std::vector<Pixel565> blank = Pixels(*target);
    const char16_t nothing[] = {u'\t', u'\n', u'\r', 300, 0x2022, 0};
    DrawText(font, *target, 2, 0, nothing, 255);
    EXPECT_EQ(Pixels(*target), blank);
    DrawText(font, *target, 2, 0, u"A", 255);
    const std::vector<Pixel565> withA = Pixels(*target);
    EXPECT_NE(withA, blank);
    SurfacePtr again = Filled(40, 14, 0xFFFF);
    const char16_t mixed[] = {u'\t', 300, u'A', u'\n', 0};
    DrawText(font, *again, 2, 0, mixed, 255);
    EXPECT_EQ(Pixels(*again), withA) << "the A is not moved by characters of width 0";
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
    for (const Case& c : {Case{ImageId::TextFont, 95}, Case{ImageId::EntryFont, 95}, Case{ImageId::ButtonFont, 63}}) {
        const Font& font = *cache.font(c.id);
        const Surface& strip = font.strip();
        std::vector<int32_t> starts;
        for (int32_t x = 0; x < strip.width; ++x)
            if (strip.row(0)[x] == 0xFFFF && (x == 0 || strip.row(0)[x - 1] != 0xFFFF))
                starts.push_back(x);
        ASSERT_GT(static_cast<int32_t>(starts.size()), c.run);
        EXPECT_EQ(font.glyph(u'_').x, starts[c.run]) << static_cast<int32_t>(c.id);
        EXPECT_EQ(font.glyph(u'~').x, starts[94]) << static_cast<int32_t>(c.id);
    }
}
