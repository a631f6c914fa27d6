#pragma once

// Samples as the bytes of a WAV file: one channel of 16-bit PCM, each sample
// rounded from [-1, 1] (and held within it), little-endian as the format
// wants on every host.

#include <cstdint>
#include <span>
#include <vector>

std::vector<uint8_t> EncodeWave(std::span<const float> samples, int32_t rate);
