#include "platform/picture_folder.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>

#include "platform/atomic_file.h"
#include "raster/bitmap_codec.h"

namespace {

// "*.bmp" in any case, not hidden (the temporary files of writes under way
// are hidden, and so are a desktop's own files).
bool IsBitmapName(const std::string& name)
{
    if (name.size() <= 4 || name[0] == '.')
        return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".bmp";
}

// The types a directory entry may name that are never pictures, known
// without a stat.
bool NeverAFile(unsigned char type)
{
    return type == DT_DIR || type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

// A directory stream closed on every way out.
class FolderStream {
public:
    explicit FolderStream(const std::string& path) : dir_(opendir(path.c_str())) { }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
    ~FolderStream()
    {
        if (dir_)
            closedir(dir_);
    }
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

} // namespace

PictureFolder::PictureFolder(std::string folder, int32_t width, int32_t height, Limits limits)
    : folder_(std::move(folder)), width_(width), height_(height), limits_(limits),
      // Padded rows, the largest headers and room for a palette that a
      // 24-bit file may carry.
      maxFileBytes_(kBitmapHeadersMaxSize + 1024 +
                    static_cast<size_t>(height) * ((static_cast<size_t>(width) * 3 + 3) & ~size_t{3}))
{ }

PictureFolder::PictureFolder(std::string folder, int32_t width, int32_t height)
    : PictureFolder(std::move(folder), width, height, Limits{})
{ }

void PictureFolder::scan()
{
    pictures_.clear();
    limited_ = false;
    if (folder_.empty())
        return;
    const FolderStream stream(folder_);
    if (!stream.get())
        return;

    std::vector<Picture> candidates;
    size_t names = 0;
    // Every time query counts, also those of names that turn out not to be
    // pictures (links leading nowhere, other kinds of files).
    size_t stats = 0;
    while (const dirent* entry = readdir(stream.get())) {
        if (names == limits_.names) {
            limited_ = true;
            break;
        }
        ++names;
        ++work_.names;
        const std::string name = entry->d_name;
        if (!IsBitmapName(name) || NeverAFile(entry->d_type))
            continue;
        if (stats == limits_.stats) {
            limited_ = true;
            break;
        }
        // The time of the file itself; a link counts as what it leads to.
        struct stat st { };
        ++stats;
        ++work_.stats;
        if (fstatat(dirfd(stream.get()), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (static_cast<uint64_t>(st.st_size) < kBitmapHeadersSize || static_cast<uint64_t>(st.st_size) > maxFileBytes_)
            continue;
        candidates.push_back(Picture{folder_ + "/" + name, name,
                                     static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    }

    std::sort(candidates.begin(), candidates.end(), [](const Picture& a, const Picture& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.name < b.name;
    });
    for (Picture& candidate : candidates) {
        if (pictures_.size() == limits_.listed) {
            limited_ = true;
            break;
        }
        if (hasPictureHeaders(candidate.path))
            pictures_.push_back(std::move(candidate));
    }
}

bool PictureFolder::hasPictureHeaders(const std::string& path)
{
    ++work_.headers;
    std::string start;
    uint64_t fileBytes = 0;
    if (ReadRegularFileStart(path, start, kBitmapHeadersMaxSize, maxFileBytes_, fileBytes) != ReadOutcome::Read)
        return false;
    const std::optional<BitmapShape> shape = ReadBitmapShape(
        {reinterpret_cast<const uint8_t*>(start.data()), start.size()});
    return shape && shape->width == width_ && shape->height == height_ && shape->fileBytes <= fileBytes;
}

SurfacePtr PictureFolder::load(size_t index)
{
    if (index >= pictures_.size())
        return nullptr;
    ++work_.loads;
    std::string contents;
    if (ReadRegularFile(pictures_[index].path, contents, maxFileBytes_) != ReadOutcome::Read)
        return nullptr;
    SurfacePtr picture = DecodeBitmap({reinterpret_cast<const uint8_t*>(contents.data()), contents.size()});
    if (!picture || picture->width != width_ || picture->height != height_)
        return nullptr;
    return picture;
}
