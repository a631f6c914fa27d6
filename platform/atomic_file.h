#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

// Replaces the file at path with data so that every moment leaves either the
// old or the new file whole: the data goes to a temporary file in the same
// folder, is flushed to disk and renamed over the target. On any failure the
// temporary file is removed, the old file stays as it was and false is
// returned; errorText (when given) says what failed.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, mode_t mode = 0644,
                         std::string* errorText = nullptr);

// Creates the folder and any missing parents (new ones with the mode).
// True when the folder exists afterwards.
bool EnsureDirectory(const std::string& path, mode_t mode = 0755);

// Reads a whole file, up to maxBytes. False when it cannot be opened or read,
// or is larger than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes);
