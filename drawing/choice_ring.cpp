#include "drawing/choice_ring.h"

#include "drawing/layer.h"
#include "ui/image_widgets.h"
#include "ui/screen.h"

namespace {

constexpr RgbColor kRingDark = 0x302020;
constexpr RgbColor kRingLight = 0xFFFFFF;
// The dark rings stand this far outside the choice.
constexpr int32_t kGap = 2;

BoxWidget* NewRing(Screen& screen, int32_t rings, RgbColor colour)
{
    auto* ring = new BoxWidget(0, 0, Layer::Topmost, 0, 0, colour, false, false);
    ring->SetAlpha(0);
    ring->borderRings = rings;
    ring->borderColour = colour;
    screen.addWidget(ring);
    return ring;
}

} // namespace

void ChoiceRing::add(Screen& screen)
{
    outer_ = NewRing(screen, kGap, kRingDark);
    edge_ = NewRing(screen, 1, kRingLight);
}

void ChoiceRing::remove(Screen& screen)
{
    screen.removeWidget(outer_);
    screen.removeWidget(edge_);
    outer_ = nullptr;
    edge_ = nullptr;
}

void ChoiceRing::placeAround(const Rect& r)
{
    if (!outer_ || !edge_)
        return;
    outer_->SetPosition(r.left - kGap, r.top - kGap);
    outer_->SetSize(r.width() + 2 * kGap, r.height() + 2 * kGap);
    outer_->Show();
    edge_->SetPosition(r.left, r.top);
    edge_->SetSize(r.width(), r.height());
    edge_->Show();
}

void ChoiceRing::hide()
{
    if (outer_)
        outer_->Hide();
    if (edge_)
        edge_->Hide();
}
