// The pencil engine: a stroke is one stamp where the stylus came down and one
// stamp per pixel step along the straight line to every following stylus
// point. A pencil stamp lays the pencil's colour through the pen size's soft
// mask, faded by the paper texture under it and by an alpha made of the pen
// size, the pressure and a random jitter; the eraser lays the page's canvas
// colour through a soft dot.

#include <cstdlib>
#include <utility>

#include "drawing/main_screen.h"
#include "drawing/settings_store.h"

namespace {

struct PenSize {
    int32_t baseAlpha;
    int32_t alphaJitter;
};

constexpr PenSize kPenSizeTable[MainScreen::kPenSizes] = {
    {25, 35},
    {25, 35},
    {15, 30},
    {15, 25},
};

// The paper texture repeats every 30 pixels on the page, in both directions.
constexpr int32_t kTexturePeriod = 30;

} // namespace

void MainScreen::stylusDown(int32_t x, int32_t y)
{
    lastX = x;
    lastY = y;
    DialogStylusDown(x, y);
}

void MainScreen::stylusMove(int32_t x, int32_t y)
{
    if (!drawing)
        return;
    // The page keys act at once, also in the middle of a stroke: the page the
    // stroke goes on with must be written at the end too.
    pageModified[page] = true;
    if (lastX != -1)
        DrawSegment(lastX, lastY, x, y);
    lastX = x;
    lastY = y;
}

void MainScreen::stylusUp(int32_t, int32_t)
{
    drawing = false;
    lastX = -1;
}

void MainScreen::BeginStroke(int32_t x, int32_t y)
{
    pageModified[page] = true;
    drawing = true;
    Stamp(x, y);
}

void MainScreen::Stamp(int32_t x, int32_t y)
{
    if (activeEraser) {
        Erase(x, y);
        return;
    }
    const int32_t s = penSize;
    Surface* image = pencilStamp[s];
    Surface* texture = stampTexture[s].get();
    Surface* shaped = stampShape[s].get();
    Surface* sheet = pages[page].get();
    if (!image || !texture || !shaped || !sheet || !stampMask[s] || !paperTextures[paper])
        return;
    const int32_t w = image->width;
    const int32_t a = StampAlpha(std::rand());

    // The texture piece under the stamp, anchored to the page. Points left of
    // or above the page (a script, a stylus dragged off the display) take the
    // remainder that the period continues with, so the piece always lies in
    // the texture.
    const int32_t tx = (x % kTexturePeriod + kTexturePeriod) % kTexturePeriod;
    const int32_t ty = (y % kTexturePeriod + kTexturePeriod) % kTexturePeriod;
    const Rect whole{0, 0, w, w};
    const Rect piece{tx, ty, tx + w, ty + w};
    DrawContext onTexture(*texture);
    onTexture.FillRect(whole, 0);
    onTexture.Blit(0, 0, *paperTextures[paper], &piece);

    // The piece faded towards black by the stamp's mask: the stamp's weights.
    DrawContext onShape(*shaped);
    onShape.FillRect(whole, 0);
    onShape.BlitMasked(0, 0, *texture, *stampMask[s]);

    // a never reaches 252, so this blends: each page pixel moves towards the
    // pencil colour by ((m * a) >> 8) / 32, m being the weight in the shape.
    DrawContext onPage(*sheet);
    onPage.SetGlobalAlpha(static_cast<uint32_t>(a));
    onPage.BlitMasked(x - w / 2, y - w / 2, *image, *shaped);
}

int32_t MainScreen::StampAlpha(int32_t r) const
{
    const PenSize& size = kPenSizeTable[penSize];
    const int32_t a = (size.baseAlpha + r % size.alphaJitter) * (pressure + 1);
    return a >= 254 ? 254 : a;
}

void MainScreen::Erase(int32_t x, int32_t y)
{
    Surface* sheet = pages[page].get();
    if (!sheet || !eraserStamp || !eraserMask)
        return;
    DrawContext onPage(*sheet);
    // The 2 x 2 block with (x, y) at its bottom-right becomes exactly the
    // canvas colour; the soft dot around it moves towards it.
    const Rect core{0, 0, 2, 2};
    onPage.Blit(x - 1, y - 1, *eraserStamp, &core);
    onPage.BlitMasked(x - 2, y - 2, *eraserStamp, *eraserMask);
}

// One stamp per step along the longer axis, the end of the range excluded.
// Slopes are single precision, and the multiply and the add are separate
// statements so that no compiler fuses them: the points must be those of the
// original device, bit for bit.
void MainScreen::DrawSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x0 == x1 && y0 == y1)
        return;
    if (x0 == x1) {
        if (y0 > y1)
            std::swap(y0, y1);
        for (int32_t y = y0; y < y1; ++y)
            Stamp(x0, y);
        return;
    }
    if (y0 == y1) {
        if (x0 > x1)
            std::swap(x0, x1);
        for (int32_t x = x0; x < x1; ++x)
            Stamp(x, y0);
        return;
    }
    const int32_t dx = x1 - x0;
    const int32_t dy = y1 - y0;
    if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
        for (int32_t i = x0; i < x1; ++i) {
            const float rise = static_cast<float>(i - x0) * slope;
            const float y = rise + static_cast<float>(y0);
            Stamp(i, static_cast<int32_t>(y));
        }
        return;
    }
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    const float inv = 1.0f / slope;
    for (int32_t i = y0; i < y1; ++i) {
        const float run = static_cast<float>(i - y0) * inv;
        const float x = run + static_cast<float>(x0);
        Stamp(static_cast<int32_t>(x), i);
    }
}

void MainScreen::RefreshPencilStamp()
{
    Surface* image = pencilStamp[penSize];
    if (!image || activePencil < 0 || activePencil >= kPencilCount)
        return;
    DrawContext onStamp(*image);
    onStamp.FillRect(Rect{0, 0, image->width, image->height},
                     ToRgb565(theSettings().pencilColours[activePencil]));
}

void MainScreen::RefreshEraserColour()
{
    if (!eraserStamp)
        return;
    DrawContext onStamp(*eraserStamp);
    onStamp.FillRect(Rect{0, 0, 5, 5}, ToRgb565(theSettings().canvasColours[page]));
}

void MainScreen::FillPage(int32_t index, RgbColor colour)
{
    Surface* sheet = pages[index].get();
    if (!sheet)
        return;
    DrawContext onPage(*sheet);
    onPage.FillRect(Rect{0, 0, displayWidth, displayHeight}, ToRgb565(colour));
}

bool MainScreen::MakeStampScratch()
{
    bool made = true;
    for (int32_t s = 0; s < kPenSizes; ++s) {
        if (!pencilStamp[s])
            continue;
        const int32_t w = pencilStamp[s]->width;
        if (!stampTexture[s] || stampTexture[s]->width != w)
            stampTexture[s] = CreateSurface(w, w);
        if (!stampShape[s] || stampShape[s]->width != w)
            stampShape[s] = CreateSurface(w, w);
        made = made && stampTexture[s] && stampShape[s];
    }
    return made;
}
