// Image widgets, boxes and caption buttons: what they draw, their bounds and
// the look they show while a tap's feedback wait runs.

#include <gtest/gtest.h>

#include "tests/widgets/widget_fixture.h"
#include "ui/image_cache.h"
#include "ui/image_widgets.h"
#include "ui/text_widgets.h"

namespace {

using ImageWidgetTest = WidgetTest;

// Column c of every row holds the pixel value c + offset (in the blue
// field), so a drawn pixel tells which source column it came from.
SurfacePtr columnCoded(int32_t w, int32_t h, int32_t offset = 1)
{
    // The stored value is x + offset for the whole 16-bit pixel, identical in every row, so a test
    // may sample whichever row suits it. The default offset of 1 keeps column 0 from being 0,
    // which could not be told from a black target.
    SurfacePtr s = CreateSurface(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s->row(y)[x] = static_cast<Pixel565>(x + offset);
    return s;
}

// Code 0 puts the anchor at the left or top edge, 1 at half the size rounded down (15 / 2 = 7, 9 /
// 2 = 4) and 2 at the full size. Code 5 is none of these and leaves the anchor as it was. The
// bounds start at the position minus the anchor, so code 1 gives 43,56 to 58,65.
TEST_F(ImageWidgetTest, AlignmentCodesSetTheAnchorFromTheCurrentSize)
{
    SurfacePtr image = CreateSurface(15, 9);
    struct Case {
        int32_t code;
        int32_t anchorX;
        int32_t anchorY;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 7, 4}, Case{2, 15, 9}, Case{5, 3, 3}}) {
        ImageWidget widget(50, 60, 0, image.get(), 0, 0, -1, -1, true, false);
        // This has to come before SetAlignment: the 3,3 must be overwritten by codes 0 to 2 and
        // survive code 5.
        widget.SetAnchorOffset(3, 3);
        widget.SetAlignment(c.code, c.code);
        EXPECT_EQ(widget.anchorX, c.anchorX) << "code " << c.code;
        EXPECT_EQ(widget.anchorY, c.anchorY) << "code " << c.code;
        EXPECT_EQ(widget.GetBounds(), (Rect{50 - c.anchorX, 60 - c.anchorY, 65 - c.anchorX, 69 - c.anchorY}));
    }
}

// The frame count is the strip's width over the cell's, 60 / 15 = 4. Frame 3 begins at strip
// column 45, so target column 0 must show 46 and column 14 must show 60.
TEST_F(ImageWidgetTest, SetFrameSelectsACellOfTheStrip)
{
    SurfacePtr strip = columnCoded(60, 21);
    ImageWidget widget(0, 0, 0, strip.get(), 0, 0, 15, 21, true, false);
    EXPECT_EQ(widget.GetFrameCount(), 4);
    widget.SetFrame(3, 0);
    EXPECT_EQ(widget.GetFrame(), 3);

    // 0xF000 is not among the strip's values 1 to 60, so an untouched pixel cannot pass for a
    // drawn one. The target is wider than a cell, which lets column 15 prove that drawing stops at
    // the cell's edge.
    SurfacePtr target = filledSurface(20, 21, 0xF000);
    widget.Draw(*target);
    for (int32_t x = 0; x < 15; ++x)
        EXPECT_EQ(pixelAt(*target, x, 10), 45 + x + 1) << "column " << x;
    EXPECT_EQ(pixelAt(*target, 15, 10), 0xF000);
}

// A cell width of 0 leaves nothing to divide the strip by, so the count must come out as 0 rather
// than fail. The tap misses at the widget's own position although both flags are passed as true.
TEST_F(ImageWidgetTest, ZeroSizedCellsHaveNoFramesAndDrawNothing)
{
    SurfacePtr strip = columnCoded(60, 21);
    ImageWidget widget(0, 0, 0, strip.get(), 0, 0, 0, 21, true, true);
    EXPECT_EQ(widget.GetFrame(), 0);
    EXPECT_EQ(widget.GetFrameCount(), 0);
    SurfacePtr target = filledSurface(4, 4, 0xF000);
    widget.Draw(*target);
    EXPECT_EQ(pixelAt(*target, 0, 0), 0xF000);
    EXPECT_FALSE(widget.Tap(0, 0));
}

