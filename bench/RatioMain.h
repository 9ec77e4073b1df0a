// What the ratio benchmarks share: timing ours against raw Bullet turn about, the damping the
// baseline needs to match our drag, and the end: the usual table, then each run's "ratio"
// counter against its limit, and an exit code that says whether every run kept it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace bench {

/// Bullet's damping per second that scales a step's velocity by 1 / (1 + drag * step), as our
/// layer's drag does.
inline float BulletDamping(float drag, float step) {
    return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}

/// The CPU time of the calling thread alone: what a piece of work costs the thread it runs on,
/// with none of the time that other threads take from it.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

/// Runs `ours` and `raw` once each per iteration, timing both on `Clock`; the iteration's time
/// is ours. `between`, untimed, runs before each iteration. Sets the "raw_us" counter (raw's
/// mean per iteration) and "ratio" (ours / raw).
template <class Clock = std::chrono::steady_clock, class Ours, class Raw, class Between>
void TimeTurnAbout(benchmark::State& state, Ours&& ours, Raw&& raw, Between&& between) {
    double oursSeconds = 0, rawSeconds = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        between();
        // Alternating who goes first, so neither always finds the caches warmed by the other.
        double o = 0, r = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOurs = (turn == 0) == oursFirst;
            auto t0 = Clock::now();
            if (isOurs)
                ours();
            else
                raw();
            (isOurs ? o : r) = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        oursFirst = !oursFirst;
        oursSeconds += o;
        rawSeconds += r;
        state.SetIterationTime(o);
    }
    state.counters["raw_us"] = rawSeconds / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
}

template <class Ours, class Raw>
void TimeTurnAbout(benchmark::State& state, Ours&& ours, Raw&& raw) {
    TimeTurnAbout(state, ours, raw, [] {});
}

/// Prints the console table and keeps every run's "ratio" counter.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto ratio = run.counters.find("ratio");
            if (ratio == run.counters.end()) continue;
            Result r{
                run.benchmark_name(),
                ratio->second.value,
                {},
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6};
            for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
            results.push_back(std::move(r));
        }
    }
    struct Result {
        std::string name;
        double ratio;
        std::map<std::string, double> counters;
        /// Ours per iteration, microseconds.
        double oursUs = 0;
        double counter(const std::string& name) const {
            auto it = counters.find(name);
            return it == counters.end() ? 0 : it->second;
        }
    };
    std::vector<Result> results;
};

/// A limit no ratio reaches: the run is shown, not judged.
inline constexpr double NO_LIMIT = 1e9;
/// The limit of each run, by its name.
using RatioLimit = std::function<double(const std::string& name)>;
/// Whether a run compared what it should (both sides in the same places, say); a run that did
/// not fails whatever its ratio.
using RunCheck = std::function<bool(const RatioReporter::Result&)>;

/// Runs the registered benchmarks; 0 when every run passes `check` and its ratio is at most its
/// limit, 1 otherwise.
inline int RunWithRatios(int argc, char** argv, const char* title, const RatioLimit& limit,
                         const RunCheck& check = {}) {
    platform::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool within = !reporter.results.empty();
    std::printf("\n%s, ours against raw Bullet:\n", title);
    std::printf("  %-44s %10s %10s %7s\n", "", "ours us", "raw us", "ratio");
    for (const RatioReporter::Result& r : reporter.results) {
        const double max = limit(r.name);
        const bool compared = !check || check(r);
        const bool ok = compared && r.ratio <= max;
        within = within && ok;
        const std::string name = r.name.substr(0, r.name.find("/min_time"));
        std::printf("  %-44s %10.2f %10.2f %7.3f  ", name.c_str(), r.oursUs, r.counter("raw_us"),
                    r.ratio);
        if (!compared)
            std::printf("NOT THE SAME WORLD\n");
        else if (max >= NO_LIMIT)
            std::printf("(no limit)\n");
        else
            std::printf("%s (at most %.2f)\n", ok ? "ok" : "OVER", max);
    }
    return within ? 0 : 1;
}

inline int RunWithRatios(int argc, char** argv, const char* title, double maxRatio) {
    return RunWithRatios(argc, argv, title, [maxRatio](const std::string&) { return maxRatio; });
}

}  // namespace bench
