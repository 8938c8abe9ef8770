#pragma once
// Runs the cases of a sweep so that no case can take the run down with it. Each unit (a file, or a live object of
// the host calls) runs in a child process of its own that starts the engine and then runs the unit's cases one
// after another, saying on a pipe when each begins and ends. A child that dies of a signal or a sanitizer's
// report, or that says nothing for longer than a case may take, is ended; the case it was in is a failure, named
// with what the child wrote about it, and a new child goes on from the next case.
//
// The parent starts no engine of its own: a child is a copy of a process without threads.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace badinput {

/// The child's side of the pipe.
class CaseLog {
public:
    explicit CaseLog(int pipe) : m_pipe(pipe) {}
    void begin(int index);
    void end(int index);
    /// A case that ended without a crash but wrong, for example with an exception out of the engine.
    void failed(int index, const std::string& why);
    /// What the host would meet afterwards, for example a cut-scene without the actor that its tour looks at;
    /// listed beside the failures, not counted among them.
    void notice(int index, const std::string& what);

private:
    void say(char kind, int index, const std::string& text);
    static long outputSize();
    int m_pipe;
};

struct SweepUnit {
    std::string name;
    /// One label a case: what is changed to what.
    std::vector<std::string> labels;
    /// Run in the child: sets the unit up and runs the cases of `indexes` in their order. Returns false when the
    /// unit cannot be set up.
    std::function<bool(const std::vector<int>& indexes, CaseLog& log)> body;
    /// The cases to run, by index; every case when empty.
    std::vector<int> chosen;
    /// Its cases take long (a cut-scene played through): a whole run puts it after the others.
    bool slow = false;
};

struct CaseFailure {
    std::string unit;
    std::string label;
    /// A signal, a hang, an exit status or the report's first line.
    std::string what;
    /// The top frames of the report's stack, one a line.
    std::string frames;
};

struct SweepOutcome {
    int cases = 0;
    std::vector<CaseFailure> failures;
    std::vector<CaseFailure> notices;
};

struct SweepLimits {
    /// Seconds that a case, or the time between two cases, may take before it counts as a hang.
    int caseSeconds = 60;
    /// Seconds that a child may take to start the engine and set its unit up.
    int startSeconds = 300;
};

/// The limits from RK_SWEEP_CASE_SECONDS and RK_SWEEP_START_SECONDS, or the defaults.
SweepLimits limitsFromEnvironment();

/// Runs every unit's chosen cases, each unit in children of its own, and prints each failure as it is found and
/// a line per unit to `progress`. The children's output goes to files in `logFolder`.
SweepOutcome runIsolated(const std::vector<SweepUnit>& units, const SweepLimits& limits, const std::string& logFolder,
                         std::ostream& progress);

/// Every failure and notice, one a paragraph, and the count of cases and failures.
std::string describe(const SweepOutcome& outcome);

} // namespace badinput
