#include "document/page_history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Unchanged pixels between two changed ones are kept in the run when the gap
// is shorter than this: a run's own record costs as much as four pixels.
constexpr int32_t kRunGap = 4;

constexpr uint32_t kMaxRunLength = 0xFFFF;

Rect Clipped(const Rect& r, const Surface& sheet)
{
    return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, sheet.width),
                std::min(r.bottom, sheet.height)};
}

} // namespace

size_t PageHistory::Step::bytes() const
{
    return sizeof(Step) + runs.capacity() * sizeof(Run) + pixels.capacity() * sizeof(Pixel565) +
           oldPage.capacity() * sizeof(Pixel565);
}

PageHistory::PageHistory(size_t limit, size_t keptSteps) : limit_(limit), keptSteps_(keptSteps) { }

void PageHistory::setLimit(size_t limit, size_t keptSteps)
{
    limit_ = limit;
    keptSteps_ = keptSteps;
    enforceLimit();
}

void PageHistory::track(int32_t page, const Surface& sheet)
{
    if (!shadow_ || shadow_->width != sheet.width || shadow_->height != sheet.height)
        shadow_ = CreateSurface(sheet.width, sheet.height);
    if (!shadow_) {
        shadowPage_ = -1;
        return;
    }
    std::memcpy(shadow_->pixels.get(), sheet.pixels.get(),
                static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * sizeof(Pixel565));
    shadowPage_ = page;
}

bool PageHistory::recordChange(int32_t page, const Surface& sheet, const Rect& touched, uint64_t versionBefore,
                               uint64_t versionAfter)
{
    if (page != shadowPage_)
        return true;
    const Rect r = Clipped(touched, sheet);
    if (r.empty())
        return false;
    runScratch_.clear();
    pixelScratch_.clear();
    Rect area;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const Pixel565* now = sheet.row(y);
        const Pixel565* was = shadow_->row(y);
        int32_t x = r.left;
        while (x < r.right) {
            while (x < r.right && now[x] == was[x])
                ++x;
            if (x == r.right)
                break;
            // A run from the first changed pixel up to a gap of kRunGap
            // unchanged ones, or the rectangle's edge.
            const int32_t start = x;
            int32_t end = x + 1;
            for (int32_t probe = end;
                 probe < r.right && probe - end < kRunGap && static_cast<uint32_t>(probe - start) < kMaxRunLength;
                 ++probe) {
                if (now[probe] != was[probe])
                    end = probe + 1;
            }
            runScratch_.push_back(
                Run{static_cast<uint32_t>(y * sheet.width + start), static_cast<uint32_t>(end - start)});
            pixelScratch_.insert(pixelScratch_.end(), was + start, was + end);
            area = Union(area, Rect{start, y, end, y + 1});
            std::memcpy(shadow_->row(y) + start, now + start, static_cast<size_t>(end - start) * sizeof(Pixel565));
            x = end;
        }
    }
    if (runScratch_.empty())
        return false;
    Step step;
    step.versionBefore = versionBefore;
    step.versionAfter = versionAfter;
    step.runs.assign(runScratch_.begin(), runScratch_.end());
    step.area = area;
    step.pixels.assign(pixelScratch_.begin(), pixelScratch_.end());
    push(page, std::move(step));
    return true;
}

void PageHistory::revertChange(Surface& sheet, const Rect& touched) const
{
    if (!shadow_ || shadow_->width != sheet.width || shadow_->height != sheet.height)
        return;
    const Rect r = Clipped(touched, sheet);
    if (r.empty())
        return;
    DrawContext(sheet).Blit(r.left, r.top, *shadow_, &r);
}

void PageHistory::recordFill(int32_t page, const Surface& sheet, RgbColor oldColour, RgbColor newColour,
                             uint64_t versionBefore, uint64_t versionAfter, bool joinLast)
{
    if (page != shadowPage_)
        return;
    std::deque<Step>& steps = undo_[page];
    if (joinLast && redo_[page].empty() && !steps.empty() && steps.back().fill) {
        steps.back().newColour = newColour;
        steps.back().versionAfter = versionAfter;
        track(page, sheet);
        return;
    }
    Step step;
    step.fill = true;
    step.oldColour = oldColour;
    step.newColour = newColour;
    step.versionBefore = versionBefore;
    step.versionAfter = versionAfter;
    const size_t count = static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height);
    const Pixel565* was = shadow_->pixels.get();
    pixelScratch_.clear();
    for (size_t i = 0; i < count && pixelScratch_.size() < count;) {
        size_t n = 1;
        while (i + n < count && n < kMaxRunLength && was[i + n] == was[i])
            ++n;
        pixelScratch_.push_back(static_cast<Pixel565>(n));
        pixelScratch_.push_back(was[i]);
        i += n;
    }
    step.runLength = pixelScratch_.size() < count;
    if (step.runLength)
        step.oldPage.assign(pixelScratch_.begin(), pixelScratch_.end());
    else
        step.oldPage.assign(was, was + count);
    push(page, std::move(step));
    track(page, sheet);
}

