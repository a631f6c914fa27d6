// Sections: feedback wait; ImageWidget; ImageButton; BoxWidget; CaptionButton.

#include "ui/image_widgets.h"

#include <algorithm>

#include "raster/font.h"
#include "ui/damage_list.h"
#include "ui/look_digest.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"

namespace {

// Press feedback: the current screen keeps drawing its widgets and running
// its effects for ms milliseconds, handing no input to anyone; a tap that
// arrives meanwhile is dropped when the wait ends.
void feedbackWait(int32_t ms)
{
    if (Screen* screen = currentScreen())
        screen->modalWait(ms);
}

// Press feedback that moves the widget one pixel right and down for ms
// milliseconds. The wait runs the screen, which may take the widget off it:
// it is held until the feedback is over.
void shiftedWait(Widget& widget, int32_t ms)
{
    const Ref<Widget> held(&widget);
    const int32_t oldX = widget.x, oldY = widget.y;
    widget.SetPosition(oldX + 1, oldY + 1);
    feedbackWait(ms);
    widget.SetPosition(oldX, oldY);
}

// The bounds of a width x height widget placed by its anchor offsets.
Rect anchoredBounds(const Widget& widget, int32_t width, int32_t height)
{
    const int32_t left = widget.x - widget.anchorX, top = widget.y - widget.anchorY;
    return Rect{left, top, left + width, top + height};
}

int32_t fontWidth(const Font* font, const WString& text) { return font ? TextWidth(*font, text) : 0; }

} // namespace

// ---- ImageWidget ----------------------------------------------------------

ImageWidget::ImageWidget(int32_t x_, int32_t y_, int32_t layer_, Surface* image_, int32_t srcX_, int32_t srcY_,
                         int32_t srcW_, int32_t srcH_, bool visible_, bool tappable_)
    : Widget(x_, y_, layer_, visible_, tappable_), image(image_), srcX(srcX_), srcY(srcY_), srcW(srcW_), srcH(srcH_)
{
    if (srcW == -1)
        srcW = image ? image->width : 0;
    if (srcH == -1)
        srcH = image ? image->height : 0;
    surveyEveryFrame = false;
}

void ImageWidget::Draw(Surface& target)
{
    if (!image || srcW <= 0 || srcH <= 0)
        return;
    const Rect source{srcX, srcY, srcX + srcW, srcY + srcH};
    DrawContext context(target);
    context.SetGlobalAlpha(alpha);
    if (masked && mask)
        context.BlitMasked(x - anchorX, y - anchorY, *image, *mask, &source);
    else
        context.Blit(x - anchorX, y - anchorY, *image, &source);
}

bool ImageWidget::Hits(int32_t px, int32_t py) const { return visible && tappable && HitBounds().contains(px, py); }

bool ImageWidget::Tap(int32_t px, int32_t py)
{
    const bool hit = Hits(px, py);
    if (hit && pressShift)
        shiftedWait(*this, 40);
    return hit;
}

void ImageWidget::GetBounds(Rect& out) const { out = anchoredBounds(*this, srcW, srcH); }

void ImageWidget::SetAlpha(uint32_t newAlpha)
{
    alpha = newAlpha;
    LookChanged();
}

uint64_t ImageWidget::Survey(Rect& bounds, DamageList& damage) const
{
    bounds = anchoredBounds(*this, srcW, srcH);
    shownSurfaces_[0] = image;
    shownSurfaces_[1] = masked ? mask : nullptr;
    if ((image && !image->changed.empty()) || (masked && mask && !mask->changed.empty()))
        ImageWidget::SurfaceChanges(damage);
    return ImageWidget::Look();
}

uint64_t ImageWidget::Look() const
{
    LookDigest d;
    d.add(image).add(mask).add(static_cast<uint64_t>(srcX)).add(static_cast<uint64_t>(srcY));
    d.add(static_cast<uint64_t>(alpha)).add(static_cast<uint64_t>(masked));
    return d.add(static_cast<uint64_t>(image ? image->colorKey : -1)).value();
}

