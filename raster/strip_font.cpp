#include "raster/strip_font.h"

#include <algorithm>

namespace {

constexpr Pixel565 kMarker = 0xFFFF;

std::u32string MakeCharacterOrder()
{
    std::u32string order;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        order += c;
    order += U'_';
    for (char32_t c = 0xA0; c <= 0x17E; ++c)
        order += c;
    for (char32_t c = 0x400; c <= 0x45F; ++c)
        order += c;
    order += U"\u0490\u0491";
    return order;
}

} // namespace

const std::u32string& StripFont::characterOrder()
{
    static const std::u32string order = MakeCharacterOrder();
    return order;
}

StripFont::StripFont(Surface& strip) : strip_(strip)
{
    DrawContext context(strip);
    const Pixel565 background = context.GetPixel(0, 0);
    int32_t above = 0;
    while (1 + above < strip.height && context.GetPixel(0, 1 + above) == kMarker)
        ++above;
    int32_t below = 0;
    while (strip.height - 1 - below > 1 + above && context.GetPixel(0, strip.height - 1 - below) == kMarker)
        ++below;
    rowsAbove_ = above;
    lineHeight_ = strip.height - 1 - above - below;

    const std::u32string& order = characterOrder();
    size_t i = 0;
    int32_t runStart = -1;
    for (int32_t x = 1; x <= strip.width && i < order.size(); ++x) {
        if (x < strip.width && context.GetPixel(x, 0) == kMarker) {
            if (runStart < 0)
                runStart = x;
            continue;
        }
        if (runStart < 0)
            continue;
        Glyph glyph{order[i++], runStart, x - runStart, 0};
        for (int32_t row = 1; row <= above && glyph.rise == 0; ++row)
            for (int32_t gx = glyph.x; gx < x; ++gx)
                if (context.GetPixel(gx, row) != background) {
                    glyph.rise = above - row + 1;
                    break;
                }
        for (int32_t row = strip.height - below; row < strip.height; ++row)
            for (int32_t gx = glyph.x; gx < x; ++gx)
                if (context.GetPixel(gx, row) != background) {
                    glyph.drop = row - (strip.height - below) + 1;
                    break;
                }
        glyphs_.push_back(glyph);
        runStart = -1;
    }
    // A code point given twice (the underscore) keeps its later run.
    std::stable_sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    std::vector<Glyph> unique;
    for (const Glyph& glyph : glyphs_) {
        if (!unique.empty() && unique.back().code == glyph.code)
            unique.back() = glyph;
        else
            unique.push_back(glyph);
    }
    glyphs_ = std::move(unique);
    makeMissingGlyphBox();
    SetColorKeyFromPixel(strip, 0, 0);
}

// An outlined box as tall as the capital H (the middle half of the line
// without one) in the colour of the strip's ink, one blank column after it.
void StripFont::makeMissingGlyphBox()
{
    DrawContext context(strip_);
    const Pixel565 background = context.GetPixel(0, 0);
    int32_t top = 1 + rowsAbove_ + lineHeight_ / 4, bottom = 1 + rowsAbove_ + lineHeight_ * 3 / 4;
    Pixel565 ink = 0;
    bool inkFound = false;
    if (const Glyph* h = find(U'H')) {
        int32_t first = strip_.height, last = -1;
        for (int32_t y = 1; y < strip_.height; ++y)
            for (int32_t x = h->x; x < h->x + h->width; ++x)
                if (context.GetPixel(x, y) != background) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                    ink = context.GetPixel(x, y);
                    inkFound = true;
                }
        if (last >= first) {
            top = first;
            bottom = last + 1;
        }
    }
    for (int32_t y = 1; y < strip_.height && !inkFound; ++y)
        for (int32_t x = 1; x < strip_.width && !inkFound; ++x)
            if (context.GetPixel(x, y) != background) {
                ink = context.GetPixel(x, y);
                inkFound = true;
            }
    if (!inkFound)
        ink = static_cast<Pixel565>(~background);

    const int32_t boxWidth = std::max(3, (bottom - top) * 5 / 8);
    box_ = CreateSurface(boxWidth + 1, strip_.height - 1);
    if (!box_)
        return; // a strip of no rows, or no memory: the box takes no room
    DrawContext box(*box_);
    box.FillRect({0, 0, box_->width, box_->height}, background);
    const Rect outline{0, top - 1, boxWidth, bottom - 1};
    box.FillRect(outline, ink);
    if (outline.right - outline.left > 2 && outline.bottom - outline.top > 2)
        box.FillRect({outline.left + 1, outline.top + 1, outline.right - 1, outline.bottom - 1}, background);
    SetColorKeyFromPixel(*box_, 0, 0);
}

const StripFont::Glyph* StripFont::find(char32_t code) const
{
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), code,
                                     [](const Glyph& glyph, char32_t wanted) { return glyph.code < wanted; });
    return it != glyphs_.end() && it->code == code ? &*it : nullptr;
}

int32_t StripFont::riseAbove(const char16_t* text) const
{
    int32_t rise = 0;
    while (const char32_t code = NextCodePoint(text))
        if (const Glyph* glyph = find(code))
            rise = std::max(rise, glyph->rise);
    return rise;
}

int32_t StripFont::dropBelow(const char16_t* text) const
{
    int32_t drop = 0;
    while (const char32_t code = NextCodePoint(text))
        if (const Glyph* glyph = find(code))
            drop = std::max(drop, glyph->drop);
    return drop;
}

int32_t StripFont::measure(const char16_t* text) const
{
    int32_t width = 0;
    while (const char32_t code = NextCodePoint(text)) {
        if (IsControlCharacter(code))
            continue;
        if (const Glyph* glyph = find(code)) {
            width += glyph->width;
        } else {
            CountMissingGlyph();
            width += missingGlyphWidth();
        }
    }
    return width;
}

void StripFont::draw(Surface& target, int32_t x, int32_t y, const char16_t* text, uint32_t alpha) const
{
    DrawContext context(target);
    context.SetGlobalAlpha(alpha);
    const int32_t top = y - rowsAbove_;
    while (const char32_t code = NextCodePoint(text)) {
        if (IsControlCharacter(code))
            continue;
        if (const Glyph* glyph = find(code)) {
            const Rect source{glyph->x, 1, glyph->x + glyph->width, strip_.height};
            context.Blit(x, top, strip_, &source);
            x += glyph->width;
        } else {
            CountMissingGlyph();
            if (box_)
                context.Blit(x, top, *box_);
            x += missingGlyphWidth();
        }
    }
}
