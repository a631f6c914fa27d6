#pragma once

// A stroke's life on the sketchbook's current page: begin at a canvas down,
// move for every stylus sample, then commit (the stylus came up: the stroke
// becomes an undo step of the page it was drawn on) or roll back (a second
// finger took it back: its marks go and it leaves no step). The session owns
// the pencil engine, and with it the random source of the jitter.
//
// Every segment's pixels reach the page through the sketchbook's changed
// with the rectangle they laid, so the canvas shows them at the next frame.
// When a stroke's step is left on its page the undo state has changed, and
// the session says so through its listener.
//
// Whoever listens to strokes (the sound) hears of every sample that moves a
// stroke, with the paper under the stamps it laid, and of the stroke's end,
// through the motion listener.

#include <cstdint>
#include <functional>

#include "document/pencil_engine.h"
#include "document/stroke_motion.h"
#include "document/stroke_tool.h"
#include "platform/stylus_sample.h"

class Sketchbook;

class StrokeSession {
public:
    // The session's random source starts from seed.
    StrokeSession(Sketchbook& book, uint32_t seed);

    void setUndoStateListener(std::function<void()> listener) { undoStateChanged_ = std::move(listener); }
    void setMotionListener(std::function<void(const StrokeMotion&)> listener) { moved_ = std::move(listener); }

    PencilEngine& engine() { return engine_; }
    const PencilEngine& engine() const { return engine_; }
    JitterRandom& random() { return engine_.random(); }

    // Every stylus down moves the point the next segment starts from, also
    // one that comes while a stroke is on and lands outside the canvas.
    void down(const StylusSample& sample);
    // A stroke begins on the current page with one stamp; a stroke already
    // under way leaves its step first.
    void begin(const StylusSample& sample, const StrokeTool& tool);
    // While a stroke is on: the segment to the sample, on the current page.
    void move(const StylusSample& sample, const StrokeTool& tool);
    // The stroke ends, its step left on the page it was drawn on.
    void commit();
    // The stroke ends and its marks are taken back. The answer is the page it
    // was drawn on, -1 when there was none.
    int32_t rollback();
    // The current page turned: a stroke that goes on leaves its step on the
    // page it was drawn on so far, and what it draws from here on is a step
    // of the new page, which the history tracks from now on.
    void pageTurned();
    // The stroke under way, if any, leaves its step now (before a change
    // that is a step of its own); the stroke itself goes on.
    void endStep();

    bool stroking() const { return engine_.stroking(); }
    // The last sample the stylus gave (down, begin or move), with its
    // pressure, tilt and kind as the backend read them.
    const StylusSample& lastSample() const { return last_; }

private:
    Sketchbook& book_;
    PencilEngine engine_;
    std::function<void()> undoStateChanged_;
    std::function<void(const StrokeMotion&)> moved_;
    // The stroke's motion from the sample before to this one.
    void reportMotion(const StylusSample& before, const StylusSample& sample, const StrokeTool& tool);
    void reportEnd();
    // The page the stroke's step is for (-1: none) and its version before
    // the stroke.
    int32_t page_ = -1;
    uint64_t version_ = 0;
    StylusSample last_;
};
