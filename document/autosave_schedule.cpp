#include "document/autosave_schedule.h"

#include <algorithm>

#include "platform/system.h"

void AutosaveSchedule::changed(int32_t slot, int32_t now)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.pending = true;
    if (!s.timed) {
        s.timed = true;
        s.firstChange = now;
    }
    s.quiet = false;
}

void AutosaveSchedule::settled(int32_t slot, int32_t now)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (s.pending && !s.quiet) {
        s.quiet = true;
        s.quietSince = now;
    }
}

void AutosaveSchedule::left(int32_t slot)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.urgent = s.pending;
}

void AutosaveSchedule::suspended()
{
    for (Slot& s : slots_)
        s.urgent = s.pending;
}

void AutosaveSchedule::failed(int32_t slot)
{
    Slot& s = slots_[static_cast<size_t>(slot)];
    s = Slot{};
    s.pending = true;
}

bool AutosaveSchedule::due(int32_t slot, int32_t now) const
{
    const Slot& s = slots_[static_cast<size_t>(slot)];
    if (!s.pending)
        return false;
    if (s.urgent)
        return true;
    if (!s.timed)
        return false;
    return TickDiff(now, s.firstChange) >= kLongestMs || (s.quiet && TickDiff(now, s.quietSince) >= kQuietMs);
}

int32_t AutosaveSchedule::dueIn(int32_t slot, int32_t now) const
{
    const Slot& s = slots_[static_cast<size_t>(slot)];
    if (!s.pending)
        return -1;
    if (s.urgent)
        return 0;
    if (!s.timed)
        return -1;
    int32_t in = std::max(kLongestMs - TickDiff(now, s.firstChange), 0);
    if (s.quiet)
        in = std::min(in, std::max(kQuietMs - TickDiff(now, s.quietSince), 0));
    return in;
}

void AutosaveSchedule::handedOver(int32_t slot) { slots_[static_cast<size_t>(slot)] = Slot{}; }
