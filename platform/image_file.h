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