TEST_F(ImageWidgetTest, GlobalAlphaBlendsAndTheColourKeyStaysTransparent)
{
    SurfacePtr image = CreateSurface(2, 1);
    image->row(0)[0] = 0x07E0; // keyed
    image->row(0)[1] = 0xFFFF;
    image->colorKey = 0x07E0;
    for (uint32_t alpha : {255u, 228u}) {
        // Each alpha needs a fresh black target, otherwise the second blend would start from the
        // white pixel left by the first.
        SurfacePtr target = filledSurface(2, 1, 0x0000);
        ImageWidget widget(0, 0, 0, image.get(), 0, 0, -1, -1, true, false);
        widget.SetAlpha(alpha);
        widget.Draw(*target);
        EXPECT_EQ(pixelAt(*target, 0, 0), 0x0000) << "alpha " << alpha;
        if (alpha == 255) {
            EXPECT_EQ(pixelAt(*target, 1, 0), 0xFFFF);
        } else {
            // RgbColor keeps red in its low byte. White at 228 of 255 over black is about 0xE4,
            // and the window from 0xC0 to 0xF8 leaves room for rounding to five bits while
            // shutting out unblended white.
            const RgbColor mixed = FromRgb565(pixelAt(*target, 1, 0));
            EXPECT_GT(mixed & 0xFF, 0xC0u);
            EXPECT_LT(mixed & 0xFF, 0xF8u);
        }
    }
}

// The box at 10,10 with size 80 x 20 covers columns 10 to 89 and rows 10 to 29. Rings replace fill
// inside that area instead of growing outwards: with two rings, insets 0 and 1 are border and
// inset 2 is fill again.
TEST_F(ImageWidgetTest, BoxDrawsItsRingsFromTheOuterEdgeInwards)
{
    constexpr Pixel565 kBackground = 0x001F, kFill = ToRgb565(0x00FF00), kBorder = ToRgb565(0xFFFFFF);
    struct Case {
        int32_t rings;
        Pixel565 atInset[3];
    };
    for (const Case& c :
         {Case{0, {kFill, kFill, kFill}}, Case{1, {kBorder, kFill, kFill}}, Case{2, {kBorder, kBorder, kFill}}}) {
        SurfacePtr target = filledSurface(100, 40, kBackground);
        BoxWidget box(10, 10, 0, 80, 20, 0x00FF00, true, false);
        box.borderColour = 0xFFFFFF;
        box.borderRings = c.rings;
        box.Draw(*target);
        for (int32_t inset = 0; inset < 3; ++inset) {
            // Each corner and the middle of each edge of the ring at that inset.
            const int32_t l = 10 + inset, t = 10 + inset, r = 89 - inset, b = 29 - inset;
            for (auto [x, y] : {std::pair{l, t}, {r, t}, {l, b}, {r, b}, {50, t}, {50, b}, {l, 20}, {r, 20}})
                EXPECT_EQ(pixelAt(*target, x, y), c.atInset[inset])
                    << c.rings << " rings, inset " << inset << " at " << x << "," << y;
        }
        EXPECT_EQ(pixelAt(*target, 50, 20), kFill);
        // One pixel beyond each of the four edges, to catch a box drawn one column or row too
        // large.
        for (auto [x, y] : {std::pair{9, 10}, {90, 29}, {50, 9}, {50, 30}})
            EXPECT_EQ(pixelAt(*target, x, y), kBackground) << "outside at " << x << "," << y;
    }
}

