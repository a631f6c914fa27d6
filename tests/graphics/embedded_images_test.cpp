// The properties the program relies on, checked on the images built into it:
// file format, sizes, grey masks, the exact stamp weights, paper textures,
// toolbar cells and keyed backgrounds, and the three glyph strips.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "raster/image_decoder.h"
#include "raster/image_resources.h"
#include "raster/raster.h"
#include "tests/graphics/gif_structure.h"

namespace {

struct Size {
    int32_t width, height;
};

// Keyed by image id. The size test walks this table alone, so an image without an entry is not
// checked there. The mask test looks ids up with at(), which throws for an unknown id, so both ids
// of a pair in kMaskedImages need an entry here.
const std::map<int32_t, Size> kSizes = {
    {154, {10, 23}},   {157, {3385, 18}}, {158, {45, 45}}, {161, {45, 45}},   {162, {13, 19}},   {163, {13, 15}},
    {164, {5, 5}},     {165, {9, 28}},    {166, {9, 28}},  {167, {197, 237}}, {168, {240, 320}}, {169, {100, 18}},
    {170, {60, 21}},   {171, {40, 40}},   {172, {40, 40}}, {173, {40, 40}},   {174, {5, 5}},     {175, {3, 3}},
    {176, {3, 3}},     {177, {5, 5}},     {178, {60, 21}}, {179, {40, 40}},   {180, {40, 40}},   {181, {40, 40}},
    {182, {40, 40}},   {183, {40, 40}},   {184, {40, 40}}, {185, {40, 40}},   {186, {14, 19}},   {187, {17, 18}},
    {189, {3555, 18}}, {190, {240, 28}},  {191, {40, 40}}, {192, {40, 40}},   {193, {40, 40}},   {194, {40, 40}},
    {195, {40, 40}},   {205, {45, 45}},   {207, {45, 45}}, {208, {9, 28}},    {209, {3, 3}},     {210, {3, 3}},
    {211, {5, 5}},     {212, {5, 5}},     {213, {10, 23}}, {214, {13, 15}},   {215, {5, 5}},     {216, {17, 24}},
    {220, {13, 19}},   {222, {17, 24}},   {224, {27, 15}}, {225, {27, 15}},   {226, {3247, 18}}, {227, {27, 15}},
    {228, {40, 17}},   {229, {40, 17}},   {230, {9, 9}},   {231, {9, 9}},     {232, {9, 9}},     {233, {9, 9}},
};

// Paper textures in texture-index order 0..14.
const int32_t kTextures[] = {172, 173, 171, 180, 181, 182, 183, 184, 185, 179, 192, 193, 194, 195, 191};

// Masks and stamp shapes: their weight is read from the green channel.
const int32_t kMasks[] = {165, 205, 207, 208, 209, 210, 211, 212, 213, 214, 215, 220, 222, 225, 228, 231, 233};

// Pairs of image and mask that are drawn together.
const std::pair<int32_t, int32_t> kMaskedImages[] = {
    {154, 213}, {158, 205}, {161, 207}, {162, 220}, {163, 214}, {166, 208}, {166, 165},
    {216, 222}, {224, 225}, {227, 225}, {229, 228}, {230, 231}, {232, 233},
};

// Green takes bits 5 to 10 of a 565 pixel. Shifting by 6 drops its lowest bit and leaves a weight
// of 0 to 31: 0xFFFF gives 31, 0x8410 gives 16 and black gives 0.
int32_t Weight(Pixel565 p) { return (p >> 6) & 31; }

Pixel565 Pixel(const Surface& s, int32_t x, int32_t y) { return s.row(y)[x]; }

// A failed load is recorded here but null is still returned, so callers must test the pointer
// before using it. ASSERT_TRUE cannot stand here, because it returns without a value.
SurfacePtr Load(int32_t id)
{
    SurfacePtr surface = LoadImageResource(id);
    EXPECT_TRUE(surface) << "image " << id;
    return surface;
}

// Indexed [y][x], so a literal written row by row compares directly, and a mask of the wrong size
// fails the same comparison.
std::vector<std::vector<int32_t>> Weights(const Surface& s)
{
    std::vector<std::vector<int32_t>> rows(s.height, std::vector<int32_t>(s.width));
    for (int32_t y = 0; y < s.height; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            rows[y][x] = Weight(Pixel(s, x, y));
    return rows;
}

// Covers the columns from x up to, but not including, x + width.
struct MarkerRun {
    int32_t x, width;
};

// Collects the unbroken stretches of white in row 0, from left to right. White at columns 1, 2 and
// 5 gives {1, 2} and {5, 1}.
std::vector<MarkerRun> MarkerRuns(const Surface& strip)
{
    std::vector<MarkerRun> runs;
    int32_t start = -1;
    // Goes one step past the last column, where white is false without reading a pixel, so that a
    // run touching the right edge is closed too.
    for (int32_t x = 0; x <= strip.width; ++x) {
        const bool white = x < strip.width && Pixel(strip, x, 0) == 0xFFFF;
        if (white && start < 0)
            start = x;
        if (!white && start >= 0) {
            runs.push_back({start, x - start});
            start = -1;
        }
    }
    return runs;
}

} // namespace

TEST(EmbeddedImages, EveryIdIsAOneFrameGif89aWithAGlobalPaletteAndItsSize)
{
    for (const auto& [id, size] : kSizes) {
        const GifStructure gif = ReadGifStructure(FindImageResource(id));
        EXPECT_TRUE(gif.wellFormed) << id;
        EXPECT_EQ(gif.version, "GIF89a") << id;
        EXPECT_EQ(gif.frames, 1) << id;
        EXPECT_FALSE(gif.interlaced) << id;
        EXPECT_TRUE(gif.globalPalette) << id;
        EXPECT_FALSE(gif.localPalette) << id;
        // The size is checked twice, here as the file header states it and below as the decoder
        // delivers it.
        EXPECT_EQ(gif.width, size.width) << id;
        EXPECT_EQ(gif.height, size.height) << id;
        SurfacePtr surface = Load(id);
        // Load has already recorded the failure. Going on lets the remaining ids be checked in the
        // same run.
        if (!surface)
            continue;
        EXPECT_EQ(surface->width, size.width) << id;
        EXPECT_EQ(surface->height, size.height) << id;
    }
}

TEST(EmbeddedImages, MasksAndTexturesAreGreyAndMasksMatchTheirImages)
{
    std::vector<int32_t> greys(std::begin(kMasks), std::end(kMasks));
    greys.insert(greys.end(), std::begin(kTextures), std::end(kTextures));
    for (int32_t id : greys) {
        // Looks at the whole palette rather than at the pixels, so an entry that no pixel uses
        // must be grey as well.
        for (const auto& entry : ReadGifStructure(FindImageResource(id)).palette)
            EXPECT_TRUE(entry[0] == entry[1] && entry[1] == entry[2]) << "image " << id << " has a colour";
    }
    for (const auto& [image, mask] : kMaskedImages) {
        EXPECT_EQ(kSizes.at(image).width, kSizes.at(mask).width) << image << " / " << mask;
        EXPECT_EQ(kSizes.at(image).height, kSizes.at(mask).height) << image << " / " << mask;
    }
}

TEST(EmbeddedImages, StampMasksHaveTheirExactWeights)
{
    using Rows = std::vector<std::vector<int32_t>>;
    // Shared by masks 212 and 215, which must have the same weights.
    const Rows m212 = {{0, 5, 7, 5, 0}, {5, 15, 31, 15, 5}, {7, 31, 31, 31, 7}, {5, 15, 31, 15, 5}, {0, 5, 7, 5, 0}};
    const std::pair<int32_t, Rows> cases[] = {
        {209, {{0, 7, 0}, {6, 23, 6}, {0, 6, 0}}},
        {210, {{6, 16, 6}, {14, 31, 14}, {5, 15, 5}}},
        {211, {{0, 0, 9, 0, 0}, {0, 9, 25, 9, 0}, {9, 25, 31, 25, 9}, {0, 9, 25, 9, 0}, {0, 0, 9, 0, 0}}},
        {212, m212},
        {215, m212},
    };
    for (const auto& [id, expected] : cases) {
        SurfacePtr mask = Load(id);
        ASSERT_TRUE(mask);
        EXPECT_EQ(Weights(*mask), expected) << "mask " << id;
    }
}

TEST(EmbeddedImages, PaperTexturesArePlainWhiteOrDistinctGrains)
{
    // Holds the textures from index 1 on, as the plain white one is skipped. grains[a] therefore
    // belongs to kTextures[a + 1], which the message at the end relies on.
    std::vector<std::vector<std::vector<int32_t>>> grains;
    for (int32_t index = 0; index < 15; ++index) {
        const int32_t id = kTextures[index];
        SurfacePtr texture = Load(id);
        ASSERT_TRUE(texture);
        const auto weights = Weights(*texture);
        int32_t low = 31, high = 0;
        for (const auto& row : weights)
            for (int32_t w : row) {
                low = std::min(low, w);
                high = std::max(high, w);
            }
        if (index == 0) {
            // 31 is the largest weight there is, so a minimum of 31 means that every pixel has it.
            EXPECT_EQ(low, 31) << "texture 0 (image 172) must be plain white";
            continue;
        }
        EXPECT_EQ(high, 31) << "texture " << id;
        EXPECT_LE(low, 14) << "texture " << id << " has too little grain";
        grains.push_back(weights);
    }
    // Each grain differs from every other one in a good part of the 34 x 34
    // pixels the pencil uses, so no two papers look alike.
    for (size_t a = 0; a < grains.size(); ++a)
        for (size_t b = a + 1; b < grains.size(); ++b) {
            int32_t differing = 0;
            for (int32_t y = 0; y < 34; ++y)
                for (int32_t x = 0; x < 34; ++x)
                    differing += grains[a][y][x] != grains[b][y][x];
            // 34 * 34 / 5 is 231 in whole numbers, so at least 232 of the 1156 pixels must differ.
            // The textures are 40 x 40 in kSizes, which leaves the compared square inside them.
            EXPECT_GT(differing, 34 * 34 / 5) << "textures " << kTextures[a + 1] << " and " << kTextures[b + 1];
        }
}

TEST(EmbeddedImages, ToolbarCellsLieAtTheirPositionsOnTheKeyGrey)
{
    // The three bytes are equal, so the order of red and blue does not matter for this colour.
    const Pixel565 key = ToRgb565(0xDADADA);
    for (int32_t id : {170, 178}) {
        const GifStructure gif = ReadGifStructure(FindImageResource(id));
        SurfacePtr image = Load(id);
        ASSERT_TRUE(image);
        EXPECT_EQ(Pixel(*image, 0, 0), key) << id;
        // Only the background entry may become the key colour when drawn.
        int32_t keyEntries = 0;
        for (const auto& [r, g, b] : gif.palette)
            keyEntries += ToRgb565(r | g << 8 | b << 16) == key;
        EXPECT_EQ(keyEntries, 1) << "a symbol of " << id << " would turn transparent";
        bool greyFound = false;
        // The count above would also be satisfied by a grey that merely converts to the key. This
        // asks for the exact entry, 218 being 0xDA.
        for (const auto& entry : gif.palette)
            greyFound = greyFound || (entry[0] == 218 && entry[1] == 218 && entry[2] == 218);
        EXPECT_TRUE(greyFound) << id;
        // Every cell is framed by key grey at its own edges, so a 15-pixel
        // source rectangle at 15 k shows exactly one symbol.
        std::set<std::vector<Pixel565>> cells;
        // Four cells of 15 columns fill the width of 60: cell 3 covers columns 45 to 59.
        for (int32_t k = 0; k < 4; ++k) {
            std::vector<Pixel565> cell;
            int32_t ink = 0;
            for (int32_t y = 0; y < 21; ++y)
                for (int32_t x = 0; x < 15; ++x) {
                    const Pixel565 p = Pixel(*image, 15 * k + x, y);
                    cell.push_back(p);
                    ink += p != key;
                    if (x == 0 || x == 14 || y == 0 || y == 20) {
                        EXPECT_EQ(p, key) << id << " cell " << k << " at " << x << ", " << y;
                    }
                }
            EXPECT_GT(ink, 0) << id << " cell " << k;
            cells.insert(cell);
        }
        // Equal cells fall together in the set, so a size of 4 means that no two symbols are the
        // same.
        EXPECT_EQ(cells.size(), 4u) << id;
    }
    // Pen sizes: the dot grows from cell to cell.
    SurfacePtr sizes = Load(170);
    ASSERT_TRUE(sizes);
    int32_t previous = 0;
    for (int32_t k = 0; k < 4; ++k) {
        int32_t dark = 0;
        // Counts only columns 2 to 12 and rows 2 to 18, leaving out a border two pixels wide. As
        // previous starts at 0, even the first cell needs a dark pixel, and a cell equal to its
        // neighbour fails.
        for (int32_t y = 2; y < 19; ++y)
            for (int32_t x = 2; x < 13; ++x)
                dark += Weight(Pixel(*sizes, 15 * k + x, y)) < 16;
        EXPECT_GT(dark, previous) << "pen size cell " << k;
        previous = dark;
    }
    // Page digits: ten different cells of 10 x 18.
    SurfacePtr digits = Load(169);
    ASSERT_TRUE(digits);
    std::set<std::vector<Pixel565>> cells;
    // Digit d starts at column 10 d, so digit 9 ends at column 99, the last one of the image.
    for (int32_t d = 0; d < 10; ++d) {
        std::vector<Pixel565> cell;
        for (int32_t y = 0; y < 18; ++y)
            for (int32_t x = 0; x < 10; ++x)
                cell.push_back(Pixel(*digits, 10 * d + x, y));
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 10u);
}

TEST(EmbeddedImages, ColourStampsAreWhiteAndThePencilColourShowsOnTheBody)
{
    for (int32_t id : {164, 174, 175, 176, 177}) {
        SurfacePtr stamp = Load(id);
        ASSERT_TRUE(stamp);
        for (int32_t y = 0; y < stamp->height; ++y)
            for (int32_t x = 0; x < stamp->width; ++x)
                EXPECT_EQ(Pixel(*stamp, x, y), 0xFFFF) << id;
    }
    // The colour mask is white exactly where the pencil shows its colour and
    // black elsewhere; it lies inside the silhouette and covers most of it.
    SurfacePtr colour = Load(165), shape = Load(208);
    ASSERT_TRUE(colour && shape);
    int32_t coloured = 0;
    for (int32_t y = 0; y < 28; ++y)
        for (int32_t x = 0; x < 9; ++x) {
            const int32_t c = Weight(Pixel(*colour, x, y)), s = Weight(Pixel(*shape, x, y));
            if (c > 0) {
                EXPECT_GT(s, 0) << "colour outside the pencil at " << x << ", " << y;
            }
            EXPECT_TRUE(c == 0 || c == 31) << "pencil colour mask at " << x << ", " << y;
            coloured += c == 31;
        }
    // 9 * 15 is 135 of the 252 pixels, so the colour has to cover at least 136, a little more than
    // half of the whole rectangle.
    EXPECT_GT(coloured, 9 * 15);
}

TEST(EmbeddedImages, GlyphStripsFollowTheStripFormat)
{
    // What is expected of one strip: runs is the number of white stretches in its marker row, and
    // the colours are compared after conversion to 565.
    struct Case {
        int32_t id, width, runs;
        RgbColor text, background;
        bool twoColours; // drawn without anti-aliasing
    };
    const Case cases[] = {
        {157, 3385, 417, 0x75584F, 0xFF00FF, true},
        {189, 3555, 417, 0x6F3421, 0xFF00FF, true},
        {226, 3247, 417, 0x443034, 0xDDCFCD, true},
    };
    for (const Case& c : cases) {
        SurfacePtr strip = Load(c.id);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->width, c.width) << c.id;
        const Pixel565 background = ToRgb565(c.background), text = ToRgb565(c.text);
        EXPECT_EQ(Pixel(*strip, 0, 0), background) << c.id;
        const std::vector<MarkerRun> runs = MarkerRuns(*strip);
        // Must stop the test on a mismatch, because runs.back() below needs a list that is not
        // empty.
        ASSERT_EQ(static_cast<int32_t>(runs.size()), c.runs) << c.id;
        EXPECT_LT(runs.back().x + runs.back().width, strip->width) << "no background after the last run of " << c.id;
        for (int32_t x = 0; x < strip->width; ++x) {
            const Pixel565 p = Pixel(*strip, x, 0);
            EXPECT_TRUE(p == 0xFFFF || p == background) << c.id << " marker row at " << x;
        }
        // Glyph rows hold only text and background, and ink stays under its run.
        std::vector<bool> underRun(strip->width, false);
        for (const MarkerRun& run : runs)
            for (int32_t x = run.x; x < run.x + run.width; ++x)
                underRun[x] = true;
        // Column 0 marks the two rows above the line and the one below it.
        EXPECT_EQ(strip->height, 18) << c.id;
        for (int32_t y = 1; y < strip->height; ++y)
            EXPECT_EQ(Pixel(*strip, 0, y), y <= 2 || y == 17 ? 0xFFFF : background) << c.id << " column 0 at " << y;
        int32_t ink = 0;
        for (int32_t y = 1; y < strip->height; ++y)
            for (int32_t x = 1; x < strip->width; ++x) {
                const Pixel565 p = Pixel(*strip, x, y);
                if (p == background)
                    continue;
                ++ink;
                if (c.twoColours) {
                    EXPECT_EQ(p, text) << c.id << " at " << x << ", " << y;
                }
                EXPECT_TRUE(underRun[x]) << c.id << " ink between glyphs at " << x << ", " << y;
            }
        // Keeps a blank strip from passing, since the checks in the loop see only pixels that
        // differ from the background.
        EXPECT_GT(ink, 500) << c.id;
    }
}

