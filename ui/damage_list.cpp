#include "ui/damage_list.h"

namespace {

// Overlapping or sharing an edge: a union of the two costs no extra pixel
// row or column.
bool Touch(const Rect& a, const Rect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

int64_t Area(const Rect& r) { return static_cast<int64_t>(r.width()) * r.height(); }

} // namespace

DamageList::DamageList(const Rect& bounds) : bounds_(bounds) { changedSurfaces_.reserve(16); }

void DamageList::add(const Rect& r)
{
    const Rect clipped = Intersect(r, bounds_);
    if (!clipped.empty())
        mergeFrom(clipped);
}

void DamageList::addSurfaceChange(Surface& surface, const Rect& shown, int32_t dx, int32_t dy, const Rect* instead)
{
    if (surface.changed.empty())
        return;
    const Rect part = Intersect(surface.changed, shown);
    if (!part.empty())
        add(instead ? *instead : Rect{part.left + dx, part.top + dy, part.right + dx, part.bottom + dy});
    for (const Surface* seen : changedSurfaces_)
        if (seen == &surface)
            return;
    changedSurfaces_.push_back(&surface);
}

void DamageList::forgetSurfaceChanges()
{
    for (Surface* surface : changedSurfaces_)
        surface->changed = Rect();
    changedSurfaces_.clear();
}

void DamageList::mergeFrom(Rect r)
{
    // A union may reach other rectangles in turn: merge until none is touched.
    for (int32_t i = 0; i < count_;) {
        if (Touch(rects_[i], r)) {
            r = Union(rects_[i], r);
            removeAt(i);
            i = 0;
        } else {
            ++i;
        }
    }
    if (count_ < kMaxRects) {
        rects_[count_++] = r;
        return;
    }
    // Full: join r with the rectangle whose union with it wastes the least.
    int32_t best = 0;
    int64_t bestWaste = INT64_MAX;
    for (int32_t i = 0; i < count_; ++i) {
        const int64_t waste = Area(Union(rects_[i], r)) - Area(rects_[i]) - Area(r);
        if (waste < bestWaste) {
            bestWaste = waste;
            best = i;
        }
    }
    const Rect joined = Union(rects_[best], r);
    removeAt(best);
    mergeFrom(joined);
}

void DamageList::removeAt(int32_t i)
{
    rects_[i] = rects_[count_ - 1];
    --count_;
}

bool DamageList::intersects(const Rect& r) const
{
    for (const Rect& d : *this)
        if (!Intersect(d, r).empty())
            return true;
    return false;
}