TEST_F(ImageWidgetTest, BoxTapShowsThePressedAlphaFor50Ms)
{
    // The screen takes over the reference that comes with new, so the test never deletes the
    // widget.
    auto* box = new BoxWidget(10, 10, 0, 80, 20, 0x00FF00, true, true);
    screen->addWidget(box);
    box->SetAlpha(230);
    std::vector<std::pair<int32_t, uint32_t>> samples;
    const int32_t start = HeadlessTime();
    // Tap returns only after its feedback wait, so the pressed look can be seen only from this
    // callback, which runs while the wait pumps. It records the time since the start along with
    // the alpha.
    onPump([&](int32_t now) { samples.emplace_back(now - start, box->fillAlpha); });

    EXPECT_FALSE(box->Tap(5, 5));
    EXPECT_TRUE(samples.empty()) << "a miss plays no feedback";

    EXPECT_TRUE(box->Tap(20, 20));
    ASSERT_FALSE(samples.empty());
    // Starting at -1 makes the check below fail if no pressed sample was ever taken.
    int32_t lastPressed = -1;
    for (auto [t, alpha] : samples) {
        if (t < 50)
            EXPECT_EQ(alpha, 180u) << "at " << t << " ms";
        else
            EXPECT_EQ(alpha, 230u) << "at " << t << " ms";
        if (alpha == 180)
            lastPressed = t;
    }
    // Samples come once per frame, so the last pressed one may lie up to a frame before the 50 ms
    // mark.
    EXPECT_GE(lastPressed, 50 - kHeadlessFrameMs);
    EXPECT_EQ(box->fillAlpha, 230u);
    // The wait outlasts the pressed look by at least 5 ms, with the alpha already back at 230.
    EXPECT_GE(HeadlessTime() - start, 55);
}

// Each kind moves from 30,40 to 31,41 while pressed and must return to exactly 30,40; a shift left
// behind would add up from tap to tap. Both widgets lie on the same spot, which does no harm
// because Tap is called on the widget itself and not through the screen.
TEST_F(ImageWidgetTest, ButtonsShiftByOnePixelForTheirPressTime)
{
    SurfacePtr image = CreateSurface(10, 10);
    struct Case {
        const char* kind;
        ImageWidget* widget;
        int32_t pressMs;
    };
    auto* button = new ImageButton(30, 40, 0, image.get(), 100);
    button->tappable = true;
    auto* shifting = new ImageWidget(30, 40, 0, image.get(), 0, 0, -1, -1, true, true);
    shifting->pressShift = true;
    screen->addWidget(button);
    screen->addWidget(shifting);
    for (const Case& c : {Case{"image button", button, 100}, Case{"press shift", shifting, 40}}) {
        int32_t shiftedUntil = -1;
        const int32_t start = HeadlessTime();
        onPump([&](int32_t now) {
            if (c.widget->x == 31 && c.widget->y == 41)
                shiftedUntil = now - start;
        });
        EXPECT_TRUE(c.widget->Tap(35, 45)) << c.kind;
        EXPECT_GE(shiftedUntil, c.pressMs - kHeadlessFrameMs) << c.kind;
        // Together with the check before it, this pins the last shifted frame to the final frame
        // before pressMs: a sample at 40 ms or later must already show the press-shift widget back
        // in place.
        EXPECT_LT(shiftedUntil, c.pressMs) << c.kind;
        EXPECT_EQ(c.widget->x, 30);
        EXPECT_EQ(c.widget->y, 40);
    }
    // Not tappable: no hit and no feedback.
    button->tappable = false;
    // An unchanged clock proves that no feedback wait ran, since a wait would advance the headless
    // time.
    const int32_t before = HeadlessTime();
    EXPECT_FALSE(button->Tap(35, 45));
    EXPECT_EQ(HeadlessTime(), before);
}

// ---- CaptionButton --------------------------------------------------------

struct Slice {
    int32_t at; // first destination column, from the button's left edge
    int32_t width;
    // The face column shown at the slice's first column. The next ones follow one to one, so a
    // slice is copied and not scaled.
    int32_t faceColumn;
};

struct CaptionCase {
    const char* caption;
    int32_t width;
    // Ordered from left to right without gaps; the widths add up to the button's width.
    std::vector<Slice> slices;
};

