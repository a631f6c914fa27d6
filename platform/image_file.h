#pragma once

// Image files on disk: bitmaps (the page files and saved pictures) read and
// written whole, and PNG screenshots. Paths are the bytes the system gives
// and takes, whatever their encoding.

#include <string>

#include "raster/raster.h"

// Replaces the file at path so that a crash, a kill or a full disk leaves
// either the old file or the new one whole: the bytes go to a temporary file
// in the same folder, are flushed and renamed over the target. False on any
// failure, with the old file left as it was; errorText (when given) says why.
bool SaveImageFile(const Surface& surface, const std::string& path, std::string* errorText = nullptr);

// None when the file cannot be read or is not a bitmap DecodeBitmap accepts.
SurfacePtr LoadImageFile(const std::string& path);

// Writes EncodePng's bytes to path, replacing any file there only once the
// new one is whole. False (and the old file untouched) on any failure;
// errorText (when given) says why. Not on the web page, which has no libpng.
bool WritePng(const std::string& path, const Surface& surface, std::string* errorText = nullptr);

// What sharing a picture came to.
enum class ShareOutcome {
    Written,     // the PNG is in place beside the picture (desktop)
    Downloaded,  // the browser was given the PNG as a download (web)
    DiskFull,    // no room left; nothing half-written stays
    NotWritable, // the folder may not be written (permissions, read-only)
    Failed,      // the picture could not be made or written for another reason
};

// "CAT.PNG" beside "CAT.BMP" (any case of the extension): the path a shared
// picture gets.
std::string SharedPictureName(const std::string& picturePath);

// The picture enlarged by factor (each pixel a block) as a compressed PNG:
// written safely to path on the desktop, handed to the browser as a download
// named after path's file name on the web. errorText (when given) says why
// it failed.
ShareOutcome SharePicture(const Surface& picture, int32_t factor, const std::string& path,
                          std::string* errorText = nullptr);
