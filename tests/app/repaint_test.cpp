// Frames repaint only what changed: the damage list's merging, what each
// kind of change damages and what the present then shows, that a repaint
// gives the pixels of a full one, and when the screen asks for its next
// frame.

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/fixtures.h"
#include "ui/damage_list.h"
#include "ui/image_cache.h"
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
        {"new source cell",
         [](RepaintTest& t) {
             t.image->srcX = 0;
             t.image->LookChanged();
         },
         {{50, 60, 70, 90}}},
        {"hidden by its flag", [](RepaintTest& t) { t.image->visible = false; }, {{50, 60, 70, 90}}},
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

// A surface given to an image anew is repainted even at the old one's
// address: a thumbnail freed and the next one made in its place, its pixels
// written before it was shown (so nothing marks them changed).
TEST_F(RepaintTest, AnImageGivenASurfaceAtTheOldAddressIsRepainted)
{
    DrawContext(*picture).FillRect(picture->bounds(), 0x07E0);
    picture->takeChanged();
    image->SetImage(picture.get());
    EXPECT_EQ(Frame(), (std::vector<Rect>{{50, 60, 70, 90}}));
    ExpectFullRepaintsPixels("the new surface's pixels");
}

// A cedilla under a button's face is drawn past the face: what lies under it
// and changes, apart from the button, is repainted with the cedilla over it.
TEST_F(RepaintTest, InkPastAButtonsFaceIsRepaintedOverWhatChangesUnderIt)
{
    auto* button = new CaptionButton(100, 100, 3, WString("[\u00d3\u0137]"), GetImage(ImageId::ButtonFace),
                                     GetImage(ImageId::ButtonFacePressed), GetImage(ImageId::ButtonFaceMask),
                                     GetFont(ImageId::ButtonFont), true);
    screen->addWidget(button);
    // A strip just under the face, as the edge of a panel or a canvas button.
    auto* under = new BoxWidget(90, 115, 2, 60, 1, 0xFFFFFF, true, false);
    screen->addWidget(under);
    Frame();
    ExpectFullRepaintsPixels("drawn");
    under->fillColour = 0x0000FF;
    Frame();
    ExpectFullRepaintsPixels("the strip under the cedilla changed");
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

// An image widget that counts how often the screen surveys it.
class CountedImage : public ImageWidget {
public:
    using ImageWidget::ImageWidget;
    uint64_t Survey(Rect& bounds, DamageList& damage) const override
    {
        ++surveys;
        return ImageWidget::Survey(bounds, damage);
    }
    mutable int32_t surveys = 0;
};

TEST_F(RepaintTest, AnImageIsSurveyedOnlyOnceItCanHaveChangedAndTheCheckFindsAChangeLeftUnsaid)
{
    auto* counted = new CountedImage(10, 10, 3, picture.get(), 0, 0, 10, 10, true, false);
    screen->addWidget(counted);
    Frame();
    EXPECT_EQ(counted->surveys, 1) << "first drawn";
    // Drawn into (a part the other image does not show), it is asked for
    // its surface's changes, not surveyed.
    DrawContext(*picture).FillRect(Rect{0, 0, 2, 2}, 0x07E0);
    EXPECT_EQ(Frame(), (std::vector<Rect>{{10, 10, 12, 12}}));
    Frame();
    EXPECT_EQ(counted->surveys, 1) << "unchanged and drawn into";
    counted->SetPosition(12, 10);
    Frame();
    counted->anchorY = 1;
    Frame();
    counted->SetAlpha(100);
    Frame();
    Frame();
    EXPECT_EQ(counted->surveys, 4) << "moved, its anchor moved, a new alpha, then unchanged";
    ExpectFullRepaintsPixels("surveyed as changed");

    // A field of its own written without a word is what the check exists for.
    static std::vector<std::string> differences;
    differences.clear();
    Screen::SetRepaintCheck(true, [](const char* message) { differences.emplace_back(message); });
    Frame();
    counted->srcX = 20;
    Frame();
    Screen::SetRepaintCheck(false);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_NE(differences[0].find("repaint check: frame 2"), std::string::npos) << differences[0];
}

// A test's own effect: runs its step once, at its start.
class OnceEffect : public TimedEffect {
public:
    explicit OnceEffect(std::function<void()> run) : run_(std::move(run)) { }
    void finish() override { }
    void step(int32_t) override
    {
        finished = true;
        run_();
    }

private:
    std::function<void()> run_;
};

// A modal wait presents what its last turn repainted and then sleeps until
// its next work: whatever changed since that repaint is work at once, input
// the wait does not take is not, and a tap that ends it is.
TEST_F(RepaintTest, AModalWaitSleepsOnlyWhenItsLastTurnDrewEverything)
{
    std::vector<int32_t> next;
    const int32_t start = HeadlessTime();
    auto* moveBox = new OnceEffect([&] {
        box->SetPosition(104, 200);
        next.push_back(app.NextFrameIn());
    });
    auto* idle = new OnceEffect([&] {
        next.push_back(app.NextFrameIn());
        screen->queueStylusMove(5, 5);
        next.push_back(app.NextFrameIn());
        screen->queueStylusDown(5, 5);
        next.push_back(app.NextFrameIn());
    });
    screen->addEffect(moveBox);
    screen->addEffect(idle);
    moveBox->startAt(start);
    idle->startAt(start + 40);
    screen->modalWait(100, {.stopOnTap = true});
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[0], 0) << "the box moved and is not drawn yet";
    EXPECT_GT(next[1], 0) << "all drawn: until the wait's end";
    EXPECT_LE(next[1], 60);
    EXPECT_EQ(next[2], next[1]) << "a move waits for later";
    EXPECT_EQ(next[3], 0) << "a tap ends the wait";
    EXPECT_LT(HeadlessTime() - start, 100) << "the tap ended it";
}

} // namespace