// The left 13 columns and the right 14 of the 27-column face are each drawn once, at the ends. The
// extra width between them is filled with a ten-column tile starting at face column 8, and the
// last tile is cut to what remains.
TEST_F(ImageWidgetTest, CaptionButtonStretchesItsFaceInThreeSlices)
{
    FakeFont font; // 6 pixels a letter
    // A white mask moves the target 31/32 of the way: over black, column c
    // coded c + 2 arrives as c + 1.
    SurfacePtr face = columnCoded(27, 15, 2);
    // The one-step loss holds for the whole face: its codes run from 2 to 28, and 2 x 31 / 32
    // rounds down to 1 just as 28 x 31 / 32 rounds down to 27. All of them fit in the five blue
    // bits.
    SurfacePtr mask = filledSurface(27, 15, 0xFFFF);
    const CaptionCase cases[] = {
        // 30 + 2 x 10 = 50: half 13, extra 23, two tiles of ten, a rest of three.
        {"AAAAA", 50, {{0, 13, 0}, {13, 10, 8}, {23, 10, 8}, {33, 3, 8}, {36, 14, 13}}},
        // 6 + 20 = 26 is narrower than the face: the face's own 27, two halves.
        {"A", 27, {{0, 13, 0}, {13, 14, 13}}},
        // 6 x 6 + 4 (a space) + 20 = 60: extra 33, three tiles and a rest of three.
        {"AAAAAA ", 60, {{0, 13, 0}, {13, 10, 8}, {23, 10, 8}, {33, 10, 8}, {43, 3, 8}, {46, 14, 13}}},
    };
    for (const CaptionCase& c : cases) {
        CaptionButton button(5, 2, 0, WString(c.caption), face.get(), face.get(), mask.get(), font.get(), true);
        EXPECT_EQ(button.width, c.width) << c.caption;
        EXPECT_EQ(button.GetBounds(), (Rect{5, 2, 5 + c.width, 17})) << c.caption;
        SurfacePtr target = filledSurface(80, 20, 0x0000);
        button.Draw(*target);
        // Row 0 of the button: the caption starts one row lower.
        for (const Slice& s : c.slices)
            for (int32_t i = 0; i < s.width; ++i)
                EXPECT_EQ(pixelAt(*target, 5 + s.at + i, 2), s.faceColumn + i + 1)
                    << c.caption << ": column " << s.at + i;
        EXPECT_EQ(pixelAt(*target, 4, 2), 0x0000);
        EXPECT_EQ(pixelAt(*target, 5 + c.width, 2), 0x0000) << c.caption;
    }
}

// The width is the largest of caption plus 20, the face's 27 and the minimum. It is worked out
// anew by both setters, so going back to "A" (26) shrinks the button to 70 and not below.
TEST_F(ImageWidgetTest, CaptionButtonWidthFollowsCaptionAndMinimum)
{
    FakeFont font;
    SurfacePtr face = CreateSurface(27, 15);
    CaptionButton button(0, 0, 0, WString("AAAAA"), face.get(), face.get(), face.get(), font.get(), true);
    EXPECT_TRUE(button.tappable);
    button.SetMinWidth(70);
    EXPECT_EQ(button.width, 70);
    button.SetCaption(WString("AAAAAAAAAA")); // 60 + 20 = 80 beats the minimum
    EXPECT_EQ(button.width, 80);
    button.SetCaption(WString("A"));
    EXPECT_EQ(button.width, 70);
}

// The button is 50 x 15, so code 1 moves it by 25 and 7 and code 2 by 50 and 15. Codes outside 0
// to 2 count as 0 here. Since one button runs through all the cases, the last one also shows that
// such codes replace the earlier 2,2 instead of keeping it.
TEST_F(ImageWidgetTest, CaptionButtonBoundsFollowTheAlignmentCodes)
{
    FakeFont font;
    SurfacePtr face = CreateSurface(27, 15);
    CaptionButton button(100, 50, 0, WString("AAAAA"), face.get(), face.get(), face.get(), font.get(), true);
    struct Case {
        int32_t h, v;
        Rect bounds;
    };
    for (const Case& c : {Case{0, 0, {100, 50, 150, 65}}, Case{1, 1, {75, 43, 125, 58}}, Case{2, 2, {50, 35, 100, 50}},
                          Case{7, -1, {100, 50, 150, 65}}}) {
        button.SetAlignCodes(c.h, c.v);
        EXPECT_EQ(button.GetBounds(), c.bounds) << c.h << "," << c.v;
    }
    // Anchor offsets play no part.
    button.SetAlignCodes(0, 0);
    button.SetAlignment(2, 2);
    button.SetAnchorOffset(9, 9);
    EXPECT_EQ(button.GetBounds(), (Rect{100, 50, 150, 65}));
}

