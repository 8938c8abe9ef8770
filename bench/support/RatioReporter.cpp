#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace rkbench {
namespace {

struct Ratio {
    std::string name;
    std::vector<std::string> numerators;
    std::vector<std::string> denominators;
    double limit;
};

std::vector<Ratio>& ratios() {
    static std::vector<Ratio> list;
    return list;
}

/// Prints the usual table and remembers each benchmark's least time per unit over its repetitions: on a machine
/// whose caches and cores are shared, other work only ever adds to a run's time.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            double units = 1.0;
            const auto counter = run.counters.find(kUnitsCounter);
            if (counter != run.counters.end() && counter->second.value > 0.0)
                units = counter->second.value;
            const double perUnit = run.GetAdjustedRealTime() / units;
            const auto [entry, first] = m_timePerUnit.try_emplace(run.benchmark_name(), perUnit);
            if (!first)
                entry->second = std::min(entry->second, perUnit);
        }
    }

    const double* timePerUnit(const std::string& name) const {
        const auto found = m_timePerUnit.find(name);
        return found == m_timePerUnit.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, double> m_timePerUnit;
};

} // namespace

void addRatio(const std::string& name, const std::string& numerator, const std::string& denominator, double limit) {
    ratios().push_back({name, {numerator}, {denominator}, limit});
}

void addMeanRatio(const std::string& name, const std::vector<std::string>& numerators,
                  const std::vector<std::string>& denominators, double limit) {
    ratios().push_back({name, numerators, denominators, limit});
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The table may end with a colour reset, which must not start a ratio line.
    std::printf("\n");
    for (const Ratio& ratio : ratios()) {
        // The geometric mean, as the mean of logarithms; one pair gives its own ratio.
        double logSum = 0.0;
        std::size_t pairs = 0;
        for (; pairs < ratio.numerators.size() && pairs < ratio.denominators.size(); ++pairs) {
            const double* top = reporter.timePerUnit(ratio.numerators[pairs]);
            const double* bottom = reporter.timePerUnit(ratio.denominators[pairs]);
            if (!top || !bottom || *top <= 0.0 || *bottom <= 0.0)
                break;
            logSum += std::log(*top / *bottom);
        }
        if (pairs > 0 && pairs == ratio.numerators.size() && pairs == ratio.denominators.size())
            std::printf("ratio %s %.3f %.3f\n", ratio.name.c_str(), std::exp(logSum / pairs), ratio.limit);
    }
    return 0;
}

} // namespace rkbench
