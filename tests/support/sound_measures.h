#pragma once

// Measures of rendered sound for the tests, over the samples [from, to):
// the RMS, the peak, how rough (the spread of the level over 2 ms windows
// relative to its mean: the coefficient of variation of the windows' RMS)
// and how bright (zero crossings a second).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

inline float SoundRms(const std::vector<float>& s, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

inline float SoundPeak(const std::vector<float>& s)
{
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

inline float SoundRoughness(const std::vector<float>& s, size_t from, size_t to, int32_t rate)
{
    const size_t window = static_cast<size_t>(rate / 500);
    std::vector<float> levels;
    for (size_t at = from; at + window <= to; at += window)
        levels.push_back(SoundRms(s, at, at + window));
    if (levels.empty())
        return 0.0f;
    double mean = 0, var = 0;
    for (float l : levels)
        mean += l;
    mean /= static_cast<double>(levels.size());
    for (float l : levels)
        var += (l - mean) * (l - mean);
    var /= static_cast<double>(levels.size());
    return mean > 0 ? static_cast<float>(std::sqrt(var) / mean) : 0.0f;
}

inline float SoundCrossingRate(const std::vector<float>& s, size_t from, size_t to, int32_t rate)
{
    int32_t crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return to > from ? static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(to - from) : 0.0f;
}
