#include "platform/background_image_writer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "platform/image_file.h"

namespace {

std::atomic<BackgroundImageWriter::Mode> defaultMode{BackgroundImageWriter::Mode::Worker};

} // namespace

BackgroundImageWriter::Mode BackgroundImageWriter::DefaultMode() { return defaultMode.load(); }

void BackgroundImageWriter::SetDefaultMode(Mode mode) { defaultMode.store(mode); }

BackgroundImageWriter::BackgroundImageWriter(Mode mode) : mode_(mode)
{
    if (mode_ == Mode::Worker)
        thread_ = std::thread(&BackgroundImageWriter::run, this);
}

BackgroundImageWriter::~BackgroundImageWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundImageWriter::submitCopy(int32_t slot, uint64_t version, const Surface& image, const std::string& path)
{
    Job job{slot, version, CreateSurface(image.width, image.height), path};
    if (job.image && image.pixels)
        std::memcpy(job.image->pixels.get(), image.pixels.get(),
                    sizeof(Pixel565) * static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    else
        job.image.reset();
    if (mode_ == Mode::Inline) {
        Result result = Write(job);
        const std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
        return;
    }
    // The replaced image is freed after the lock is let go.
    SurfacePtr replaced;
    {
        const std::lock_guard lock(mutex_);
        const auto same = std::find_if(jobs_.begin(), jobs_.end(), [slot](const Job& j) { return j.slot == slot; });
        if (same != jobs_.end()) {
            replaced = std::move(same->image);
            *same = std::move(job);
        } else {
            jobs_.push_back(std::move(job));
        }
    }
    wake_.notify_one();
}

std::vector<BackgroundImageWriter::Result> BackgroundImageWriter::takeResults()
{
    std::vector<Result> taken;
    const std::lock_guard lock(mutex_);
    taken.swap(results_);
    return taken;
}

void BackgroundImageWriter::drain()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

BackgroundImageWriter::Result BackgroundImageWriter::Write(const Job& job)
{
    Result result;
    result.slot = job.slot;
    result.version = job.version;
    if (!job.image) {
        result.reason = "no memory for a copy of the image";
        return result;
    }
    result.saved = SaveImageFile(*job.image, job.path, &result.reason);
    return result;
}

void BackgroundImageWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        Result result = Write(job);
        job.image.reset();
        lock.lock();
        results_.push_back(std::move(result));
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}
