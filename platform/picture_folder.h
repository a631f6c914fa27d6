#pragma once

// The pictures in a folder that can be put onto a page: regular files named
// "*.bmp" in any case (links to them too) whose headers describe a 24-bit
// bitmap of the page's size, newest first (by modification time, ties by
// name). Anything else — other sizes, damaged or truncated files, folders,
// FIFOs, sockets, devices, links to them, unreadable or huge files — is left
// out, and is never read beyond its first bytes.
//
// A folder may hold thousands of files, so every step is bounded: the scan
// looks at a limited number of names, asks the time of a limited number of
// bitmap names, and keeps the newest pictures up to a limit, judging each by
// its headers alone. Pixels are only read by load, one picture at a time.
// Names are the bytes the system gives, whatever their encoding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

class PictureFolder {
public:
    struct Limits {
        // Folder entries looked at.
        size_t names = 20000;
        // Bitmap names whose time and type are asked for.
        size_t stats = 4096;
        // Pictures kept, the newest.
        size_t listed = 240;
    };

    struct Picture {
        std::string path;
        // The file's name in the folder.
        std::string name;
        // Modification time in nanoseconds since the epoch.
        int64_t modified = 0;
    };

    // What the scans and loads have done so far, for a caller that wants to
    // see that the work stays bounded.
    struct Work {
        size_t names = 0;
        size_t stats = 0;
        size_t headers = 0;
        size_t loads = 0;
    };

    // The pictures of width x height in folder.
    PictureFolder(std::string folder, int32_t width, int32_t height, Limits limits);
    PictureFolder(std::string folder, int32_t width, int32_t height);

    // Reads the folder anew; a folder that is missing or cannot be read has
    // no pictures.
    void scan();
    const std::vector<Picture>& pictures() const { return pictures_; }
    // A limit left some files unexamined or some pictures out.
    bool limited() const { return limited_; }

    // The pixels of picture index, read whole and checked again, since the
    // file may have changed since the scan; none when it is no longer a
    // picture of the size, or index is out of range.
    SurfacePtr load(size_t index);

    const Work& work() const { return work_; }
    // The largest file a picture of the size can be; bigger ones are left out.
    size_t maxFileBytes() const { return maxFileBytes_; }

private:
    // Whether the file's headers describe a picture of the size that the
    // file is long enough to hold.
    bool hasPictureHeaders(const std::string& path);

    std::string folder_;
    int32_t width_;
    int32_t height_;
    Limits limits_;
    size_t maxFileBytes_;
    std::vector<Picture> pictures_;
    bool limited_ = false;
    Work work_;
};
