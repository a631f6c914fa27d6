#pragma once

// The sketchbook's pages and the settings written while the program runs:
// every change of a page goes to the schedule (AutosaveSchedule says when a
// page is due), and at every frame the pages that are due are copied and
// handed to the background writer, whose results come back at a later frame.
// A page's file holds a version only once its write has said so, so a page
// changed during its write stays modified.
//
// The settings are compared with what was last written at every frame and
// written on this thread when they changed: the file is a few kilobytes,
// changes come from a tap rather than during a stroke, and the store must
// not be read by another thread while a dialog changes it. A write that
// failed is tried again when they change again, at a page turn or at a
// suspension.

#include <cstdint>
#include <memory>
#include <optional>

#include "document/autosave_schedule.h"
#include "document/settings_snapshot.h"
#include "document/sketchbook.h"

class BackgroundImageWriter;
class SettingsStore;

class Autosaver {
public:
    Autosaver(Sketchbook& book, SettingsStore& settings);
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
    // The settings are written from now on; what the store holds now counts
    // as written.
    void watchSettings() { settingsWritten_.emplace(settings_); }

    // The child turned from this page to another: it is due at once, and
    // the pages and settings are written now.
    void left(int32_t index, int32_t now);
    // The window lost the focus or was minimised: every waiting page is due
    // and written now, with the settings.
    void suspended(int32_t now);

    // At every frame: takes up the results so far, hands the copies of the
    // pages that are due to the writer and writes the settings when they
    // changed. Nothing while the writer is not running.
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
    // The writes of a page turn and a suspension, which try a failed
    // settings write again.
    void writeNow(int32_t now);
    void writeSettings(bool retryFailed);

    Sketchbook& book_;
    SettingsStore& settings_;
    // The settings as last written; none before watchSettings.
    std::optional<SettingsSnapshot> settingsWritten_;
    bool settingsUnsaved_ = false;
    std::unique_ptr<BackgroundImageWriter> writer_;
    AutosaveSchedule schedule_{Sketchbook::kPageCount};
    // The version last handed to the writer for each page.
    uint64_t handedOver_[Sketchbook::kPageCount] = {};
};