std::optional<PageHistory::Restored> PageHistory::undo(int32_t page, Surface& sheet)
{
    if (undo_[page].empty())
        return std::nullopt;
    Step step = std::move(undo_[page].back());
    undo_[page].pop_back();
    Restored restored{step.versionBefore, step.fill, step.oldColour, step.fill ? sheet.bounds() : step.area};
    if (step.fill)
        decodePage(step, sheet);
    else
        swapRuns(step, sheet);
    follow(page, step, sheet);
    redo_[page].push_back(std::move(step));
    return restored;
}

std::optional<PageHistory::Restored> PageHistory::redo(int32_t page, Surface& sheet)
{
    if (redo_[page].empty())
        return std::nullopt;
    Step step = std::move(redo_[page].back());
    redo_[page].pop_back();
    Restored restored{step.versionAfter, step.fill, step.newColour, step.fill ? sheet.bounds() : step.area};
    if (step.fill)
        DrawContext(sheet).FillRect(Rect{0, 0, sheet.width, sheet.height}, ToRgb565(step.newColour));
    else
        swapRuns(step, sheet);
    follow(page, step, sheet);
    undo_[page].push_back(std::move(step));
    return restored;
}

void PageHistory::push(int32_t page, Step step)
{
    for (const Step& dropped : redo_[page])
        bytes_ -= dropped.bytes();
    redo_[page].clear();
    step.serial = ++serial_;
    bytes_ += step.bytes();
    undo_[page].push_back(std::move(step));
    enforceLimit();
}

void PageHistory::swapRuns(Step& step, Surface& sheet)
{
    Pixel565* stored = step.pixels.data();
    for (const Run& run : step.runs) {
        Pixel565* on = sheet.pixels.get() + run.start;
        std::swap_ranges(on, on + run.length, stored);
        stored += run.length;
    }
}

void PageHistory::decodePage(const Step& step, Surface& sheet)
{
    Pixel565* out = sheet.pixels.get();
    if (!step.runLength) {
        std::copy(step.oldPage.begin(), step.oldPage.end(), out);
        return;
    }
    for (size_t i = 0; i + 1 < step.oldPage.size(); i += 2)
        out = std::fill_n(out, step.oldPage[i], step.oldPage[i + 1]);
}

void PageHistory::follow(int32_t page, const Step& step, const Surface& sheet)
{
    if (page != shadowPage_)
        return;
    if (step.fill) {
        track(page, sheet);
        return;
    }
    for (const Run& run : step.runs)
        std::memcpy(shadow_->pixels.get() + run.start, sheet.pixels.get() + run.start, run.length * sizeof(Pixel565));
}

void PageHistory::enforceLimit()
{
    while (bytes_ > limit_ && dropOldest()) { }
}

bool PageHistory::dropOldest()
{
    // The oldest undo step of the pages above the kept count, else the
    // oldest of any page, else the redo step that would come last.
    int32_t victim = -1;
    for (const bool beyondKept : {true, false}) {
        for (int32_t p = 0; p < kPages; ++p) {
            const std::deque<Step>& steps = undo_[p];
            if (steps.empty() || (beyondKept && steps.size() <= keptSteps_))
                continue;
            if (victim < 0 || steps.front().serial < undo_[victim].front().serial)
                victim = p;
        }
        if (victim >= 0)
            break;
    }
    if (victim >= 0) {
        bytes_ -= undo_[victim].front().bytes();
        undo_[victim].pop_front();
        return true;
    }
    for (std::vector<Step>& steps : redo_) {
        if (!steps.empty()) {
            bytes_ -= steps.front().bytes();
            steps.erase(steps.begin());
            return true;
        }
    }
    return false;
}
