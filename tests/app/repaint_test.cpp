// Frames repaint only what changed: the damage list's merging, what each
// kind of change damages and what the present then shows, that a repaint
// gives the pixels of a full one, and when the screen asks for its next
// frame.

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/fixtures.h"
#include "ui/damage_list.h"
#include "ui/image_widgets.h"
#include "ui/timed_effects.h"

// Rectangles in failure messages.
void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace {

bool ByCorner(const Rect& a, const Rect& b)
{
    return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
}

std::vector<Rect> Sorted(std::vector<Rect> rects)
{
    std::sort(rects.begin(), rects.end(), ByCorner);
    return rects;
}

std::vector<Rect> Sorted(const DamageList& list) { return Sorted(std::vector<Rect>(list.begin(), list.end())); }

TEST(DamageListTest, MergesWhatOverlapsOrTouchesAndClipsToItsBounds)
{
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::vector<Rect> held;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"a union reaching a third", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 5}}, {{0, 0, 40, 10}}},
        {"clipped", {{-5, -5, 3, 3}, {230, 310, 250, 330}}, {{0, 0, 3, 3}, {230, 310, 240, 320}}},
        {"outside and empty", {{-9, 0, -1, 5}, {4, 4, 4, 9}}, {}},
    };
    for (const Case& c : cases) {
        DamageList list(Rect{0, 0, 240, 320});
        for (const Rect& r : c.added)
            list.add(r);
        EXPECT_EQ(Sorted(list), Sorted(c.held)) << c.what;
    }
}

TEST(DamageListTest, PastItsLimitJoinsTheRectanglesThatWasteTheLeast)
{
    DamageList list(Rect{0, 0, 240, 320});
    // Nine dots on a diagonal, the last close to the first.
    for (int32_t i = 0; i < DamageList::kMaxRects; ++i)
        list.add(Rect{i * 20, i * 30, i * 20 + 2, i * 30 + 2});
    list.add(Rect{3, 3, 5, 5});
    ASSERT_EQ(list.count(), DamageList::kMaxRects);
    EXPECT_EQ(Sorted(list).front(), (Rect{0, 0, 5, 5}));
    // Nothing overlaps after the join: no pixel is repainted twice.
    for (int32_t i = 0; i < list.count(); ++i)
        for (int32_t j = i + 1; j < list.count(); ++j)
            EXPECT_TRUE(Intersect(list[i], list[j]).empty());
}

// A screen of a plain opaque background and a few widgets over it, drawn by
// the App's frames on the headless display.
class RepaintTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        screen = makeScreen(0);
        background = CreateSurface(240, 320);
        DrawContext(*background).FillRect(background->bounds(), 0x39E7);
        picture = CreateSurface(40, 30);
        DrawContext(*picture).FillRect(picture->bounds(), 0xF800);
        screen->addImageWidget(background.get(), 0, 0, 0, 0, 0, -1, -1);
        // The picture's right half, with a translucent box over it.
        image = screen->addImageWidget(picture.get(), 50, 60, 1, 20, 0, 20, 30);
        box = new BoxWidget(100, 200, 2, 30, 20, 0x00FF00, true, false);
        box->SetAlpha(128);
        screen->addWidget(box);
        HeadlessRunFor(app, 48);
    }

    // One frame; the rectangles it presented.
    std::vector<Rect> Frame()
    {
        screen->draw(*CurrentDisplay(app)->BackBuffer());
        std::vector<Rect> shown = Sorted(screen->repainted());
        screen->present();
        return shown;
    }

    // The picture presented equals a full repaint of every widget.
    void ExpectFullRepaintsPixels(const char* what)
    {
        SurfacePtr full = CreateSurface(240, 320);
        screen->drawWidgets(*full);
        EXPECT_EQ(std::memcmp(full->pixels.get(), HeadlessPresented()->pixels.get(), 240 * 320 * 2), 0) << what;
    }

public:
    ProbeScreen* screen = nullptr;
    SurfacePtr background, picture;
    ImageWidget* image = nullptr;
    BoxWidget* box = nullptr;
};

TEST_F(RepaintTest, AFrameWithNothingChangedRepaintsAndPresentsNothing)
{
    const int32_t presents = HeadlessPresentCount();
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(HeadlessPresentCount(), presents + 1);
    ExpectFullRepaintsPixels("unchanged");
}

