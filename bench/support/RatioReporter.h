#pragma once
// Comparisons between two benchmarks of one run, printed as
// "ratio <name> <measured> <limit>" after Google Benchmark's own table.

#include <string>
#include <vector>

namespace rkbench {

/// Name of the counter that gives how many units one iteration handles (groups, characters, effects).
/// A benchmark that sets it is compared per unit; one that does not, per iteration.
inline constexpr const char* kUnitsCounter = "units";

/// Registers a comparison: the real time per unit of `numerator` over that of `denominator`, which should stay at
/// or below `limit`. Where the benchmarks are repeated, each side's least time over its repetitions is compared.
/// Names are full benchmark names, arguments included ("BM_Scene/10000"). A comparison whose two sides did not both
/// run is not printed.
void addRatio(const std::string& name, const std::string& numerator, const std::string& denominator, double limit);

/// Registers a comparison over several pairs: the geometric mean of numerators[k] over denominators[k]
/// (each per unit), which should stay at or below `limit`. Printed only when every pair ran.
void addMeanRatio(const std::string& name, const std::vector<std::string>& numerators,
                  const std::vector<std::string>& denominators, double limit);

/// Runs the registered benchmarks with the command line's filters, then prints the ratio lines.
int runBenchmarks(int argc, char** argv);

} // namespace rkbench

#define RK_BENCHMARK_MAIN()                                                                                            \
    int main(int argc, char** argv) {                                                                                  \
        return rkbench::runBenchmarks(argc, argv);                                                                     \
    }
