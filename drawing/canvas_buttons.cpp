#include "drawing/canvas_buttons.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "drawing/command_id.h"
#include "drawing/layer.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

namespace {

constexpr int32_t kUndoSize = 22;
// The gap between the buttons, the toolbar and the display's right edge.
constexpr int32_t kUndoMargin = 3;
constexpr int32_t kHandleWidth = 44, kHandleHeight = 14;
// The canvas's buttons: a light face, a border and a dark mark.
constexpr RgbColor kCanvasButtonFace = 0xF4ECEA;
constexpr RgbColor kCanvasButtonBorder = 0xB0948F;
constexpr RgbColor kCanvasButtonMark = 0x6E3A2A;

// How much of the pixel (x, y) lies inside, sampled 4 x 4 times: 0..16.
template <typename Inside>
int32_t Coverage(int32_t x, int32_t y, Inside&& inside)
{
    int32_t hits = 0;
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            hits += inside(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4.0f,
                           static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4.0f)
                        ? 1
                        : 0;
    return hits;
}

Pixel565 Mix(Pixel565 from, Pixel565 to, int32_t weight16)
{
    const auto channel = [&](int32_t shift, int32_t mask) {
        const int32_t a = (from >> shift) & mask, b = (to >> shift) & mask;
        return ((a + (b - a) * weight16 / 16) & mask) << shift;
    };
    return static_cast<Pixel565>(channel(11, 31) | channel(5, 63) | channel(0, 31));
}

// The point (px, py) relative to the corners a, b, c: inside the triangle
// when it lies on the same side of all three edges.
bool InTriangle(float px, float py, const float (&t)[6])
{
    const auto side = [&](int32_t i, int32_t j) {
        return (t[j] - t[i]) * (py - t[i + 1]) - (t[j + 1] - t[i + 1]) * (px - t[i]);
    };
    const float d0 = side(0, 2), d1 = side(2, 4), d2 = side(4, 0);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

} // namespace

// A round light button with a dark arrow that curves back to the left: the
// arc runs from below the centre over the right and the top, and its head
// points down on the left side. The mask gives the disc soft edges. The redo
// button is its mirror image, the arrow curving on to the right; the disc is
// the same, so both share one mask.
void CanvasButtons::buildUndoRedo()
{
    undoIcon_ = CreateSurface(kUndoSize, kUndoSize);
    redoIcon_ = CreateSurface(kUndoSize, kUndoSize);
    undoMask_ = CreateSurface(kUndoSize, kUndoSize);
    if (!undoIcon_ || !redoIcon_ || !undoMask_)
        return;
    const float centre = kUndoSize / 2.0f;
    const float outer = centre - 0.5f;
    const float ring = outer - 1.5f;
    const float arcRadius = 5.5f;
    const float arcHalfWidth = 1.4f;
    const float cx = centre, cy = centre + 0.5f;
    constexpr float kPi = 3.14159265f;
    // The arc in the usual sense of angles, y pointing up: from -100 degrees
    // through 0 and 90 to 165 degrees.
    const float arcFrom = -100.0f * kPi / 180.0f;
    const float arcTo = 165.0f * kPi / 180.0f;
    const float endX = cx + arcRadius * std::cos(arcTo), endY = cy - arcRadius * std::sin(arcTo);
    // The head continues the arc's direction at its end.
    const float dirX = -std::sin(arcTo), dirY = -std::cos(arcTo);
    const float normX = -dirY, normY = dirX;
    const float head[6] = {endX + 4.0f * dirX,
                           endY + 4.0f * dirY,
                           endX - 1.0f * dirX + 3.6f * normX,
                           endY - 1.0f * dirY + 3.6f * normY,
                           endX - 1.0f * dirX - 3.6f * normX,
                           endY - 1.0f * dirY - 3.6f * normY};

    const Pixel565 face = ToRgb565(kCanvasButtonFace);
    const Pixel565 border = ToRgb565(kCanvasButtonBorder);
    const Pixel565 arrow = ToRgb565(kCanvasButtonMark);
    for (int32_t y = 0; y < kUndoSize; ++y) {
        for (int32_t x = 0; x < kUndoSize; ++x) {
            const auto within = [&](float radius) {
                return [=](float px, float py) { return std::hypot(px - centre, py - centre) <= radius; };
            };
            const int32_t disc = Coverage(x, y, within(outer));
            const int32_t inner = Coverage(x, y, within(ring));
            const int32_t mark = Coverage(x, y, [&](float px, float py) {
                const float dx = px - cx, dy = cy - py;
                const float angle = std::atan2(dy, dx);
                const bool onArc = std::fabs(std::hypot(dx, dy) - arcRadius) <= arcHalfWidth &&
                                   (angle >= arcFrom && angle <= arcTo);
                return onArc || InTriangle(px, py, head);
            });
            Pixel565 colour = Mix(border, face, inner);
            colour = Mix(colour, arrow, mark);
            undoIcon_->row(y)[x] = colour;
            redoIcon_->row(y)[kUndoSize - 1 - x] = colour;
            undoMask_->row(y)[x] = static_cast<Pixel565>((disc * 31 / 16) << 6);
        }
    }
    const auto place = [&](Surface* icon, int32_t x, int32_t id) {
        ImageWidget* button = screen_->addImageWidget(icon, x, undoY(height_), Layer::ToolbarButtons, 0, 0, -1, -1);
        button->mask = undoMask_.get();
        button->masked = true;
        button->tappable = true;
        button->pressShift = true;
        button->id = id;
        return button;
    };
    // Undo on the left, redo at the display's right edge.
    const int32_t redoX = width_ - kUndoMargin - kUndoSize;
    undo_ = place(undoIcon_.get(), redoX - kUndoMargin - kUndoSize, IdUndo);
    redo_ = place(redoIcon_.get(), redoX, IdRedo);
}

int32_t CanvasButtons::undoY(int32_t toolbarY) const
{
    // With the toolbar below the display the buttons are below it too.
    return toolbarY >= height_ ? height_ : toolbarY - kUndoMargin - kUndoSize;
}

// A tab of the buttons' colours standing on the bottom edge, its top
// corners rounded, with a dark chevron pointing up: the toolbar comes from
// there. The mask gives it soft edges.
void CanvasButtons::buildHandle()
{
    handleIcon_ = CreateSurface(kHandleWidth, kHandleHeight);
    handleMask_ = CreateSurface(kHandleWidth, kHandleHeight);
    if (!handleIcon_ || !handleMask_)
        return;
    const auto w = static_cast<float>(kHandleWidth), h = static_cast<float>(kHandleHeight);
    // The tab runs on below the bottom edge, so that only its top is rounded
    // and its border stops at the edge.
    const auto tab = [=](float inset) {
        const float radius = 6.0f - inset;
        const float left = 0.5f + inset, right = w - 0.5f - inset, top = 0.5f + inset, bottom = h + 8.0f;
        return [=](float px, float py) {
            const float qx = std::clamp(px, left + radius, right - radius);
            const float qy = std::clamp(py, top + radius, bottom - radius);
            return std::hypot(px - qx, py - qy) <= radius;
        };
    };
    // The chevron: two strokes from its corners up to its tip.
    const float tipX = w / 2.0f, tipY = 4.0f, armX = 7.0f, armY = 5.0f, halfWidth = 1.3f;
    const auto nearSegment = [=](float px, float py, float ax, float ay) {
        const float dx = tipX - ax, dy = tipY - ay;
        const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) <= halfWidth;
    };
    const Pixel565 face = ToRgb565(kCanvasButtonFace);
    const Pixel565 border = ToRgb565(kCanvasButtonBorder);
    const Pixel565 mark = ToRgb565(kCanvasButtonMark);
    for (int32_t y = 0; y < kHandleHeight; ++y) {
        for (int32_t x = 0; x < kHandleWidth; ++x) {
            const int32_t shape = Coverage(x, y, tab(0.0f));
            const int32_t inner = Coverage(x, y, tab(1.5f));
            const int32_t chevron = Coverage(x, y, [&](float px, float py) {
                return nearSegment(px, py, tipX - armX, tipY + armY) || nearSegment(px, py, tipX + armX, tipY + armY);
            });
            handleIcon_->row(y)[x] = Mix(Mix(border, face, inner), mark, chevron);
            handleMask_->row(y)[x] = static_cast<Pixel565>((shape * 31 / 16) << 6);
        }
    }
    // The toolbar is below the display until activate slides it in, and the
    // handle stays out of sight meanwhile.
    handle_ = screen_->addImageWidget(handleIcon_.get(), (width_ - kHandleWidth) / 2, height_, Layer::ToolbarButtons, 0,
                                      0, -1, -1);
    handle_->mask = handleMask_.get();
    handle_->masked = true;
    handle_->tappable = true;
    handle_->pressShift = true;
    handle_->id = IdToolbarHandle;
}

