#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

// Who may read a file the program writes.
enum class FileAccess {
    Shared,  // 0666 less the process's umask, as for any document
    Private, // 0600 exactly: the settings
};

// Replaces the file at path with data so that every moment leaves either the
// old or the new file whole: the data goes to a temporary file in the same
// folder (TemporaryNameFor), is flushed to disk and renamed over the target.
// On any failure the temporary file is removed, the old file stays as it was
// and false is returned; errorText (when given) says what failed.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> data, FileAccess access = FileAccess::Shared,
                         std::string* errorText = nullptr);

// The name of the temporary file a write of path goes through: hidden, in
// the same folder, with a marker only this program writes and six random
// characters in place of the X's ("<folder>/.<name>.quillcase-tmp.XXXXXX").
std::string TemporaryNameFor(const std::string& path);

// Whether a file name (no folder) is one TemporaryNameFor makes.
bool IsTemporaryName(const std::string& name);

// Removes the temporary files that writes into folder left behind (a kill or
// a power cut between the write and the rename), when they are older than
// notAfter (seconds since the epoch): a write under way in this process is
// never touched. Only names IsTemporaryName accepts are removed. Meant to be
// called while the program holds its single-copy lock.
void RemoveTemporaryFiles(const std::string& folder, int64_t notAfter);

// Creates the folder and any missing parents (new ones with the mode).
// True when the folder exists afterwards.
bool EnsureDirectory(const std::string& path, mode_t mode = 0755);

// What reading a file found.
enum class ReadOutcome {
    Read,       // contents hold the whole file
    Missing,    // nothing of that name
    NotRegular, // a folder, a FIFO, a socket, a device: never read
    TooLarge,   // more than maxBytes
    Failed,     // it exists but cannot be opened or read
};

// Reads a whole regular file, up to maxBytes. The file is opened without
// blocking and its type checked on the open descriptor before anything is
// read, so a FIFO or a device in the file's place can neither hang the
// program nor feed it endless bytes.
ReadOutcome ReadRegularFile(const std::string& path, std::string& contents, size_t maxBytes);

// The first bytes of a regular file, at most count of them, opened and
// checked as ReadRegularFile does; fileBytes is the file's size then. A file
// of more than maxBytes is TooLarge and nothing of it is read.
ReadOutcome ReadRegularFileStart(const std::string& path, std::string& contents, size_t count, size_t maxBytes,
                                 uint64_t& fileBytes);

// ReadRegularFile that only says whether the file was read.
bool ReadWholeFile(const std::string& path, std::string& contents, size_t maxBytes);
