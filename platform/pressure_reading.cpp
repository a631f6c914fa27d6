#include "platform/pressure_reading.h"

#include <algorithm>
#include <cmath>

float PressureReading::clean(float reported)
{
    if (!std::isfinite(reported) || reported < 0.0f)
        return StylusSample::kNoPressure;
    return std::min(reported, 1.0f);
}

float PressureReading::pressed(float reported)
{
    const float pressure = clean(reported);
    if (pressure == StylusSample::kNoPressure)
        return pressure;
    if (!varies_) {
        if (first_ == StylusSample::kNoPressure)
            first_ = pressure;
        else if (pressure != first_)
            varies_ = true;
    }
    return varies_ ? pressure : StylusSample::kNoPressure;
}

float PressureReading::lifted(float reported) const { return varies_ ? clean(reported) : StylusSample::kNoPressure; }
