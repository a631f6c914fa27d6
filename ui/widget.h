#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/ref_counted.h"
#include "raster/raster.h"

class DamageList;

// Everything on screen is a widget: it knows its anchored position, layer,
// command id and whether it is visible and tappable; each kind draws itself,
// reports its bounds and answers taps. Widgets never own what they show.
//
// The screen repaints only what changed: a widget that moved, was shown or
// hidden, or whose look changed, and the parts of its surfaces that were
// drawn into. Draw must stay inside GetBounds.
class Widget : public RefCounted {
public:
    Widget(int32_t x, int32_t y, int32_t layer, bool visible, bool tappable);
    ~Widget() override = default;

    virtual void SetAnchorOffset(int32_t dx, int32_t dy);
    // Codes 0 left/top, 1 centre/middle, 2 right/bottom; any other code
    // leaves that offset unchanged. Ends with SetPosition (x, y).
    virtual void SetAlignment(int32_t h, int32_t v);
    virtual void SetPosition(int32_t newX, int32_t newY);
    virtual void Draw(Surface& target) = 0;
    // True when the point hits; may play press feedback before returning.
    virtual bool Tap(int32_t px, int32_t py) = 0;
    // What Tap answers for the point, asked without any press feedback and
    // without changing anything; by default whether the hit area holds it.
    virtual bool Hits(int32_t px, int32_t py) const { return HitBounds().contains(px, py); }
    virtual void GetBounds(Rect& out) const = 0;
    virtual void SetAlpha(uint32_t alpha);
    virtual void Show();
    virtual void Hide();
    // A digest (LookDigest) of every field Draw reads apart from the position
    // and the pixels of its surfaces; kRepaintAlways, the answer of a kind
    // that does not say, repaints it every frame.
    virtual uint64_t Look() const { return kRepaintAlways; }
    // Adds the parts of the widget whose surfaces were drawn into since the
    // last frame to damage.
    virtual void SurfaceChanges(DamageList&) const { }
    // All three at once, as the screen asks every frame: the bounds, the
    // surfaces' changes and the look. A kind with many widgets on screen
    // answers in one call.
    virtual uint64_t Survey(Rect& bounds, DamageList& damage) const
    {
        GetBounds(bounds);
        SurfaceChanges(damage);
        return Look();
    }

    static constexpr uint64_t kRepaintAlways = 0;

    // Surveying less: a kind that says so (surveyEveryFrame false, as
    // ImageWidget does) is surveyed for its bounds and look only when
    // LookChanged was called since its last survey, or the base fields
    // (position, anchor offsets, visible) differ from what that survey saw;
    // otherwise the screen asks it only for its surfaces' changes. Such a
    // kind's setters call LookChanged, and so must code that writes one of
    // its own fields after the widget was first drawn. Every other kind is
    // surveyed every frame. The repaint check catches a change left unsaid.
    void LookChanged() { surveyDue_ = true; }
    // A change the look's digest cannot tell (a surface given anew, which
    // may stand where a freed one stood, with other pixels): the widget is
    // repainted whole at the next frame, whatever its look then is.
    void LookReplaced()
    {
        drawnLook = kRepaintAlways;
        surveyDue_ = true;
    }
    bool SurveyDue() const
    {
        return surveyEveryFrame || surveyDue_ || x != surveyed_.x || y != surveyed_.y || anchorX != surveyed_.anchorX ||
               anchorY != surveyed_.anchorY || visible != surveyed_.visible;
    }
    // Whether a surface the widget showed at its last survey was drawn into
    // since: the screen then asks it for its surfaces' changes. Always true
    // for a kind that does not say which surfaces it shows.
    bool ShownSurfaceChanged() const
    {
        if (surveyEveryFrame)
            return true;
        for (const Surface* surface : shownSurfaces_)
            if (surface && !surface->changed.empty())
                return true;
        return false;
    }
    // The screen surveyed the widget.
    void Surveyed()
    {
        surveyDue_ = false;
        surveyed_ = BaseFields{x, y, anchorX, anchorY, visible};
    }

    Rect GetBounds() const
    {
        Rect r;
        GetBounds(r);
        return r;
    }
    // Where a tap counts: the bounds, grown by hitMargin on each side (its
    // left, top, right and bottom say by how much), so that a button takes
    // taps across its whole slot (HitAreas) while it moves with its group.
    Rect HitBounds() const
    {
        const Rect b = GetBounds();
        return {b.left - hitMargin.left, b.top - hitMargin.top, b.right + hitMargin.right, b.bottom + hitMargin.bottom};
    }
    // Moves the widget on its own (a raised pencil), its hit area staying
    // where it is, grown where the widget now reaches past it.
    void SetPositionKeepingHitArea(int32_t nx, int32_t ny)
    {
        const Rect hit = HitBounds();
        SetPosition(nx, ny);
        const Rect b = GetBounds();
        hitMargin = {std::max(0, b.left - hit.left), std::max(0, b.top - hit.top), std::max(0, hit.right - b.right),
                     std::max(0, hit.bottom - b.bottom)};
    }

    int32_t x;
    int32_t y;
    int32_t layer;
    int32_t id = -1;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    bool visible;
    bool tappable;
    Rect hitMargin{};

    // What the screen drew of the widget the last time: its bounds (empty
    // while hidden) and look. Kept by the screen.
    Rect drawnBounds;
    uint64_t drawnLook = kRepaintAlways;

protected:
    bool surveyEveryFrame = true;
    // What a quiet kind shows, kept by its Survey.
    mutable const Surface* shownSurfaces_[2] = {nullptr, nullptr};

private:
    struct BaseFields {
        int32_t x = 0;
        int32_t y = 0;
        int32_t anchorX = 0;
        int32_t anchorY = 0;
        bool visible = false;
    };
    bool surveyDue_ = true;
    BaseFields surveyed_;
};
