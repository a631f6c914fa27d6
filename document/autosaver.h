#pragma once

// The sketchbook's pages written while the program runs: every change goes
// to the schedule (AutosaveSchedule says when a page is due), and at every
// frame the pages that are due are copied and handed to the background
// writer, whose results come back at a later frame. A page's file holds a
// version only once its write has said so, so a page changed during its
// write stays modified.

#include <cstdint>
#include <memory>

#include "document/autosave_schedule.h"
#include "document/sketchbook.h"

class BackgroundImageWriter;

class Autosaver {
public:
    explicit Autosaver(Sketchbook& book);
    ~Autosaver();
    Autosaver(const Autosaver&) = delete;
    Autosaver& operator=(const Autosaver&) = delete;

    // The writer's thread runs from start to stop; whatever was handed over
    // is written before stop returns.
    void start();
    void stop();
    bool running() const { return writer_ != nullptr; }

    // The page changed; with settled the change is complete (no stroke goes
    // on), and the quiet time starts.
    void changed(int32_t index, bool settled);
    // The stroke on the page ended.
    void settled(int32_t index);
    // The child turned from this page to another: it is due at once.
    void left(int32_t index) { schedule_.left(index); }
    // The window lost the focus or was minimised: every waiting page is due.
    void suspended() { schedule_.suspended(); }

    // Takes up the results so far, then hands the copies of the pages that
    // are due to the writer.
    void write(int32_t now);
    // Applies the background writes finished so far: a page's file holds
    // the version written, if that write succeeded.
    void takeResults();
    // Waits for the writer to finish what it was given and applies the
    // results, so that no background write can land after the exit's own.
    void finish();

    // Milliseconds until a page is due or the answer of a write on its way
    // is looked for; -1 while only a change can make anything due.
    int32_t nextIn(int32_t now) const;

private:
    Sketchbook& book_;
    std::unique_ptr<BackgroundImageWriter> writer_;
    AutosaveSchedule schedule_{Sketchbook::kPageCount};
    // The version last handed to the writer for each page.
    uint64_t handedOver_[Sketchbook::kPageCount] = {};
};
