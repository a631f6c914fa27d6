#pragma once

// The pencil engine: a stroke is one stamp where it begins and one stamp per
// pixel step along the straight line to every following stylus point. A
// pencil stamp lays the pencil's colour through the pen size's soft mask,
// faded by the paper texture under it and by an alpha made of the pen size,
// the pressure and a random jitter; the eraser lays the page's canvas colour
// through a soft dot. A pen's own pressure scales the alpha stamp by stamp,
// and a pen leaning past 45 degrees lays a patch of its lead's side
// (PencilContact, docs/pens.md).
//
// The page and the tool come with every call: the page keys may switch pages
// in the middle of a stroke, which then goes on on the new page, and the
// toolbar may change the pen during one.

#include <cstdint>
#include <memory>

#include "document/jitter_random.h"
#include "document/pencil_contact.h"
#include "document/stroke_tool.h"
#include "raster/raster.h"

class PencilEngine {
public:
    static constexpr int32_t kPenSizes = 4;
    static constexpr int32_t kPaperCount = 15;

    // Gives the random value of each pencil stamp in place of random(), one
    // call per stamp (for tests).
    using JitterSource = int (*)();

    // How the pencil meets the page at a stylus point (PencilContact).
    using Contact = PencilContact;
    // A sample's pressure and tilt (degrees from the vertical towards +x and
    // +y) as a contact.
    static Contact contactOf(float pressure, float tiltX, float tiltY);
    // The strength of a stamp at the device's pressure p, in 1/256 of the
    // toolbar's pressure (256 when the device reports none).
    static int32_t strengthOf(float pressure);

    // The read-only images the stamps are made from. The engine keeps the
    // pointers; whoever gave them (the image cache) owns the images and keeps
    // them until detach.
    struct Images {
        const Surface* stampShapes[kPenSizes] = {};
        const Surface* eraserShape = nullptr;
        const Surface* paperTextures[kPaperCount] = {};
    };

    PencilEngine();

    // Makes the colour stamps and the scratch surfaces for the images once,
    // so that no stamp allocates. False when memory ran out; a pen whose
    // surfaces are missing draws nothing.
    bool attach(const Images& images);
    // Frees the surfaces and forgets the images: nothing is drawn until the
    // next attach.
    void detach();

    // The random value of each pencil stamp, one number per stamp and none
    // per eraser stamp: the eraser button's wiggle draws from the same
    // sequence, so the pixels of a seed stay those the program always drew.
    JitterRandom& random() { return random_; }
    // Null: random() again.
    void setJitterSource(JitterSource source) { jitter_ = source; }
    // On: every pencil stamp is composed step by step in the scratch
    // surfaces (texture piece, its weights through the shape, the masked
    // blend), the way the weights are made; the pixels are the same, so
    // tests compare the one-pass stamps with it.
    void setStepwiseStamps(bool on) { stepwise_ = on; }

    // The stylus came down at (x, y): the next segment of a stroke starts
    // there, whether this down begins a stroke or not.
    void notePoint(int32_t x, int32_t y);
    // One stamp at (x, y); the stroke is on until endStroke. The answer is
    // the rectangle the stamp touched, clipped to the page.
    Rect beginStroke(Surface& page, const StrokeTool& tool, int32_t x, int32_t y, const Contact& contact = {});
    // While the stroke is on: the segment from the last point to (x, y),
    // which becomes the last point. Nothing otherwise. The answer is the
    // union of the segment's stamps, clipped to the page.
    // The pressure goes from the last point's to the contact's along the
    // segment, stamp by stamp; the tilt is the contact's.
    Rect moveTo(Surface& page, const StrokeTool& tool, int32_t x, int32_t y, const Contact& contact = {});
    // The stroke is off and there is no last point.
    void endStroke();
    bool stroking() const { return stroking_; }
    // The union of the rectangles of the stamps laid since the stroke began
    // (or since forgetTouched), clipped to the page: the pixels the stroke
    // may have changed. Stamps outside a stroke add to it too.
    Rect touched() const { return touched_; }
    void forgetTouched() { touched_ = Rect(); }

