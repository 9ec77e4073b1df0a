// Whole-file replacements written to the disk off the caller's thread, one at a time and in the
// order they were asked for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#if !defined(MERGELANE_ONE_THREAD)
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace platform {

/// Replaces files whole through Files::WriteTextAtomic on a thread of its own, so the caller
/// does not wait on the disk: the file holds its old content or the new, never part of either,
/// whenever the process is killed. Writes land in the order they were asked for; one that is
/// still waiting when a newer one for the same file comes is dropped, since the newer would
/// replace it at once (the file only ever moves forward). The thread starts at the first write.
/// In a build with one thread (the browser) each write is made, and persisted, at once.
class DurableWriter {
public:
    /// How a write ended.
    struct Outcome {
        std::string path;
        bool ok = false;
        /// The failure's line, for the caller to log.
        std::string failure;
    };

    DurableWriter() = default;
    /// Finishes every write asked for, then stops the thread.
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    /// Asks for `path` to be replaced whole by `text` (see Files::WriteTextAtomic for
    /// `durableRename`).
    void Write(std::string path, std::string text, bool durableRename);
    /// Waits until every write asked for has ended.
    void Finish();
    /// Outcomes of the writes that ended since the last call, oldest first; a dropped write has
    /// none.
    [[nodiscard]] std::vector<Outcome> TakeOutcomes();
    /// Writes asked for and not yet ended.
    [[nodiscard]] std::size_t Pending();

private:
    struct Job {
        std::string path;
        std::string text;
        bool durableRename = false;
    };
    static Outcome Run(const Job& job);

    std::vector<Outcome> outcomes_;
#if !defined(MERGELANE_ONE_THREAD)
    void Loop();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> queue_;
    /// A job taken off the queue and being written.
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
#endif
};

}  // namespace platform