TEST_F(RepaintTest, EachChangeDamagesWhereItWasAndWhereItIs)
{
    struct Case {
        const char* what;
        std::function<void(RepaintTest&)> change;
        std::vector<Rect> shown;
    };
    const Case cases[] = {
        {"moved", [](RepaintTest& t) { t.box->SetPosition(104, 230); }, {{100, 200, 130, 220}, {104, 230, 134, 250}}},
        {"moved onto itself", [](RepaintTest& t) { t.box->SetPosition(110, 205); }, {{100, 200, 140, 225}}},
        {"hidden", [](RepaintTest& t) { t.box->Hide(); }, {{100, 200, 130, 220}}},
        {"new look", [](RepaintTest& t) { t.box->fillColour = 0x0000FF; }, {{100, 200, 130, 220}}},
        {"new source cell", [](RepaintTest& t) { t.image->srcX = 0; }, {{50, 60, 70, 90}}},
        // Drawn into the picture across the edge of the right half it shows.
        {"surface drawn into",
         [](RepaintTest& t) {
             DrawContext(*t.picture).FillRect(Rect{15, 5, 30, 8}, 0x001F);
         },
         {{50, 65, 60, 68}}},
        {"removed", [](RepaintTest& t) { t.screen->removeWidget(t.image); }, {{50, 60, 70, 90}}},
        {"reported",
         [](RepaintTest& t) {
             t.screen->damage(Rect{1, 2, 3, 4});
         },
         {{1, 2, 3, 4}}},
    };
    for (const Case& c : cases) {
        // Every case on a fresh screen.
        TearDown();
        SetUp();
        c.change(*this);
        EXPECT_EQ(Frame(), c.shown) << c.what;
        ExpectFullRepaintsPixels(c.what);
        EXPECT_TRUE(Frame().empty()) << c.what << ", the frame after";
    }
}

TEST_F(RepaintTest, AShownWidgetIsDrawnOverWhatLiesUnderIt)
{
    box->Hide();
    Frame();
    box->Show();
    EXPECT_EQ(Frame(), (std::vector<Rect>{{100, 200, 130, 220}}));
    ExpectFullRepaintsPixels("shown again");
}

TEST_F(RepaintTest, AKindThatGivesNoLookIsRepaintedEveryFrame)
{
    auto* probe = new ProbeWidget("probe", 3, Rect{10, 10, 20, 20});
    screen->addWidget(probe);
    for (int32_t i = 0; i < 3; ++i) {
        eventLog().clear();
        EXPECT_EQ(Frame(), (std::vector<Rect>{{10, 10, 20, 20}})) << "frame " << i;
        EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "draw probe"), 1) << "frame " << i;
    }
}

TEST_F(RepaintTest, WhatIsDrawnStraightOntoThePictureIsCoveredAgain)
{
    screen->onPaint = [] { DrawContext(*CurrentDisplay(*theApp)->BackBuffer()).FillRect(Rect{0, 0, 8, 8}, 0xFFFF); };
    EXPECT_EQ(Frame(), (std::vector<Rect>{{0, 0, 8, 8}}));
    ExpectFullRepaintsPixels("painted");
}

TEST_F(RepaintTest, TheNextFrameIsDueWithDamageInputOrARunningEffectAndAtAnEffectsStart)
{
    // The probe screen's paint has no timer of its own to say.
    EXPECT_EQ(screen->nextFrameIn(HeadlessTime()), Screen::kDefaultTimerMs);
    screen->damage(Rect{0, 0, 1, 1});
    EXPECT_EQ(screen->nextFrameIn(HeadlessTime()), 0);
    Frame();
    screen->queueStylusMove(3, 3);
    EXPECT_EQ(screen->nextFrameIn(HeadlessTime()), 0);
    screen->dispatchEvents();
    // Stepped once the tick count is past the start: 30 ms from now, then 1 more.
    MoveEffect* slide = screen->animateWidget(box, 100, 200, 120, 200, 300, 30);
    EXPECT_EQ(screen->nextFrameIn(HeadlessTime()), 31);
    slide->startAt(HeadlessTime() - 1);
    EXPECT_EQ(screen->nextFrameIn(HeadlessTime()), 0);
}

} // namespace
