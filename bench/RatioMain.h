// The shared end of the ratio benchmarks: the usual table, then each run's "ratio" counter
// against its limit, and an exit code that says whether every run kept it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace bench {

/// Prints the console table and keeps every run's "ratio" counter.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end())
                results.push_back({run.benchmark_name(), ratio->second.value});
        }
    }
    struct Result {
        std::string name;
        double ratio;
    };
    std::vector<Result> results;
};

/// Runs the registered benchmarks; 0 when every ratio is at most `maxRatio`, 1 otherwise.
inline int RunWithRatios(int argc, char** argv, const char* title, double maxRatio) {
    platform::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool within = !reporter.results.empty();
    std::printf("\n%s, ours / raw Bullet (at most %.2f):\n", title, maxRatio);
    for (const RatioReporter::Result& r : reporter.results) {
        const bool ok = r.ratio <= maxRatio;
        within = within && ok;
        std::printf("  %-40s %.3f  %s\n", r.name.c_str(), r.ratio, ok ? "ok" : "OVER");
    }
    return within ? 0 : 1;
}

}  // namespace bench
