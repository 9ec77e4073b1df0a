// One preference write on the SQLite store against a raw SQLite upsert loop on a file of the
// same table, journal mode and synchronous setting, timed write by write and turn about: a write
// happens inside a frame, so the slow tail matters as much as the typical write. What the store
// adds (its in-memory copy, the checkpoints on a helper thread) must cost little next to SQLite
// itself, and a write must stay well inside a frame.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/SqlitePreferenceStore.h"
#include "platform/storage/TemporaryFolder.h"

namespace {

constexpr int WRITES = 20000;
constexpr double MEDIAN_RATIO_LIMIT = 1.5;
constexpr double MEDIAN_LIMIT_US = 50;
constexpr double P99_LIMIT_US = 2000;

// The keys a game writes most: counters, scores and flags.
const std::vector<std::string> KEYS = {"coins",
                                       "highscore",
                                       "highscore_arcade",
                                       "counter_bomb",
                                       "counter_heart",
                                       "counter_tornado",
                                       "first_time",
                                       "one_time_rate",
                                       "game_mode",
                                       "tournament_start",
                                       "bomberman_counter",
                                       "broken_heart_counter ",
                                       "carpenter_counter",
                                       "audio_sound",
                                       "audio_music",
                                       "cheese"};

/// SQLite as a program would use it with no store around it: the same file settings and table,
/// one prepared upsert, every write its own transaction, SQLite's own checkpoints.
class RawUpsert {
public:
    explicit RawUpsert(const std::string& path) {
        ok_ =
            sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(db_,
                         "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                         "value INTEGER NOT NULL) WITHOUT ROWID",
                         nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v3(db_,
                               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
    }
    ~RawUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    RawUpsert(const RawUpsert&) = delete;
    RawUpsert& operator=(const RawUpsert&) = delete;

    bool Ok() const { return ok_; }
    bool Set(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        const int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool ok_ = false;
};

struct Latency {
    double median, p99, max;
};

Latency Summarise(std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

}  // namespace

int main() {
    platform::Log::SetQuiet(true);
    platform::TemporaryFolder folder("mergelane-bench");
    auto store = platform::SqlitePreferenceStore::TryOpen(folder.Path() + "/prefs.sqlite");
    RawUpsert raw(folder.Path() + "/raw.sqlite");
    if (!store || !raw.Ok()) {
        std::printf("prefs_write: an SQLite file could not be opened\n");
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> ours(WRITES), baseline(WRITES);
    bool rawFailed = false;
    for (int i = 0; i < WRITES; ++i) {
        const std::string& key = KEYS[static_cast<std::size_t>(i) % KEYS.size()];
        // Turn about, so neither side always finds the disk cache warmed by the other.
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOurs = (turn == 0) == (i % 2 == 0);
            auto start = Clock::now();
            if (isOurs)
                store->Set(key, i);
            else
                rawFailed = !raw.Set(key, i) || rawFailed;
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            (isOurs ? ours : baseline)[static_cast<std::size_t>(i)] = us;
        }
    }
    if (rawFailed || store->Get(KEYS.back()) != WRITES - 1) {
        std::printf("prefs_write: a write did not reach its file\n");
        return 1;
    }
    const Latency o = Summarise(ours), r = Summarise(baseline);
    const double ratio = o.median / std::max(r.median, 1e-3);
    std::printf("%d single writes, microseconds    median      p99      max\n", WRITES);
    std::printf("  preference store              %8.2f %8.2f %8.2f\n", o.median, o.p99, o.max);
    std::printf("  raw SQLite upsert (baseline)  %8.2f %8.2f %8.2f\n", r.median, r.p99, r.max);
    std::printf("  ratio store / raw             %8.2f %8.2f %8.2f\n", ratio,
                o.p99 / std::max(r.p99, 1e-3), o.max / std::max(r.max, 1e-3));
    const bool ok =
        ratio <= MEDIAN_RATIO_LIMIT && o.median <= MEDIAN_LIMIT_US && o.p99 <= P99_LIMIT_US;
    std::printf("  limits: median ratio <= %.1f, median <= %.0f us, p99 <= %.0f us: %s\n",
                MEDIAN_RATIO_LIMIT, MEDIAN_LIMIT_US, P99_LIMIT_US, ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