TEST_F(ImageWidgetTest, CaptionButtonShowsThePressedFaceOnlyOnAHit)
{
    FakeFont font;
    SurfacePtr normal = filledSurface(27, 15, 0x001F);
    SurfacePtr pressedFace = filledSurface(27, 15, 0xF800);
    SurfacePtr mask = filledSurface(27, 15, 0xFFFF);
    auto* button = new CaptionButton(20, 20, 0, WString("A"), normal.get(), pressedFace.get(), mask.get(), font.get(),
                                     true);
    screen->addWidget(button);
    // Whether the presented picture shows the red pressed face at the
    // shifted button's top-left corner.
    bool pressedShown = false;
    onPump([&](int32_t) {
        // Red is the low byte and blue starts at bit 16. The blended face is not pure red, hence
        // thresholds instead of an exact colour; the blue normal face fails both.
        const RgbColor c = FromRgb565(HeadlessPresented()->row(21)[21]);
        pressedShown = pressedShown || ((c & 0xFF) > 0xC0 && (c >> 16) < 0x40);
    });
    int32_t before = HeadlessTime();

    EXPECT_FALSE(button->Tap(5, 5));
    EXPECT_EQ(HeadlessTime(), before) << "a miss plays no feedback";
    EXPECT_FALSE(button->pressed);

    before = HeadlessTime();
    EXPECT_TRUE(button->Tap(25, 25));
    EXPECT_GE(HeadlessTime() - before, 100);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(button->x, 20);
    EXPECT_TRUE(pressedShown);
}

// ---- The screen's convenience operations ----------------------------------

TEST_F(ImageWidgetTest, ScreenOperationsAddVisibleUntappableWidgets)
{
    SurfacePtr image = columnCoded(12, 7);
    // A width and height of -1 stand for the whole image, here 12 x 7, as the bounds below
    // confirm.
    ImageWidget* whole = screen->addImageWidget(image.get(), 3, 4, 2, 0, 0, -1, -1);
    ImageWidget* part = screen->addImageWidgetById(ImageId::ButtonFace, 5, 6, 1, 2, 3, 10, 5);
    FakeFont font;
    TextWidget* label = screen->addTextWidget(WString("AB"), font.get(), 7, 8, 3);
    ASSERT_EQ(screen->widgets.count(), 3);
    // Sorted by layer.
    EXPECT_EQ(screen->widgets[0], part);
    EXPECT_EQ(screen->widgets[1], whole);
    EXPECT_EQ(screen->widgets[2], label);
    for (Widget* w : screen->widgets) {
        EXPECT_TRUE(w->visible);
        EXPECT_FALSE(w->tappable);
        // The screen holds the only reference, so the returned pointers are borrowed and last no
        // longer than the widgets stay on the screen.
        EXPECT_EQ(w->refCount(), 1);
    }
    EXPECT_EQ(whole->GetBounds(), (Rect{3, 4, 15, 11}));
    EXPECT_EQ(part->image, GetImage(ImageId::ButtonFace));
    EXPECT_EQ(part->GetBounds(), (Rect{5, 6, 15, 11}));
    EXPECT_EQ(label->GetBounds(), (Rect{7, 8, 19, 22}));

    // The key is taken from the image's pixel at 0,0, which columnCoded set to 1. It is stored in
    // the surface itself, so it applies to whatever else draws that image.
    screen->keyWidgetImage(whole, 0, 0);
    EXPECT_EQ(image->colorKey, 1);
}

} // namespace
