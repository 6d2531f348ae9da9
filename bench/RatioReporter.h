// A console reporter that keeps the time per iteration of every benchmark, so that a bench
// program can print the ratios that matter (ours against the reference) at the end of a run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps the time per iteration of every benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                mSeconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* label, const std::string& a, const std::string& b, const char* target) const
    {
        const auto ia = mSeconds.find(a), ib = mSeconds.find(b);
        if (ia == mSeconds.end() || ib == mSeconds.end() || ib->second <= 0)
            return;
        std::printf("  %-44s %6.2fx   %s\n", label, ia->second / ib->second, target);
    }

private:
    std::map<std::string, double> mSeconds;
};

// The main of a bench program: runs the benchmarks, then prints the ratios that
// printRatios(reporter) asks for.
template <typename PrintRatios>
int RunBenchmarksWithRatios(int argc, char** argv, PrintRatios printRatios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (time / time of the reference; lower is better):\n");
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
