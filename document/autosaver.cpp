#include "document/autosaver.h"

#include <cstdio>

#include "document/settings_store.h"
#include "platform/background_image_writer.h"
#include "platform/system.h"

namespace {

// How often the answer of a background write is looked for.
constexpr int32_t kWriteAnswerPollMs = 100;

} // namespace

Autosaver::Autosaver(Sketchbook& book, SettingsStore& settings) : book_(book), settings_(settings) { }

Autosaver::~Autosaver() = default;

void Autosaver::start() { writer_ = std::make_unique<BackgroundImageWriter>(); }

void Autosaver::stop() { writer_.reset(); }

void Autosaver::changed(int32_t index, bool settled)
{
    const int32_t now = GetTickCount();
    schedule_.changed(index, now);
    if (settled)
        schedule_.settled(index, now);
}

void Autosaver::settled(int32_t index) { schedule_.settled(index, GetTickCount()); }

void Autosaver::left(int32_t index, int32_t now)
{
    schedule_.left(index);
    writeNow(now);
}

void Autosaver::suspended(int32_t now)
{
    schedule_.suspended();
    writeNow(now);
}

void Autosaver::writeNow(int32_t now)
{
    write(now);
    writeSettings(true);
}

void Autosaver::write(int32_t now)
{
    if (!writer_)
        return;
    takeResults();
    bool folderMade = false;
    for (int32_t i = 0; i < Sketchbook::kPageCount; ++i) {
        if (!schedule_.due(i, now))
            continue;
        schedule_.handedOver(i);
        // Already on disk, or already on its way there.
        const Surface* page = book_.page(i);
        if (!book_.modified(i) || handedOver_[i] == book_.version(i) || !page || book_.fileName(i).empty())
            continue;
        if (!folderMade) {
            book_.makeFolder();
            folderMade = true;
        }
        handedOver_[i] = book_.version(i);
        writer_->submitCopy(i, book_.version(i), *page, book_.fileName(i));
    }
    writeSettings(false);
}

void Autosaver::writeSettings(bool retryFailed)
{
    if (!settingsWritten_ || !settings_.canBeSaved())
        return;
    if (settingsWritten_->matches(settings_) && !(retryFailed && settingsUnsaved_))
        return;
    // A failed write is not tried again at every frame: the values count
    // as taken up until they change again or the next page turn.
    settingsWritten_ = SettingsSnapshot(settings_);
    settingsUnsaved_ = !settings_.saveToRegistry();
}

void Autosaver::takeResults()
{
    if (!writer_)
        return;
    for (const BackgroundImageWriter::Result& result : writer_->takeResults()) {
        const int32_t i = result.slot;
        if (result.saved) {
            book_.saved(i, result.version);
            continue;
        }
        std::fprintf(stderr, "quillcase: page %i was not saved in the background: %s\n", i + 1, result.reason.c_str());
        if (handedOver_[i] == result.version) {
            handedOver_[i] = 0;
            schedule_.failed(i);
        }
    }
}

void Autosaver::finish()
{
    if (!writer_)
        return;
    writer_->drain();
    takeResults();
}

int32_t Autosaver::nextIn(int32_t now) const
{
    int32_t next = -1;
    const auto sooner = [&next](int32_t ms) {
        if (ms >= 0 && (next < 0 || ms < next))
            next = ms;
    };
    for (int32_t i = 0; i < Sketchbook::kPageCount; ++i) {
        sooner(schedule_.dueIn(i, now));
        if (handedOver_[i] != 0 && handedOver_[i] != book_.savedVersion(i))
            sooner(kWriteAnswerPollMs);
    }
    return next;
}
