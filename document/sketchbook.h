#pragma once

// The six pages of the drawing: their pixels, the version of each (every
// change gives a page a new one; the saved version is the one its file
// holds), their files in the data folder, the undo history, and which page
// is the current one.
//
// Every change of a page's pixels, whatever makes it (a stroke, a fill, a
// picture, an undo, a stroke taken back), passes through changed or restored
// with the rectangle it changed: the rectangle is noted on the page's
// Surface, so the canvas that shows it draws that part again at the next
// frame, and the change listener (the autosave) hears of it. A change that
// forgot its rectangle would also forget its version, and so its write.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/page_history.h"
#include "raster/raster.h"

class Sketchbook {
public:
    static constexpr int32_t kPageCount = 6;

    // The page changed: with restored false it has a new version, with true
    // it went back to one it had before (an undo, a redo, a stroke taken
    // back).
    using ChangeListener = std::function<void(int32_t index, bool restored)>;

    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    // The pages' files "Quillcase_<width>x<height>_<n>.bmp" in folder; with
    // an empty folder there is no place for the pages, and nothing is read
    // or written.
    void name(const std::string& folder, int32_t width, int32_t height);
    // The temporary files that writes cut off by a kill or a power cut left
    // behind: the pages' own in the data folder, and every hidden temporary
    // in it and in the other folders the program writes. Only while this
    // copy holds the single-copy lock, so no other copy can be writing one.
    void removeLeftovers(const std::vector<std::string>& otherFolders) const;
    // Reads every page from its file; a page that cannot be read, or has
    // another size, starts white (its file stays as it is unless the page
    // changes). Every page is unmodified, and page 1 is the current one.
    void load();

    Surface* page(int32_t index) const { return pages_[index].get(); }
    const std::string& fileName(int32_t index) const { return fileNames_[index]; }
    // The page's file in another place (for tests of a failing write).
    void setFileName(int32_t index, std::string fileName) { fileNames_[index] = std::move(fileName); }
    const std::string& folder() const { return folder_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    int32_t current() const { return current_; }
    Surface* currentPage() const { return page(current_); }
    void setCurrent(int32_t index) { current_ = index; }

    uint64_t version(int32_t index) const { return version_[index]; }
    uint64_t savedVersion(int32_t index) const { return saved_[index]; }
    bool modified(int32_t index) const { return version_[index] != saved_[index]; }
    // The page's file holds that version now.
    void saved(int32_t index, uint64_t version) { saved_[index] = version; }

    // See the top of the file.
    void changed(int32_t index, const Rect& area);
    void restored(int32_t index, uint64_t version, const Rect& area);

    PageHistory& history() { return history_; }
    const PageHistory& history() const { return history_; }

    // The page filled with colour, without a version: a page that starts.
    void fill(int32_t index, RgbColor colour);
    // The current page filled with colour as one undo step (with joinLast a
    // fill that follows a fill directly joins its step); canvasColour is the
    // page's canvas colour, which becomes colour.
    void clear(RgbColor colour, RgbColor& canvasColour, bool joinLast);
    // The picture copied onto the current page as one undo step; false (and
    // nothing changed) when it is not of the page's size. The current page
    // must be the tracked one.
    bool putPicture(const Surface& picture);
    // One step back (redo false) or forward in the current page's history.
    std::optional<PageHistory::Restored> step(bool redo);

    // Makes the data folder, if there is one.
    void makeFolder() const;
    // Writes the page to its file; on success the file holds its version.
    bool write(int32_t index, std::string* reason);

private:
    SurfacePtr pages_[kPageCount];
    std::string fileNames_[kPageCount];
    std::string folder_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t current_ = 0;
    uint64_t version_[kPageCount] = {};
    uint64_t saved_[kPageCount] = {};
    uint64_t lastVersion_ = 0;
    PageHistory history_;
    ChangeListener listener_;
};
