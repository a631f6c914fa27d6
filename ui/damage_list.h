#pragma once

// The parts of the screen that must be drawn again: a few rectangles, none
// overlapping another. A rectangle that overlaps or touches one already held
// is merged with it, so a pixel is never repainted twice in one frame; past
// kMaxRects the two whose union wastes the least become one. It also keeps
// the surfaces whose changes it took in, so that those are forgotten once
// the frame has used them.

#include <cstdint>
#include <vector>

#include "raster/raster.h"

class DamageList {
public:
    static constexpr int32_t kMaxRects = 8;

    explicit DamageList(const Rect& bounds = Rect{0, 0, 0, 0});

    // Rectangles are clipped to the bounds (the screen's).
    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    const Rect& bounds() const { return bounds_; }
    void add(const Rect& r);
    void addAll() { add(bounds_); }
    // What was drawn into the part shown of a surface since its changes were
    // last forgotten, moved by (dx, dy) onto the screen, or the rectangle
    // instead when one is given.
    void addSurfaceChange(Surface& surface, const Rect& shown, int32_t dx, int32_t dy, const Rect* instead = nullptr);
    // Clears the changes of every surface addSurfaceChange saw changed.
    void forgetSurfaceChanges();
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    int32_t count() const { return count_; }
    const Rect* begin() const { return rects_; }
    const Rect* end() const { return rects_ + count_; }
    const Rect& operator[](int32_t i) const { return rects_[i]; }
    bool intersects(const Rect& r) const;

private:
    // Takes the rectangle at index out and adds it again, merging as add does.
    void mergeFrom(Rect r);
    void removeAt(int32_t i);

    Rect bounds_;
    Rect rects_[kMaxRects];
    int32_t count_ = 0;
    std::vector<Surface*> changedSurfaces_;
};
