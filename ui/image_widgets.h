#pragma once

// The picture and button widgets: ImageWidget (a rectangle of a surface,
// optionally masked; also the canvas), ImageButton (an image with a press
// time), BoxWidget (a filled, bordered box with an optional caption) and
// CaptionButton (a small face image stretched to fit its caption). Each plays
// its own tap feedback through a short modal wait of the current screen.
// None of them owns the images, masks or fonts it shows.

#include <cstdint>
#include <vector>

#include "foundation/wstring.h"
#include "raster/raster.h"
#include "ui/widget.h"

class Font;

// Surveyed only when it changed (Widget::LookChanged): its setters say so,
// and whoever writes image, mask, masked, the source rectangle or alpha
// directly after it was first drawn must too.
class ImageWidget : public Widget {
public:
    // A source width or height of -1 means that of the image.
    ImageWidget(int32_t x, int32_t y, int32_t layer, Surface* image, int32_t srcX, int32_t srcY, int32_t srcW,
                int32_t srcH, bool visible, bool tappable);

    void Draw(Surface& target) override;
    bool Tap(int32_t px, int32_t py) override;
    void GetBounds(Rect& out) const override;
    using Widget::GetBounds;
    void SetAlpha(uint32_t newAlpha) override;
    uint64_t Look() const override;
    void SurfaceChanges(DamageList& damage) const override;
    uint64_t Survey(Rect& bounds, DamageList& damage) const override;

    // Cells of srcW x srcH: column col, row row.
    virtual void SetFrame(int32_t col, int32_t row);
    virtual int32_t GetFrame() const;
    virtual int32_t GetFrameCount() const;

    // Repaints the widget whole even when the surface has the old one's
    // address (Widget::LookReplaced).
    void SetImage(Surface* newImage)
    {
        image = newImage;
        LookReplaced();
    }
    void SetSourceRect(int32_t sx, int32_t sy, int32_t sw, int32_t sh);

    Surface* image;
    Surface* mask = nullptr;
    int32_t srcX;
    int32_t srcY;
    int32_t srcW;
    int32_t srcH;
    uint32_t alpha = 255;
    bool masked = false;
    bool pressShift = false;

    // Visible, tappable and within the hit area (HitBounds).
    bool Hits(int32_t px, int32_t py) const override;
};

// Shows its whole image; a hit shifts it one pixel down and right for
// pressTime ms. Starts visible and not tappable.
class ImageButton : public ImageWidget {
public:
    ImageButton(int32_t x, int32_t y, int32_t layer, Surface* image, int32_t pressTime);

    bool Tap(int32_t px, int32_t py) override;

    int32_t pressTime;
};

class BoxWidget : public Widget {
public:
    BoxWidget(int32_t x, int32_t y, int32_t layer, int32_t width, int32_t height, RgbColor fillColour, bool visible,
              bool tappable);

    void Draw(Surface& target) override;
    // Hit-tests only; visibility and tappability are the caller's business.
    bool Tap(int32_t px, int32_t py) override;
    void GetBounds(Rect& out) const override;
    using Widget::GetBounds;
    // The fill alpha; the border keeps borderAlpha.
    void SetAlpha(uint32_t newAlpha) override;
    uint64_t Look() const override;

    void SetSize(int32_t w, int32_t h);
    void SetCaption(const WString& text, Font* font, bool show);

    int32_t width;
    int32_t height;
    RgbColor fillColour;
    RgbColor borderColour = 0;
    uint32_t fillAlpha = 255;
    uint32_t borderAlpha = 255;
    const uint32_t pressedAlpha = 180;
    int32_t borderRings = 0;
    bool showCaption = false;
    WString caption;
    Font* captionFont = nullptr;
};

// A caption on a face stretched in three slices: the left half, ten-column
// middle tiles, the right half. An optional symbol (a masked image) stands
// left of the caption, and the face grows to hold it. A caption with line
// breaks (a title too long for one line) is drawn line under line, centred,
// and the face grows by a line's height for each line after the first, its
// middle row repeated. Accents or cedillas that reach past the face are
// drawn and lie inside the bounds. Always tappable.
class CaptionButton : public Widget {
public:
    CaptionButton(int32_t x, int32_t y, int32_t layer, const WString& caption, Surface* normalFace,
                  Surface* pressedFace, Surface* faceMask, Font* font, bool visible);

    // The position is placed by the alignment codes, not by anchor offsets.
    void SetAnchorOffset(int32_t, int32_t) override { }
    void SetAlignment(int32_t, int32_t) override { }
    void Draw(Surface& target) override;
    bool Tap(int32_t px, int32_t py) override;
    void GetBounds(Rect& out) const override;
    using Widget::GetBounds;
    void SetAlpha(uint32_t newAlpha) override;
    uint64_t Look() const override;
    void SurfaceChanges(DamageList& damage) const override;

    void SetCaption(const WString& text);
    // The symbol before the caption; a null image takes it away.
    void SetSymbol(Surface* image, Surface* mask);
    void SetMinWidth(int32_t w);
    void SetAlignCodes(int32_t h, int32_t v);
    // The symbol, its gap and the caption's widest line, side by side.
    int32_t contentWidth() const;
    // The face's height as drawn, lines included.
    int32_t shownFaceHeight() const;
    int32_t lineCount() const { return static_cast<int32_t>(lines_.size()); }

    Surface* normalFace;
    Surface* pressedFace;
    Surface* faceMask;
    Font* font;
    WString caption;
    Surface* symbol = nullptr;
    Surface* symbolMask = nullptr;
    int32_t width = 0;
    int32_t captionMargin = 10;
    bool pressed = false;
    uint32_t alpha = 255;
    int32_t hAlign = 0;
    int32_t vAlign = 0;

private:
    void computeWidth();
    int32_t faceWidth() const;
    int32_t faceHeight() const;
    int32_t lineStep() const;
    // The face as drawn; the bounds add the ink that reaches past it.
    Rect faceBounds() const;
    // The top of the first line's text, from the face's top.
    int32_t textTop() const;

    int32_t minWidth_ = 0;
    std::vector<WString> lines_;
    int32_t inkAbove_ = 0;
    int32_t inkBelow_ = 0;
};
