// The background writer: a queue of whole-file replacements and the thread that writes them.
#include "platform/storage/DurableWriter.h"

#include <algorithm>
#include <utility>

#include "platform/storage/Files.h"

namespace platform {

DurableWriter::Outcome DurableWriter::Run(const Job& job) {
    Outcome out;
    out.path = job.path;
    out.ok = Files::WriteTextAtomic(job.path, job.text, job.durableRename, &out.failure);
    return out;
}

#if defined(MERGELANE_ONE_THREAD)

DurableWriter::~DurableWriter() = default;

void DurableWriter::Write(std::string path, std::string text, bool durableRename) {
    // WriteTextAtomic persists the data folder to the browser's storage after the rename.
    outcomes_.push_back(Run({std::move(path), std::move(text), durableRename}));
}

void DurableWriter::Finish() {}

std::vector<DurableWriter::Outcome> DurableWriter::TakeOutcomes() {
    return std::exchange(outcomes_, {});
}

std::size_t DurableWriter::Pending() {
    return 0;
}

#else

DurableWriter::~DurableWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DurableWriter::Write(std::string path, std::string text, bool durableRename) {
    {
        std::lock_guard lock(mutex_);
        // A waiting write of the same file would be replaced at once by this one; there is
        // never more than one, so the first found is it.
        auto same = std::find_if(queue_.begin(), queue_.end(),
                                 [&](const Job& j) { return j.path == path; });
        if (same != queue_.end()) queue_.erase(same);
        queue_.push_back({std::move(path), std::move(text), durableRename});
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    changed_.notify_all();
}

void DurableWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.erase(queue_.begin());
        writing_ = true;
        lock.unlock();
        Outcome out = Run(job);
        lock.lock();
        writing_ = false;
        outcomes_.push_back(std::move(out));
        changed_.notify_all();
    }
}

void DurableWriter::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return queue_.empty() && !writing_; });
}

std::vector<DurableWriter::Outcome> DurableWriter::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

std::size_t DurableWriter::Pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + (writing_ ? 1 : 0);
}

#endif

}  // namespace platform
