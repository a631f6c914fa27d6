#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The images built into a program that carries no GIF decoder, decoded when
// it was built (tools/decode_assets.cpp describes the run-length code).
struct DecodedImage {
    int32_t id;
    int32_t width;
    int32_t height;
    const uint16_t* words;
    size_t wordCount;
};

std::span<const DecodedImage> DecodedImages();