int32_t CanvasButtons::handleY(int32_t toolbarY) const
{
    return toolbarY >= height_ ? height_ - kHandleHeight : height_;
}

void CanvasButtons::slide(int32_t fromToolbarY, int32_t toToolbarY)
{
    for (ImageWidget* button : {undo_, redo_})
        if (button)
            screen_->animateWidget(button, button->x, undoY(fromToolbarY), button->x, undoY(toToolbarY), 200, 0);
    if (handle_)
        screen_->animateWidget(handle_, handle_->x, handleY(fromToolbarY), handle_->x, handleY(toToolbarY), 200, 0);
}

void CanvasButtons::build(Screen& screen, int32_t width, int32_t height)
{
    screen_ = &screen;
    width_ = width;
    height_ = height;
    buildUndoRedo();
    buildHandle();
}

void CanvasButtons::release()
{
    undoIcon_.reset();
    redoIcon_.reset();
    undoMask_.reset();
    handleIcon_.reset();
    handleMask_.reset();
}

void CanvasButtons::show(bool covered, bool canUndo, bool canRedo)
{
    if (undo_) {
        undo_->visible = !covered;
        undo_->SetAlpha(canUndo ? 255 : 96);
    }
    if (redo_)
        redo_->visible = !covered && canRedo;
    if (handle_)
        handle_->visible = !covered;
}

void CanvasButtons::slideIn(int32_t shownToolbarY)
{
    for (ImageWidget* button : {undo_, redo_})
        if (button)
            screen_->animateWidget(button, button->x, undoY(height_), button->x, undoY(shownToolbarY), 200, 0);
}