void ImageWidget::SurfaceChanges(DamageList& damage) const
{
    const Rect source{srcX, srcY, srcX + srcW, srcY + srcH};
    const int32_t dx = x - anchorX - srcX, dy = y - anchorY - srcY;
    if (image && !image->changed.empty())
        damage.addSurfaceChange(*image, source, dx, dy);
    if (masked && mask && !mask->changed.empty())
        damage.addSurfaceChange(*mask, source, dx, dy);
}

void ImageWidget::SetFrame(int32_t col, int32_t row)
{
    srcX = col * srcW;
    srcY = row * srcH;
    LookChanged();
}

// A zero-sized cell has no frames; answering 0 keeps the division safe.
int32_t ImageWidget::GetFrame() const { return srcW > 0 ? srcX / srcW : 0; }

int32_t ImageWidget::GetFrameCount() const { return srcW > 0 && image ? image->width / srcW : 0; }

void ImageWidget::SetSourceRect(int32_t sx, int32_t sy, int32_t sw, int32_t sh)
{
    srcX = sx;
    srcY = sy;
    srcW = sw;
    srcH = sh;
    LookChanged();
}

// ---- ImageButton ----------------------------------------------------------

ImageButton::ImageButton(int32_t x_, int32_t y_, int32_t layer_, Surface* image_, int32_t pressTime_)
    : ImageWidget(x_, y_, layer_, image_, 0, 0, -1, -1, true, false), pressTime(pressTime_)
{ }

bool ImageButton::Tap(int32_t px, int32_t py)
{
    const bool hit = Hits(px, py);
    if (hit) {
        shiftedWait(*this, pressTime);
        feedbackWait(5);
    }
    return hit;
}

// ---- BoxWidget ------------------------------------------------------------

BoxWidget::BoxWidget(int32_t x_, int32_t y_, int32_t layer_, int32_t width_, int32_t height_, RgbColor fillColour_,
                     bool visible_, bool tappable_)
    : Widget(x_, y_, layer_, visible_, tappable_), width(width_), height(height_), fillColour(fillColour_)
{ }

