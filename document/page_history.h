#pragma once

// The undo and redo steps of the six pages, each page with its own history,
// all of them sharing one memory limit.
//
// A step of a small change (a stroke) keeps only the pixels that changed,
// as runs within the rectangle the change touched: the undo step holds the
// old pixels, and undoing swaps them with the page's, so that the same step
// then holds the new pixels for redo. A whole-page fill keeps the fill colour
// for redo and the old page run-length coded (or plain, when that is
// smaller) for undo.
//
// The old pixels come from the shadow: a copy of one page, the one being
// drawn on, as it was before the action under way. Every recorded action
// and every undo or redo brings the shadow up to date; a page switch tracks
// the new page.
//
// When the steps of all pages together pass the limit, the oldest go first,
// taken from pages that hold more than the kept count before the others, so
// that each page keeps its last strokes as long as any page has more.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "raster/raster.h"

class PageHistory {
public:
    static constexpr int32_t kPages = 6;
    static constexpr size_t kDefaultLimit = size_t{8} << 20;
    static constexpr size_t kKeptSteps = 50;

    // What a page returns to after an undo or a redo: its version, for a
    // fill the canvas colour that goes with its pixels, and the rectangle of
    // the pixels the step put back.
    struct Restored {
        uint64_t version = 0;
        bool setsColour = false;
        RgbColor colour = 0;
        Rect area;
    };

    explicit PageHistory(size_t limit = kDefaultLimit, size_t keptSteps = kKeptSteps);

    // Drops the oldest steps at once if the history is over the new limit.
    void setLimit(size_t limit, size_t keptSteps = kKeptSteps);

    // The shadow becomes a copy of the page: the one the next action is on.
    void track(int32_t page, const Surface& sheet);
    int32_t trackedPage() const { return shadowPage_; }

    // The tracked page changed within touched since the shadow: an undo step
    // of the pixels that differ. The page's redo steps are dropped. Nothing
    // is recorded when no pixel changed, and then the answer is false; a
    // page that is not tracked may have changed, so it answers true.
    bool recordChange(int32_t page, const Surface& sheet, const Rect& touched, uint64_t versionBefore,
                      uint64_t versionAfter);
    // Puts the shadow's pixels of touched back on the page: the change since
    // the last action is taken back and not recorded.
    void revertChange(Surface& sheet, const Rect& touched) const;
    // The tracked page was filled with newColour; its canvas colour was
    // oldColour. With joinLast, a fill that directly follows a fill of the
    // same page becomes part of that step, so the step's undo goes back to
    // before the first one.
    void recordFill(int32_t page, const Surface& sheet, RgbColor oldColour, RgbColor newColour, uint64_t versionBefore,
                    uint64_t versionAfter, bool joinLast);

    std::optional<Restored> undo(int32_t page, Surface& sheet);
    std::optional<Restored> redo(int32_t page, Surface& sheet);
    bool canUndo(int32_t page) const { return !undo_[page].empty(); }
    bool canRedo(int32_t page) const { return !redo_[page].empty(); }
    size_t undoSteps(int32_t page) const { return undo_[page].size(); }
    // The memory the steps of all pages hold.
    size_t bytes() const { return bytes_; }

private:
    // A run of pixels of the page: start is the index of its first pixel.
    struct Run {
        uint32_t start;
        uint32_t length;
    };

    struct Step {
        uint64_t serial = 0;
        uint64_t versionBefore = 0;
        uint64_t versionAfter = 0;
        bool fill = false;
        // A change: the runs, the rectangle they lie in, and the pixels of
        // the state not on the page.
        std::vector<Run> runs;
        Rect area;
        std::vector<Pixel565> pixels;
        // A fill: the colours, and the old page, as (count, pixel) pairs
        // when runLength, else plain.
        RgbColor oldColour = 0;
        RgbColor newColour = 0;
        bool runLength = false;
        std::vector<Pixel565> oldPage;

        size_t bytes() const;
    };

    void push(int32_t page, Step step);
    // Swaps the runs' pixels between the step and the page.
    static void swapRuns(Step& step, Surface& sheet);
    static void decodePage(const Step& step, Surface& sheet);
    // The shadow takes the page's pixels of the step's runs, or all of them.
    void follow(int32_t page, const Step& step, const Surface& sheet);
    void enforceLimit();
    bool dropOldest();

    size_t limit_;
    size_t keptSteps_;
    size_t bytes_ = 0;
    uint64_t serial_ = 0;
    std::deque<Step> undo_[kPages];
    std::vector<Step> redo_[kPages];

    SurfacePtr shadow_;
    int32_t shadowPage_ = -1;
    // Scratch space for encoding, kept so that recording rarely allocates
    // more than the step itself.
    std::vector<Run> runScratch_;
    std::vector<Pixel565> pixelScratch_;
};
