#include "raster/icon_image.h"

#include <algorithm>
#include <cmath>

#include "raster/image_decoder.h"
#include "raster/image_resources.h"

namespace {

constexpr int32_t kLargestIcon = 1024;

// One pixel of the square before shrinking: channels 0 to 1, opaque or not.
struct SquarePixel {
    float r = 0, g = 0, b = 0;
    bool opaque = false;
};

// Marks the background of box: the pixels of each row's background colour
// (the row's leftmost pixel) reached from the box's edge, 4-connected.
std::vector<bool> backgroundOf(const Surface& picture, const Rect& box)
{
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    std::vector<bool> background(static_cast<size_t>(w) * h, false);
    const auto isBackdrop = [&](int32_t x, int32_t y) {
        const Pixel565* row = picture.row(box.top + y);
        return row[box.left + x] == row[0];
    };
    std::vector<std::pair<int32_t, int32_t>> todo;
    const auto visit = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        const size_t at = static_cast<size_t>(y) * w + x;
        if (background[at] || !isBackdrop(x, y))
            return;
        background[at] = true;
        todo.emplace_back(x, y);
    };
    for (int32_t x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int32_t y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        visit(x - 1, y);
        visit(x + 1, y);
        visit(x, y - 1);
        visit(x, y + 1);
    }
    return background;
}

uint8_t byteOf(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

} // namespace

IconImage IconImage::fromTitlePicture(int32_t size)
{
    const SurfacePtr picture = DecodeGif(FindImageResource(kPictureId));
    return picture ? fromPicture(*picture, kPencilBox, size) : IconImage();
}

IconImage IconImage::fromPicture(const Surface& picture, const Rect& box, int32_t size)
{
    if (size < 1 || size > kLargestIcon || box.empty() || box.left < 0 || box.top < 0 || box.right > picture.width ||
        box.bottom > picture.height)
        return {};
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    const int32_t side = std::max(w, h);
    const int32_t dx = (side - w) / 2, dy = (side - h) / 2;

    const std::vector<bool> background = backgroundOf(picture, box);
    std::vector<SquarePixel> square(static_cast<size_t>(side) * side);
    for (int32_t y = 0; y < h; ++y) {
        const Pixel565* row = picture.row(box.top + y) + box.left;
        for (int32_t x = 0; x < w; ++x) {
            if (background[static_cast<size_t>(y) * w + x])
                continue;
            SquarePixel& p = square[static_cast<size_t>(dy + y) * side + dx + x];
            p = {static_cast<float>(row[x] >> 11 & 0x1F) / 31.0f, static_cast<float>(row[x] >> 5 & 0x3F) / 63.0f,
                 static_cast<float>(row[x] & 0x1F) / 31.0f, true};
        }
    }

    IconImage icon;
    icon.size_ = size;
    icon.rgba_.resize(static_cast<size_t>(size) * size * 4);
    // Target pixel (tx, ty) covers the source square [t * f, (t + 1) * f) in
    // each direction, f = side / size; a source pixel counts with the area a
    // of it that lies inside. alpha = sum(a * opaque) / sum(a), and the colour
    // is the average over the opaque part only: sum(a * c) / sum(a * opaque).
    const double f = static_cast<double>(side) / size;
    for (int32_t ty = 0; ty < size; ++ty) {
        const double y0 = ty * f, y1 = (ty + 1) * f;
        for (int32_t tx = 0; tx < size; ++tx) {
            const double x0 = tx * f, x1 = (tx + 1) * f;
            double r = 0, g = 0, b = 0, covered = 0, total = 0;
            for (auto sy = static_cast<int32_t>(y0); sy < side && sy < y1; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (auto sx = static_cast<int32_t>(x0); sx < side && sx < x1; ++sx) {
                    const double a = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    total += a;
                    const SquarePixel& p = square[static_cast<size_t>(sy) * side + sx];
                    if (!p.opaque)
                        continue;
                    covered += a;
                    r += a * p.r;
                    g += a * p.g;
                    b += a * p.b;
                }
            }
            uint8_t* out = &icon.rgba_[(static_cast<size_t>(ty) * size + tx) * 4];
            if (covered > 0) {
                out[0] = byteOf(r / covered);
                out[1] = byteOf(g / covered);
                out[2] = byteOf(b / covered);
            }
            out[3] = byteOf(covered / total);
        }
    }
    return icon;
}
