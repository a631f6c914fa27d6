#include "drawing/sound_cues.h"

#include <algorithm>

#include "document/stroke_session.h"
#include "platform/system.h"

namespace {

// Samples that came at the same tick (a script, a burst of events) are taken
// as a frame apart, and none closer than half a frame, so a speed stays a
// speed a finger can reach.
constexpr int32_t kFrameMs = 16;
constexpr int32_t kShortestMs = 8;

} // namespace

SoundCues::SoundCues(StrokeSession& strokes) : strokes_(strokes), mixer_(0x51A7E5u)
{
    strokes_.setMotionListener([this](const StrokeMotion& motion) { moved(motion); });
    SetSoundOutput(&mixer_);
}

SoundCues::~SoundCues()
{
    SetSoundOutput(nullptr);
    strokes_.setMotionListener(nullptr);
}

SoundMixer::Stroke SoundCues::strokeOf(const StrokeMotion& motion)
{
    SoundMixer::Stroke stroke;
    stroke.eraser = motion.tool.eraser;
    const int32_t ms = motion.milliseconds == 0 ? kFrameMs : std::max(motion.milliseconds, kShortestMs);
    const float seconds = static_cast<float>(ms) / 1000.0f;
    stroke.pixelsPerSecond = motion.distance / seconds;
    // The toolbar's four pressures, scaled by the device's own reading where
    // it gives one.
    float pressure = static_cast<float>(std::clamp(motion.tool.pressure, 0, 3) + 1) / 4.0f;
    if (motion.samplePressure >= 0.0f)
        pressure *= 0.5f + motion.samplePressure;
    stroke.pressure = std::clamp(pressure, 0.0f, 1.0f);
    if (motion.stamps > 0) {
        const float stamps = static_cast<float>(motion.stamps);
        stroke.grain = static_cast<float>(motion.grainWeight) / (255.0f * stamps);
        stroke.grainChange = static_cast<float>(motion.grainChange) / (255.0f * stamps);
        stroke.stampsPerSecond = stamps / seconds;
    }
    stroke.penSize = motion.tool.penSize;
    return stroke;
}

void SoundCues::moved(const StrokeMotion& motion)
{
    if (motion.ended)
        mixer_.strokeEnded();
    else
        mixer_.stroke(strokeOf(motion));
}