TEST(EmbeddedImages, KeyboardFontShowsALeftArrowForX)
{
    SurfacePtr strip = Load(189);
    ASSERT_TRUE(strip);
    const Pixel565 background = Pixel(*strip, 0, 0);
    // The runs start with the space, code 32, and x is code 120, so its run has index 88.
    const MarkerRun arrow = MarkerRuns(*strip)[120 - 32];
    // Ink height of every column of the glyph: a point on the left, a head
    // that grows to the right and a long shaft of even height.
    std::vector<int32_t> heights;
    for (int32_t x = arrow.x; x < arrow.x + arrow.width; ++x) {
        int32_t h = 0;
        for (int32_t y = 1; y < strip->height; ++y)
            h += Pixel(*strip, x, y) != background;
        // Blank columns before the first ink are left out, while a gap further in stays as 0. The
        // loop below removes the blank columns at the end.
        if (h > 0 || !heights.empty())
            heights.push_back(h);
    }
    while (!heights.empty() && heights.back() == 0)
        heights.pop_back();
    // Seven columns are enough for the four of the head and for at least two of the shaft, which
    // is looked at from index 5.
    ASSERT_GE(heights.size(), 7u);
    EXPECT_LE(heights.front(), 2);
    // The highest of the first four columns is the head. Index 4 is left unchecked as the passage
    // to the shaft: heights 1, 3, 5, 7, 7, 1, 1 pass with a head of 7.
    const int32_t head = *std::max_element(heights.begin(), heights.begin() + 4);
    EXPECT_GE(head, 5);
    for (size_t i = 5; i < heights.size(); ++i)
        EXPECT_LT(heights[i], head) << "the shaft is narrower than the head";
}
