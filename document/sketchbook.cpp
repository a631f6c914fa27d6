#include "document/sketchbook.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/image_file.h"

namespace {

// A page write cut off between its temporary file and the rename leaves
// "<page file>.XXXXXX" behind, which nothing else would ever remove.
void RemoveUnfinishedPageFiles(const std::string& folder, int32_t width, int32_t height)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "Quillcase_%ix%i_", width, height);
    const size_t p = std::strlen(prefix);
    while (const dirent* entry = readdir(dir)) {
        // prefix, the page digit 1..6, ".bmp.", the six characters of mkstemp.
        const std::string name = entry->d_name;
        if (name.size() != p + 12 || name.compare(0, p, prefix) != 0 || name[p] < '1' || name[p] > '6' ||
            name.compare(p + 1, 5, ".bmp.") != 0)
            continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

} // namespace

void Sketchbook::name(const std::string& folder, int32_t width, int32_t height)
{
    folder_ = folder;
    width_ = width;
    height_ = height;
    for (int32_t n = 1; n <= kPageCount; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "Quillcase_%ix%i_%i.bmp", width, height, n);
        fileNames_[n - 1] = folder.empty() ? std::string() : folder + "/" + name;
    }
}

void Sketchbook::removeLeftovers(const std::vector<std::string>& otherFolders) const
{
    if (!folder_.empty())
        RemoveUnfinishedPageFiles(folder_, width_, height_);
    const auto started = static_cast<int64_t>(std::time(nullptr));
    if (!folder_.empty())
        RemoveTemporaryFiles(folder_, started);
    for (const std::string& folder : otherFolders)
        if (!folder.empty())
            RemoveTemporaryFiles(folder, started);
}

void Sketchbook::load()
{
    current_ = 0;
    for (int32_t i = 0; i < kPageCount; ++i) {
        pages_[i] = LoadImageFile(fileNames_[i]);
        // A page of another size would let the canvas and the stamps reach
        // outside the surface: such a file is treated like an unreadable one.
        if (pages_[i] && (pages_[i]->width != width_ || pages_[i]->height != height_))
            pages_[i].reset();
        if (!pages_[i]) {
            pages_[i] = CreateSurface(width_, height_);
            fill(i, 0xFFFFFF);
        }
        saved_[i] = version_[i];
    }
}

void Sketchbook::changed(int32_t index, const Rect& area)
{
    if (pages_[index])
        pages_[index]->noteChanged(Intersect(area, pages_[index]->bounds()));
    version_[index] = ++lastVersion_;
    if (listener_)
        listener_(index, false);
}

void Sketchbook::restored(int32_t index, uint64_t version, const Rect& area)
{
    if (pages_[index])
        pages_[index]->noteChanged(Intersect(area, pages_[index]->bounds()));
    version_[index] = version;
    if (listener_)
        listener_(index, true);
}

void Sketchbook::fill(int32_t index, RgbColor colour)
{
    Surface* sheet = pages_[index].get();
    if (!sheet)
        return;
    DrawContext onPage(*sheet);
    onPage.FillRect(Rect{0, 0, width_, height_}, ToRgb565(colour));
}

void Sketchbook::clear(RgbColor colour, RgbColor& canvasColour, bool joinLast)
{
    const RgbColor oldColour = canvasColour;
    canvasColour = colour;
    const uint64_t before = version_[current_];
    fill(current_, colour);
    changed(current_, Rect{0, 0, width_, height_});
    if (pages_[current_])
        history_.recordFill(current_, *pages_[current_], oldColour, colour, before, version_[current_], joinLast);
}

bool Sketchbook::putPicture(const Surface& picture)
{
    Surface* sheet = pages_[current_].get();
    if (!sheet || picture.width != sheet->width || picture.height != sheet->height || !picture.pixels)
        return false;
    const uint64_t before = version_[current_];
    std::copy_n(picture.pixels.get(), static_cast<size_t>(sheet->width) * static_cast<size_t>(sheet->height),
                sheet->pixels.get());
    changed(current_, sheet->bounds());
    // A picture equal to the page changed no pixel.
    if (!history_.recordChange(current_, *sheet, sheet->bounds(), before, version_[current_]))
        restored(current_, before, Rect());
    return true;
}

std::optional<PageHistory::Restored> Sketchbook::step(bool redo)
{
    Surface* sheet = pages_[current_].get();
    if (!sheet)
        return std::nullopt;
    std::optional<PageHistory::Restored> done = redo ? history_.redo(current_, *sheet)
                                                     : history_.undo(current_, *sheet);
    if (done)
        restored(current_, done->version, done->area);
    return done;
}

void Sketchbook::makeFolder() const
{
    if (!folder_.empty())
        EnsureDirectory(folder_, 0700);
}

bool Sketchbook::write(int32_t index, std::string* reason)
{
    if (!SaveImageFile(*pages_[index], fileNames_[index], reason))
        return false;
    saved_[index] = version_[index];
    return true;
}
