#include "raster/png_encoder.h"

#include <png.h>

#include <cstring>

namespace {

// libpng's simplified interface: no setjmp, every failure is a return value.
std::vector<uint8_t> encodeRows(int32_t width, int32_t height, uint32_t format, const uint8_t* rows)
{
    if (width < 1 || height < 1)
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rows, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows, 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(const Surface& surface)
{
    if (surface.width < 1 || surface.height < 1 || !surface.pixels)
        return {};
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(surface.height) * 3 * static_cast<size_t>(surface.width));
    for (int32_t y = 0; y < surface.height; ++y) {
        const Pixel565* row = surface.row(y);
        for (int32_t x = 0; x < surface.width; ++x) {
            const RgbColor c = FromRgb565(row[x]);
            rgb.push_back(static_cast<uint8_t>(c));
            rgb.push_back(static_cast<uint8_t>(c >> 8));
            rgb.push_back(static_cast<uint8_t>(c >> 16));
        }
    }
    return encodeRows(surface.width, surface.height, PNG_FORMAT_RGB, rgb.data());
}

std::vector<uint8_t> EncodePngRgba(int32_t width, int32_t height, const std::vector<uint8_t>& rgba)
{
    const size_t rowBytes = 4 * static_cast<size_t>(width);
    if (width < 1 || height < 1 || rgba.size() != rowBytes * static_cast<size_t>(height))
        return {};
    bool opaque = true;
    for (size_t i = 3; i < rgba.size() && opaque; i += 4)
        opaque = rgba[i] == 0xFF;
    if (!opaque)
        return encodeRows(width, height, PNG_FORMAT_RGBA, rgba.data());
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgb.insert(rgb.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                   rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    return encodeRows(width, height, PNG_FORMAT_RGB, rgb.data());
}

bool DecodePng(const std::vector<uint8_t>& bytes, DecodedPng& out)
{
    out = DecodedPng{};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    constexpr png_uint_32 kMaxSide = 16384;
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    out.rgba = std::move(rgba);
    return true;
}
