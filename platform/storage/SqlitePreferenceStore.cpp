// SQLite-backed preferences: write-through to a WAL file, checkpointed by a helper or by writes.
#include "platform/storage/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#if !defined(MERGELANE_ONE_THREAD)
#include <thread>
#endif

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/SqliteFileCheck.h"

namespace platform {

namespace {

// About 1 MiB of WAL: small enough that a checkpoint is quick, large enough that the helper
// thread wakes only every few hundred writes.
constexpr int CHECKPOINT_AFTER_FRAMES = 256;
// The WAL starts over only when a write begins with every frame copied back, which a steady
// stream of writes never allows the helper to reach. Past this size the writer finishes the
// copy itself, once: the helper has done most of it, so this is short.
constexpr int CHECKPOINT_ON_WRITER_AFTER_FRAMES = 1024;
// The writer's copy finds the helper busy while the helper waits on a slow disk, and a writer
// that keeps writing meanwhile would grow the log without bound. Past this size (8 MiB) the
// writer waits for the helper's copy to end before its own, up to a limit, so that a stalled
// disk stalls a frame now and then rather than every write.
constexpr int WAIT_FOR_HELPER_AFTER_FRAMES = 2048;
constexpr std::chrono::milliseconds HELPER_WAIT{250};
// Without the helper, a commit that leaves the log this long checkpoints it itself (SQLite's
// own default), which bounds the log at about 4 MiB.
constexpr int CHECKPOINT_BY_WRITER_AFTER_FRAMES = 1000;
// Another process holding the file (a second copy of the game) may keep a write waiting; a
// write is dropped to the log rather than stalling frames for longer than this.
constexpr int BUSY_TIMEOUT_MS = 20;
// A run of failed writes is logged once, when it starts; a disk that keeps failing and
// recovering would still fill the log without a bound on the runs.
constexpr int MAX_LOGGED_FAILURE_RUNS = 10;

std::string Message(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// sqlite3_bind_text reads a null pointer as SQL NULL, which an empty string_view may carry.
int BindKey(sqlite3_stmt* stmt, std::string_view key) {
    const char* data = key.empty() ? "" : key.data();
    return sqlite3_bind_text(stmt, 1, data, static_cast<int>(key.size()), SQLITE_STATIC);
}

// The one table of the file, as TryOpen makes it.
constexpr SqliteFileCheck::Table PREFS_TABLE[] = {{"prefs", "key*,value"}};

}  // namespace

struct SqlitePreferenceStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* raise = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::map<std::string, std::int32_t, std::less<>> values;
    bool failing = false;
    int failureRuns = 0;

#if !defined(MERGELANE_ONE_THREAD)
    std::thread checkpointer;
#endif
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    bool checkpointDue = false;
    bool checkpointRunning = false;
    bool stopping = false;
    // Written by the helper thread, read and logged by the main thread (Log is main-thread only).
    std::atomic<int> checkpointerFailure{SQLITE_OK};
    bool checkpointerFailureHandled = false;

    ~Impl() {
#if !defined(MERGELANE_ONE_THREAD)
        if (checkpointer.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            wake.notify_one();
            checkpointer.join();
        }
#endif
        sqlite3_finalize(upsert);
        sqlite3_finalize(raise);
        sqlite3_finalize(remove);
        sqlite3_finalize(clear);
        // Closing the last connection checkpoints whatever is left and removes the WAL.
        sqlite3_close_v2(db);
    }