void BoxWidget::Draw(Surface& target)
{
    Rect rect = GetBounds();
    if (rect.empty())
        return;
    DrawContext context(target);
    context.SetGlobalAlpha(fillAlpha);
    context.FillRect(rect, ToRgb565(fillColour));
    // Rings from the outer edge inwards, each one pixel further in.
    for (int32_t ring = 0; ring < borderRings && !rect.empty(); ++ring) {
        context.SetGlobalAlpha(borderAlpha);
        context.DrawRect(rect, ToRgb565(borderColour));
        rect = Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    if (showCaption && captionFont) {
        const int32_t cx = rect.left + (rect.right - rect.left) / 2;
        const int32_t cy = rect.top + (rect.bottom - rect.top) / 2;
        DrawText(*captionFont, target, cx - TextWidth(*captionFont, caption) / 2, cy - TextHeight(*captionFont) / 2 - 1,
                 caption, 255);
    }
}

bool BoxWidget::Tap(int32_t px, int32_t py)
{
    const bool hit = HitBounds().contains(px, py);
    if (hit) {
        // The wait runs the screen: the box is held through it.
        const Ref<Widget> held(this);
        const uint32_t oldAlpha = fillAlpha;
        SetAlpha(pressedAlpha);
        feedbackWait(50);
        SetAlpha(oldAlpha);
        feedbackWait(5);
    }
    return hit;
}

void BoxWidget::GetBounds(Rect& out) const { out = anchoredBounds(*this, width, height); }

void BoxWidget::SetAlpha(uint32_t newAlpha) { fillAlpha = newAlpha; }

uint64_t BoxWidget::Look() const
{
    LookDigest d;
    d.add(static_cast<uint64_t>(fillColour)).add(static_cast<uint64_t>(borderColour));
    d.add(static_cast<uint64_t>(fillAlpha)).add(static_cast<uint64_t>(borderAlpha));
    d.add(static_cast<uint64_t>(borderRings)).add(static_cast<uint64_t>(showCaption));
    return d.add(captionFont).add(caption).value();
}

void BoxWidget::SetSize(int32_t w, int32_t h)
{
    width = w;
    height = h;
    SetPosition(x, y);
}

void BoxWidget::SetCaption(const WString& text, Font* font, bool show)
{
    caption = text;
    captionFont = font;
    showCaption = show;
}

// ---- CaptionButton --------------------------------------------------------

CaptionButton::CaptionButton(int32_t x_, int32_t y_, int32_t layer_, const WString& caption_, Surface* normalFace_,
                             Surface* pressedFace_, Surface* faceMask_, Font* font_, bool visible_)
    : Widget(x_, y_, layer_, visible_, true), normalFace(normalFace_), pressedFace(pressedFace_), faceMask(faceMask_),
      font(font_), caption(caption_)
{
    computeWidth();
}

int32_t CaptionButton::faceWidth() const { return normalFace ? normalFace->width : 0; }

int32_t CaptionButton::faceHeight() const { return normalFace ? normalFace->height : 0; }

int32_t CaptionButton::lineStep() const { return font ? TextHeight(*font) : 0; }

int32_t CaptionButton::shownFaceHeight() const { return faceHeight() + std::max(lineCount() - 1, 0) * lineStep(); }

int32_t CaptionButton::textTop() const { return faceHeight() / 2 - lineStep() / 2 + 1; }

namespace {
constexpr int32_t kSymbolGap = 3; // between the symbol and the caption
}

int32_t CaptionButton::contentWidth() const
{
    int32_t text = 0;
    for (const WString& line : lines_)
        text = std::max(text, fontWidth(font, line));
    return symbol ? symbol->width + kSymbolGap + text : text;
}

void CaptionButton::computeWidth()
{
    lines_.clear();
    int32_t start = 0;
    for (;;) {
        const int32_t end = caption.findChar(u'\n', start);
        if (end < 0) {
            lines_.push_back(start < caption.length() ? caption.substring(start, caption.length() - start) : WString());
            break;
        }
        lines_.push_back(end > start ? caption.substring(start, end - start) : WString());
        start = end + 1;
    }
    // Ink beyond the face: the first line's accents above, the last line's
    // cedillas below.
    const int32_t inkTop = textTop() - (font ? font->riseAbove(lines_.front().c_str()) : 0);
    const int32_t inkBottom = textTop() + (lineCount() - 1) * lineStep() + lineStep() +
                              (font ? font->dropBelow(lines_.back().c_str()) : 0);
    inkAbove_ = std::max(-inkTop, 0);
    inkBelow_ = std::max(inkBottom - shownFaceHeight(), 0);
    const int32_t natural = std::max(contentWidth() + 2 * captionMargin, faceWidth());
    width = std::max(natural, minWidth_);
}

Rect CaptionButton::faceBounds() const
{
    const int32_t fh = shownFaceHeight();
    Rect out;
    switch (hAlign) {
    case 1: out.left = x - width / 2; break;
    case 2: out.left = x - width; break;
    default: out.left = x; break;
    }
    switch (vAlign) {
    case 1: out.top = y - fh / 2; break;
    case 2: out.top = y - fh; break;
    default: out.top = y; break;
    }
    out.right = out.left + width;
    out.bottom = out.top + fh;
    return out;
}

void CaptionButton::GetBounds(Rect& out) const
{
    out = faceBounds();
    out.top -= inkAbove_;
    out.bottom += inkBelow_;
}

void CaptionButton::Draw(Surface& target)
{
    Surface* face = pressed ? pressedFace : normalFace;
    if (!face || !faceMask)
        return;
    const int32_t fw = face->width, fh = face->height;
    const int32_t half = fw / 2;
    const int32_t mid = half - 5; // the face's middle ten columns are mid..mid + 9
    const int32_t extra = std::max(width - fw, 0);
    const int32_t tiles = extra / 10, rest = extra % 10;
    const Rect bounds = faceBounds();
    const int32_t L = bounds.left, T = bounds.top;

    DrawContext context(target);
    context.SetGlobalAlpha(alpha);
    // The face's rows [top, bottom) at y, stretched to the width.
    const auto drawRows = [&](int32_t top, int32_t bottom, int32_t y) {
        const Rect leftHalf{0, top, half, bottom};
        context.BlitMasked(L, y, *face, *faceMask, &leftHalf);
        const Rect tile{mid, top, mid + 10, bottom};
        for (int32_t k = 0; k < tiles; ++k)
            context.BlitMasked(L + half + 10 * k, y, *face, *faceMask, &tile);
        if (rest > 0) {
            const Rect restPiece{mid, top, mid + rest, bottom};
            context.BlitMasked(L + half + 10 * tiles, y, *face, *faceMask, &restPiece);
        }
        const Rect rightHalf{half, top, fw, bottom};
        context.BlitMasked(L + half + extra, y, *face, *faceMask, &rightHalf);
    };
    const int32_t taller = bounds.height() - fh;
    if (taller <= 0) {
        drawRows(0, fh, T);
    } else {
        const int32_t middle = fh / 2;
        drawRows(0, middle, T);
        for (int32_t k = 0; k < taller; ++k)
            drawRows(middle, middle + 1, T + middle + k);
        drawRows(middle, fh, T + middle + taller);
    }

    int32_t textLeft = L + width / 2 - contentWidth() / 2;
    if (symbol && symbolMask) {
        context.BlitMasked(textLeft, T + (fh - symbol->height) / 2, *symbol, *symbolMask, nullptr);
        textLeft += symbol->width + kSymbolGap;
    }
    if (!font)
        return;
    const int32_t textWidth = contentWidth() - (symbol ? symbol->width + kSymbolGap : 0);
    for (int32_t i = 0; i < lineCount(); ++i) {
        const WString& line = lines_[static_cast<size_t>(i)];
        // One line stands where the whole caption would; more are centred each.
        const int32_t left = lineCount() == 1 ? textLeft : textLeft + (textWidth - fontWidth(font, line)) / 2;
        DrawText(*font, target, left, T + textTop() + i * lineStep(), line, alpha);
    }
}

bool CaptionButton::Tap(int32_t px, int32_t py)
{
    // Only a hit draws a frame while pressed is set, so only a hit shows the
    // pressed face. The feedback runs the screen: the button is held through it.
    const Ref<Widget> held(this);
    pressed = true;
    const bool hit = visible && tappable && HitBounds().contains(px, py);
    if (hit)
        shiftedWait(*this, 100);
    pressed = false;
    return hit;
}

void CaptionButton::SetAlpha(uint32_t newAlpha) { alpha = newAlpha; }

uint64_t CaptionButton::Look() const
{
    LookDigest d;
    d.add(normalFace).add(pressedFace).add(faceMask).add(font).add(static_cast<uint64_t>(pressed));
    return d.add(static_cast<uint64_t>(alpha)).add(caption).value();
}

// The faces are drawn stretched: a change to one repaints the whole button.
void CaptionButton::SurfaceChanges(DamageList& damage) const
{
    const Rect bounds = GetBounds();
    for (Surface* face : {normalFace, pressedFace, faceMask})
        if (face)
            damage.addSurfaceChange(*face, face->bounds(), 0, 0, &bounds);
}

void CaptionButton::SetCaption(const WString& text)
{
    caption = text;
    computeWidth();
}

void CaptionButton::SetSymbol(Surface* image, Surface* mask)
{
    symbol = image;
    symbolMask = image ? mask : nullptr;
    computeWidth();
}

void CaptionButton::SetMinWidth(int32_t w)
{
    minWidth_ = w;
    computeWidth();
}

void CaptionButton::SetAlignCodes(int32_t h, int32_t v)
{
    hAlign = h;
    vAlign = v;
}
