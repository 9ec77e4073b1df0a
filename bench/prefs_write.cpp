// One preference write on the SQLite store, timed write by write: a write happens inside a frame,
// so the slow tail matters as much as the typical write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/SqlitePreferenceStore.h"

namespace {

constexpr int WRITES = 20000;
constexpr double MEDIAN_LIMIT_US = 50;
constexpr double P99_LIMIT_US = 2000;

// The keys a game writes most: counters, scores and flags.
const std::vector<std::string> KEYS = {
    "coins",        "highscore",       "highscore_arcade", "counter_bomb",
    "counter_heart", "counter_tornado", "first_time",       "one_time_rate",
    "game_mode",    "tournament_start", "bomberman_counter", "broken_heart_counter ",
    "carpenter_counter", "audio_sound", "audio_music",      "cheese"};

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() /
                 ("mergelane-bench-" + std::to_string(rd())))
                    .string();
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct Latency {
    double median, p99, max;
};

Latency TimeWrites(platform::PreferenceStore& store) {
    std::vector<double> us(WRITES);
    for (int i = 0; i < WRITES; ++i) {
        auto start = std::chrono::steady_clock::now();
        store.Set(KEYS[static_cast<std::size_t>(i) % KEYS.size()], i);
        auto end = std::chrono::steady_clock::now();
        us[static_cast<std::size_t>(i)] = std::chrono::duration<double, std::micro>(end - start).count();
    }
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

void BM_SqliteWrite(benchmark::State& state) {
    TempFolder folder;
    auto store = platform::SqlitePreferenceStore::Open(folder.Path());
    int i = 0;
    for (auto _ : state) {
        store->Set(KEYS[static_cast<std::size_t>(i) % KEYS.size()], i);
        ++i;
    }
}
BENCHMARK(BM_SqliteWrite);

void BM_MemoryWrite(benchmark::State& state) {
    platform::MemoryPreferenceStore store;
    int i = 0;
    for (auto _ : state) {
        store.Set(KEYS[static_cast<std::size_t>(i) % KEYS.size()], i);
        ++i;
    }
}
BENCHMARK(BM_MemoryWrite);

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    TempFolder folder;
    Latency sqlite{}, memory{};
    {
        auto store = platform::SqlitePreferenceStore::Open(folder.Path());
        if (!dynamic_cast<platform::SqlitePreferenceStore*>(store.get())) {
            std::printf("prefs_write: the SQLite store could not be opened\n");
            return 1;
        }
        sqlite = TimeWrites(*store);
    }
    {
        platform::MemoryPreferenceStore store;
        memory = TimeWrites(store);
    }
    std::printf("\n%d single writes, microseconds    median      p99      max\n", WRITES);
    std::printf("  sqlite store                  %8.2f %8.2f %8.2f\n", sqlite.median, sqlite.p99,
                sqlite.max);
    std::printf("  in-memory map (baseline)      %8.2f %8.2f %8.2f\n", memory.median, memory.p99,
                memory.max);
    std::printf("  ratio sqlite / baseline       %8.1f %8.1f %8.1f\n",
                sqlite.median / std::max(memory.median, 1e-3),
                sqlite.p99 / std::max(memory.p99, 1e-3), sqlite.max / std::max(memory.max, 1e-3));
    bool ok = sqlite.median <= MEDIAN_LIMIT_US && sqlite.p99 <= P99_LIMIT_US;
    std::printf("  limits: median <= %.0f us, p99 <= %.0f us: %s\n", MEDIAN_LIMIT_US, P99_LIMIT_US,
                ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