    static int OnWalCommit(void* self, sqlite3* db, const char*, int frames) {
        auto* impl = static_cast<Impl*>(self);
        if (frames >= CHECKPOINT_ON_WRITER_AFTER_FRAMES) {
            // The helper is not woken again, or it would keep the checkpoint lock for ever; while
            // it finishes its current copy this answers BUSY at once and the next commit retries.
            impl->CancelCheckpointRequest();
            if (frames >= WAIT_FOR_HELPER_AFTER_FRAMES) impl->WaitForHelper();
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (frames >= CHECKPOINT_AFTER_FRAMES) {
            impl->RequestCheckpoint();
        }
        return SQLITE_OK;
    }

    void RequestCheckpoint() {
        {
            std::lock_guard lock(mutex);
            checkpointDue = true;
        }
        wake.notify_one();
    }

    void CancelCheckpointRequest() {
        std::lock_guard lock(mutex);
        checkpointDue = false;
    }

    // SQLite answers a second checkpoint BUSY at once, busy handler or not, so the wait is ours.
    void WaitForHelper() {
        std::unique_lock lock(mutex);
        idle.wait_for(lock, HELPER_WAIT, [this] { return !checkpointRunning; });
    }

    void CheckpointLoop() {
        sqlite3* own = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        // A connection learns that the file is in WAL mode only once it has read it; until then
        // a checkpoint does nothing.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(own, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(own);
            checkpointerFailure = rc;
            return;
        }
        for (;;) {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return checkpointDue || stopping; });
            if (stopping) break;
            checkpointDue = false;
            checkpointRunning = true;
            lock.unlock();
            // PASSIVE never takes the writer's lock, so the main thread's commits go on meanwhile.
            rc = sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                           nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) checkpointerFailure = rc;
            lock.lock();
            checkpointRunning = false;
            lock.unlock();
            idle.notify_all();
        }
        sqlite3_close_v2(own);
    }

    void StartCheckpointer() {
#if defined(MERGELANE_ONE_THREAD)
        // A build for one thread has no helper: the writes checkpoint as they go.
        WritersCheckpoint();
#else
        try {
            checkpointer = std::thread([this] { CheckpointLoop(); });
        } catch (const std::system_error&) {
            checkpointerFailure = SQLITE_ERROR;
        }
        sqlite3_wal_hook(db, &Impl::OnWalCommit, this);
#endif
    }

    // Without the helper the WAL would grow for ever; commits then pay for checkpoints
    // themselves, as SQLite does by default. This replaces OnWalCommit, which is a WAL hook too.
    void WritersCheckpoint() {
        sqlite3_wal_autocheckpoint(db, CHECKPOINT_BY_WRITER_AFTER_FRAMES);
    }

    void CheckCheckpointer() {
        if (checkpointerFailureHandled || checkpointerFailure.load() == SQLITE_OK) return;
        checkpointerFailureHandled = true;
        Log::Error("Preferences: background checkpoints of " + path + " stopped (" +
                   sqlite3_errstr(checkpointerFailure.load()) +
                   "); writes checkpoint the file themselves from now on");
        WritersCheckpoint();
    }

    // Runs a prepared write with its bindings, and resets it for the next use. A write that
    // answers a row hands its first column to `returned`.
    bool Run(sqlite3_stmt* stmt, std::string_view what, std::int32_t* returned = nullptr) {
        int rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW) {
            if (returned) *returned = sqlite3_column_int(stmt, 0);
            rc = sqlite3_step(stmt);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        CheckCheckpointer();
        if (rc == SQLITE_DONE) {
            failing = false;
            Files::Persist();
            return true;
        }
        // A file that refuses one write mostly refuses the next ones for the same reason.
        if (!failing && failureRuns < MAX_LOGGED_FAILURE_RUNS) {
            ++failureRuns;
            Log::Error("Preferences: cannot " + std::string(what) + " in " + path + ": " +
                       Message(db) +
                       "; the values hold until the game is closed, and further failures are "
                       "not logged until a write succeeds");
        }
        failing = true;
        return false;
    }
};

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const std::string& dataDir) {
    std::string path = dataDir.empty() ? FILE_NAME : dataDir + "/" + FILE_NAME;
    if (auto store = TryOpen(path)) return store;
    Log::Error("Preferences: playing on with preferences kept in memory for this run; " + path +
               " is left as it is");
    return std::make_unique<MemoryPreferenceStore>();
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::TryOpen(const std::string& filePath) {
    auto impl = std::make_unique<Impl>();
    impl->path = filePath;
    auto fail = [&](const std::string& why) {
        Log::Error("Preferences: cannot use " + filePath + ": " + why);
        return nullptr;
    };

    if (auto why = SqliteFileCheck::NotARegularFile(filePath)) return fail(*why);
    int rc =
        sqlite3_open_v2(filePath.c_str(), &impl->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(Message(impl->db));
    // SQLite quietly opens a write-protected file read-only; every later write would fail.
    if (sqlite3_db_readonly(impl->db, "main") == 1) return fail("the file is read-only");
    sqlite3_busy_timeout(impl->db, BUSY_TIMEOUT_MS);

    // Checked before anything writes to the file, so a damaged file stays exactly as it was.
    std::string check;
    if (!SqliteFileCheck::ExecFirstText(impl->db, "PRAGMA quick_check", &check))
        return fail(Message(impl->db));
    if (check != "ok") return fail("the file is damaged (" + check + ")");
    if (auto why = SqliteFileCheck::ForeignSchema(impl->db, PREFS_TABLE)) return fail(*why);

    std::string mode;
    if (!SqliteFileCheck::ExecFirstText(impl->db, "PRAGMA journal_mode=WAL", &mode))
        return fail(Message(impl->db));
    bool wal = mode == "wal";
    if (!wal)
        Log::Info("Preferences: " + filePath + " cannot use a write-ahead log (journal mode " +
                  mode + "); writes will be slower");
    if (!SqliteFileCheck::ExecFirstText(impl->db, "PRAGMA synchronous=NORMAL", nullptr) ||
        !SqliteFileCheck::ExecFirstText(
            impl->db,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
            nullptr))
        return fail(Message(impl->db));

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(impl->db, "SELECT key, value FROM prefs", -1, &all, nullptr) !=
        SQLITE_OK)
        return fail(Message(impl->db));
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        int keyBytes = sqlite3_column_bytes(all, 0);
        sqlite3_int64 value = sqlite3_column_int64(all, 1);
        // Only this store writes the table, so anything else was put there by hand.
        if (sqlite3_column_type(all, 1) != SQLITE_INTEGER || value < INT32_MIN ||
            value > INT32_MAX) {
            Log::Info("Preferences: ignoring a stored value that is not a 32-bit integer in " +
                      filePath);
            continue;
        }
        impl->values[std::string(key ? key : "", static_cast<std::size_t>(keyBytes))] =
            static_cast<std::int32_t>(value);
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return fail(Message(impl->db));

    const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
    if (sqlite3_prepare_v3(impl->db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, persistent, &impl->upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(impl->db,
                           "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                           // A stored value that is not a 32-bit integer reads as absent, so
                           // it is written over rather than kept as the larger one.
                           "ON CONFLICT (key) DO UPDATE SET value = CASE WHEN typeof(value) = "
                           "'integer' AND value BETWEEN -2147483648 AND 2147483647 AND value > "
                           "excluded.value THEN value ELSE excluded.value END RETURNING value",
                           -1, persistent, &impl->raise, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(impl->db, "DELETE FROM prefs WHERE key = ?1", -1, persistent,
                           &impl->remove, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(impl->db, "DELETE FROM prefs", -1, persistent, &impl->clear, nullptr) !=
            SQLITE_OK)
        return fail(Message(impl->db));

    if (wal) {
        sqlite3_wal_autocheckpoint(impl->db, 0);
        impl->StartCheckpointer();
    }
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(std::move(impl)));
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::optional<std::int32_t> SqlitePreferenceStore::Get(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, std::int32_t>> SqlitePreferenceStore::Entries() const {
    // The map mirrors the table and is ordered by key already.
    return {impl_->values.begin(), impl_->values.end()};
}

void SqlitePreferenceStore::Write(std::string_view key, std::int32_t value) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::Error("Preferences: refusing a key of " + std::to_string(key.size()) + " bytes");
        return;
    }
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        impl_->values.emplace(std::string(key), value);
    else
        it->second = value;
    BindKey(impl_->upsert, key);
    sqlite3_bind_int(impl_->upsert, 2, value);
    impl_->Run(impl_->upsert, "store a preference");
}

std::int32_t SqlitePreferenceStore::WriteMax(std::string_view key, std::int32_t value) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::Error("Preferences: refusing a key of " + std::to_string(key.size()) + " bytes");
        return Get(key).value_or(value);
    }
    auto [it, added] = impl_->values.try_emplace(std::string(key), value);
    if (!added && it->second < value) it->second = value;
    BindKey(impl_->raise, key);
    sqlite3_bind_int(impl_->raise, 2, value);
    std::int32_t stored = it->second;
    // The file may hold more than this run has seen; what it holds is the answer.
    if (impl_->Run(impl_->raise, "store a preference", &stored)) it->second = stored;
    return it->second;
}

void SqlitePreferenceStore::Delete(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    BindKey(impl_->remove, key);
    impl_->Run(impl_->remove, "remove a preference");
}

void SqlitePreferenceStore::DeleteAll() {
    impl_->values.clear();
    impl_->Run(impl_->clear, "remove the preferences");
}

}  // namespace platform
