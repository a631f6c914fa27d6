#pragma once

// Writes image files with SaveImageFile on a worker thread, so that the
// thread which hands an image over pays only for its copy and never waits
// for the encoding or the disk. Jobs and results pass between the threads
// only through queues guarded by one mutex.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "raster/raster.h"

class BackgroundImageWriter {
public:
    // Worker: a thread of its own writes the files. Inline: the job is
    // written at once on the thread that hands it over, which the headless
    // backend chooses so that its virtual clock decides when a file appears.
    enum class Mode { Worker, Inline };

    // What a write is for: a slot (a page), the version of the image, and
    // whether the file was replaced; reason says why not.
    struct Result {
        int32_t slot = 0;
        uint64_t version = 0;
        bool saved = false;
        std::string reason;
    };

    explicit BackgroundImageWriter(Mode mode = DefaultMode());
    // Writes every job handed over, then joins the thread: nothing is lost.
    ~BackgroundImageWriter();
    BackgroundImageWriter(const BackgroundImageWriter&) = delete;
    BackgroundImageWriter& operator=(const BackgroundImageWriter&) = delete;

    // Copies the image and queues its write to path. A job of the same slot
    // that has not started yet is replaced: only the newest image of a slot
    // is worth writing, and the replaced one gives no result.
    void submitCopy(int32_t slot, uint64_t version, const Surface& image, const std::string& path);

    // The results of the writes finished since the last call, oldest first.
    std::vector<Result> takeResults();

    // Returns once every job handed over has been written.
    void drain();

    Mode mode() const { return mode_; }

    // The mode a writer made without one gets: Worker unless a backend has
    // chosen otherwise.
    static Mode DefaultMode();
    static void SetDefaultMode(Mode mode);

private:
    struct Job {
        int32_t slot = 0;
        uint64_t version = 0;
        SurfacePtr image;
        std::string path;
    };

    static Result Write(const Job& job);
    void run();

    const Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_; // a job arrived, or the writer stops
    std::condition_variable idle_; // the last queued job was written
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    bool busy_ = false;
    bool stopping_ = false;
    // Started last, once everything it uses exists.
    std::thread thread_;
};