    // The paper under the stamps laid since the last take: how many, the sum
    // of their mean texture weights (0 .. 255 each: the stamp's weights over
    // its shape) and of the changes of that weight from one stamp to the
    // next. The eraser's stamps count with no weight.
    struct GrainTally {
        int32_t stamps = 0;
        int32_t weight = 0;
        int32_t change = 0;
    };
    GrainTally takeGrain()
    {
        const GrainTally taken = grain_;
        grain_ = GrainTally();
        return taken;
    }

    // One stamp, and the stamps of one segment (one per step along the
    // longer axis, the end excluded), outside the stroke's state.
    void stamp(Surface& page, const StrokeTool& tool, int32_t x, int32_t y, const Contact& contact = {});
    void drawSegment(Surface& page, const StrokeTool& tool, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     const Contact& from = {}, const Contact& to = {});

    // The constant alpha of one pencil stamp for the random value r, at the
    // strength (strengthOf) of the device's pressure.
    static int32_t stampAlpha(const StrokeTool& tool, int32_t r, int32_t strength = 256);

private:
    // A pen size's colour stamp with the colour it holds, the two scratch
    // surfaces its stamps are composed in, and the stamp's weights on one
    // paper for every texture offset.
    struct Pen {
        SurfacePtr colour;
        int32_t fill = -1; // the Pixel565 in colour, -1 before the first fill
        SurfacePtr texture;
        SurfacePtr shaped;
        // kTexturePeriod x kTexturePeriod offsets of size x size weights.
        std::unique_ptr<uint8_t[]> weights;
        // The mean of each offset's weights, 0 .. 255.
        std::unique_ptr<uint8_t[]> grain;
        // The same weights with the paper's grain brought out, for the side
        // of the lead.
        std::unique_ptr<uint8_t[]> sideWeights;
        int32_t weightsPaper = -1; // the paper they are for, -1 before the first
    };

    // The pen of the tool, its colour stamp filled with the tool's colour;
    // null when the pen cannot draw (a missing image or surface).
    Pen* readyPen(const StrokeTool& tool);
    // Whether the eraser can draw; its stamp is filled with the colour.
    bool readyEraser(RgbColor colour);
    void stampPencil(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x, int32_t y, float pressure,
                     const Contact& contact);
    void drawPencilSegment(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x0, int32_t y0, int32_t x1,
                           int32_t y1, const Contact& from, const Contact& to);
    template <typename JitterOf>
    void drawPencilPoints(DrawContext& onPage, const StrokeTool& tool, Pen& pen, int32_t x0, int32_t y0, int32_t x1,
                          int32_t y1, const Contact& from, const Contact& to, JitterOf& jitterOf);
    // The texture piece at (tx, ty) faded by the pen's shape, in pen.shaped.
    void composeWeights(const StrokeTool& tool, Pen& pen, int32_t tx, int32_t ty);
    void makeWeights(const StrokeTool& tool, Pen& pen);
    void erase(Surface& page, int32_t x, int32_t y);
    void touch(const Surface& page, int32_t left, int32_t top, int32_t width, int32_t height);
    // One point's paper weight added to a tally, last being the weight of
    // the stroke's stamp before it (-1 at a stroke's first stamp, which has
    // none before it to change from).
    static void tallyGrain(GrainTally& tally, int32_t& last, int32_t weight)
    {
        ++tally.stamps;
        tally.weight += weight;
        if (last >= 0)
            tally.change += weight > last ? weight - last : last - weight;
        last = weight;
    }

    Images images_;
    Pen pens_[kPenSizes];
    SurfacePtr eraserStamp_;
    int32_t eraserFill_ = -1;
    JitterRandom random_;
    JitterSource jitter_ = nullptr;
    bool stepwise_ = false;

    bool stroking_ = false;
    Rect touched_;
    // What the last beginStroke or moveTo laid.
    Rect laid_;
    GrainTally grain_;
    int32_t lastGrain_ = -1; // -1: no stamp yet in this stroke
    int32_t lastX_ = -1;     // -1: no last point
    int32_t lastY_ = -1;
    Contact lastContact_;
};
