// The player's preferences in an SQLite file in the data folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/PreferenceStore.h"

namespace platform {

/// Preferences kept in "prefs.sqlite" (one table: key TEXT PRIMARY KEY, value INTEGER). Every
/// write is its own transaction, committed before Set returns; keys are always bound as
/// parameters, so any text is a key. Reads come from a copy loaded at open and kept in step
/// with every write, so they never touch the disk.
///
/// The file is in WAL mode with synchronous=NORMAL: a commit is a WAL append without fsync, and
/// a crash of the game never loses it; a power cut may lose the last moments' writes but never
/// corrupts the file. Checkpoints (and their fsyncs) run on a helper thread with its own
/// connection; only a long unbroken burst of writes makes one write finish a checkpoint itself,
/// which keeps the log file bounded. A build for one thread (MERGELANE_ONE_THREAD) has no helper:
/// a write that leaves the log at a thousand pages checkpoints it, as a helper that cannot start
/// leaves it too.
class SqlitePreferenceStore : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    /// The store for `dataDir`. When its file cannot be opened or read (not a regular file, not a
    /// database, damaged, another schema, not writable), logs why and returns an in-memory store so
    /// the game goes on; the player's file is left untouched.
    static std::unique_ptr<PreferenceStore> Open(const std::string& dataDir);
    /// Opens or creates the database at `filePath`; empty (with a log line) when it is unusable.
    static std::unique_ptr<SqlitePreferenceStore> TryOpen(const std::string& filePath);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<std::int32_t> Get(std::string_view key) const override;
    std::vector<std::pair<std::string, std::int32_t>> Entries() const override;

    struct Impl;

protected:
    /// A write that the file refuses (disk full, file gone) is logged, once for a run of such
    /// failures; the value still holds for the rest of this run.
    void Write(std::string_view key, std::int32_t value) override;
    std::int32_t WriteMax(std::string_view key, std::int32_t value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;

private:
    explicit SqlitePreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
