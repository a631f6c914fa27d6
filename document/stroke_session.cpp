#include "document/stroke_session.h"

#include <algorithm>
#include <cmath>

#include "document/sketchbook.h"

namespace {

// The sample's pressure and tilt as the pencil's contact with the page.
PencilEngine::Contact ContactOf(const StylusSample& sample)
{
    return PencilEngine::contactOf(sample.pressure, sample.tiltX, sample.tiltY);
}

} // namespace

StrokeSession::StrokeSession(Sketchbook& book, uint32_t seed) : book_(book) { engine_.random().seed(seed); }

void StrokeSession::down(const StylusSample& sample)
{
    last_ = sample;
    engine_.notePoint(sample.x, sample.y);
}

void StrokeSession::begin(const StylusSample& sample, const StrokeTool& tool)
{
    if (engine_.stroking())
        reportEnd();
    last_ = sample;
    endStep();
    const int32_t page = book_.current();
    const uint64_t before = book_.version(page);
    Rect laid;
    if (Surface* sheet = book_.page(page)) {
        page_ = page;
        version_ = before;
        laid = engine_.beginStroke(*sheet, tool, sample.x, sample.y, ContactOf(sample));
    }
    // The stroke is on before the change is noted, so the quiet time that
    // autosave waits for starts at the stylus up.
    book_.changed(page, laid);
    reportMotion(sample, sample, tool);
}

void StrokeSession::move(const StylusSample& sample, const StrokeTool& tool)
{
    if (!engine_.stroking())
        return;
    const StylusSample before = last_;
    last_ = sample;
    // The page keys act at once, also in the middle of a stroke: the page the
    // stroke goes on with must be written at the end too.
    const int32_t page = book_.current();
    Rect laid;
    if (Surface* sheet = book_.page(page))
        laid = engine_.moveTo(*sheet, tool, sample.x, sample.y, ContactOf(sample));
    else
        engine_.notePoint(sample.x, sample.y);
    book_.changed(page, laid);
    reportMotion(before, sample, tool);
}

void StrokeSession::commit()
{
    if (engine_.stroking())
        reportEnd();
    endStep();
    engine_.endStroke();
}

int32_t StrokeSession::rollback()
{
    if (engine_.stroking())
        reportEnd();
    const int32_t drawn = page_;
    if (drawn >= 0 && book_.page(drawn) && book_.history().trackedPage() == drawn) {
        book_.history().revertChange(*book_.page(drawn), engine_.touched());
        book_.restored(drawn, version_, engine_.touched());
    }
    page_ = -1;
    engine_.endStroke();
    return drawn;
}

void StrokeSession::pageTurned()
{
    const bool stepping = page_ >= 0;
    if (stepping)
        endStep();
    const int32_t page = book_.current();
    if (Surface* sheet = book_.page(page))
        book_.history().track(page, *sheet);
    if (stepping && engine_.stroking() && book_.page(page)) {
        page_ = page;
        version_ = book_.version(page);
        engine_.forgetTouched();
    }
}

void StrokeSession::endStep()
{
    if (page_ < 0)
        return;
    const int32_t drawn = page_;
    page_ = -1;
    // A stroke that changed no pixel (the eraser on the canvas colour) leaves
    // the page as it was, so it keeps its version and is not written again.
    if (Surface* sheet = book_.page(drawn);
        sheet && !book_.history().recordChange(drawn, *sheet, engine_.touched(), version_, book_.version(drawn)))
        book_.restored(drawn, version_, Rect());
    if (undoStateChanged_)
        undoStateChanged_();
}

void StrokeSession::reportMotion(const StylusSample& before, const StylusSample& sample, const StrokeTool& tool)
{
    const PencilEngine::GrainTally grain = engine_.takeGrain();
    if (!moved_)
        return;
    StrokeMotion motion;
    motion.tool = tool;
    motion.samplePressure = sample.hasPressure() ? sample.pressure : -1.0f;
    motion.distance = std::hypot(static_cast<float>(sample.x - before.x), static_cast<float>(sample.y - before.y));
    // The tick count wraps: the difference is taken as unsigned.
    motion.milliseconds = std::max(
        0, static_cast<int32_t>(static_cast<uint32_t>(sample.time) - static_cast<uint32_t>(before.time)));
    motion.stamps = grain.stamps;
    motion.grainWeight = grain.weight;
    motion.grainChange = grain.change;
    moved_(motion);
}

void StrokeSession::reportEnd()
{
    if (!moved_)
        return;
    StrokeMotion motion;
    motion.ended = true;
    moved_(motion);
}
