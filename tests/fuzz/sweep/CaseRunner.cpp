/*
 * Runs each unit's cases in forked children and turns the way a child ends into failures. The
 * parent forks a child for the cases still to run, which sends its output to a log file and
 * reports over a pipe with CaseLog; the parent reads those lines, with a time limit on silence,
 * and keeps the child's state in a ChildRun. When the child has ended, that state decides which
 * case is to blame and where the next child starts. Log offsets sent with each begin and end let
 * the parent cut the right report out of the log.
 */
#include "CaseRunner.h"

#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

// Present when the program is built with a sanitizer; it prints the stack with file and line.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace badinput {

namespace {
/// Frames of a report that are kept, after those of the sanitizer, the C library and the signal.
constexpr int kReportFrames = 6;
// A fixed size, so that the signal handler can keep the addresses on its own stack.
constexpr int kMaxStack = 48;
/// A frame's line is cut here: the names of templates run on for lines.
constexpr std::size_t kFrameWidth = 200;
/// Seconds that a hung child has to print its stack before it is killed.
constexpr int kStackSeconds = 10;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerCatchesFaults = true;
#else
constexpr bool kSanitizerCatchesFaults = false;
#endif

// Names the signal in words that readReport looks for and prints a stack. The default action is
// then put back and the signal raised again, so that the child still dies of it and the parent's
// wait status tells which one it was.
extern "C" void onFatalSignal(int number) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "sweep: fatal signal %d\n", number);
    // With no error stream left there is nothing to report to, so the number goes out in the exit
    // status: 134 for an abort, which is signal 6.
    if (length > 0 && ::write(STDERR_FILENO, line, static_cast<std::size_t>(length)) < 0)
        _exit(number + 128);
    // The weak symbol is null in a build without a sanitizer.
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
        void* frames[kMaxStack];
        // Writes straight to the descriptor without allocating, as the heap may be what broke.
        backtrace_symbols_fd(frames, backtrace(frames, kMaxStack), STDERR_FILENO);
    }
    ::signal(number, SIG_DFL);
    ::raise(number);
}

/// A stack on the error stream for the signals that the sanitizer leaves alone (an assertion's abort, and every
/// fault in a build without one).
void reportFatalSignals() {
    ::signal(SIGABRT, onFatalSignal);
    // The sanitizer's own handlers for these faults write the fuller report; ours would replace
    // them.
    if (kSanitizerCatchesFaults)
        return;
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        ::signal(number, onFatalSignal);
}

int numberFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Letters, digits and dots stay and the rest become underscores, so "host calls: camera" from
// position 12 gives "host_calls__camera.12.log". The position keeps the logs of a unit's
// successive children apart.
std::string fileName(const std::string& unit, std::size_t from) {
    std::string name;
    for (char c : unit)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '_';
    return name + "." + std::to_string(from) + ".log";
}

// Reads from the offset to the end; a file that does not open gives an empty string.
std::string readFrom(const std::string& path, long offset) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool mentions(const std::string& line, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return line.find(word) != std::string::npos; });
}

/// The first line of a report and the first frames of its stack that are not the sanitizer's or the signal's.
void readReport(const std::string& log, std::string& what, std::string& frames) {
    std::istringstream lines(log);
    std::string line;
    int kept = 0;
    bool inStack = false;
    while (std::getline(lines, line)) {
        const std::size_t first = line.find_first_not_of(" \t");
        // A sanitizer numbers its frames "#0", "#1" and so on, after some blanks.
        const bool frame = first != std::string::npos && line[first] == '#';
        if (what.empty() && mentions(line, {"ERROR: ", "runtime error", "Assertion", "terminate called",
                                            "what():", "Sanitizer", "sweep: fatal signal"}))
            what = line.substr(first == std::string::npos ? 0 : first);
        if (!frame) {
            // Only the first stack after the report's line is read.
            if (inStack && kept > 0)
                break;
            // A stack from the C library's backtrace: "file(function+offset) [address]".
            if (!what.empty() && line.find(")[0x") != std::string::npos && kept < kReportFrames &&
                !mentions(line, {"libc.so", "onFatalSignal"})) {
                // The line holds ")[0x", so it is not blank and first is a real position.
                frames += line.substr(first) + "\n";
                ++kept;
            }
            continue;
        }
        inStack = true;
        // Skipped frames do not count towards the six, so the report starts at the code that
        // failed and not at the machinery around it.
        if (kept >= kReportFrames ||
            mentions(line, {"libasan", "libubsan", "sanitizer_common", "__sanitizer", "libc.so", "raise", " abort ",
                            "__assert", "onFatalSignal", "__interceptor", "asan_", "nptl/", "__GI_", "bits/invoke.h",
                            "bits/std_function.h"}))
            continue;
        frames += line.substr(first, kFrameWidth) + "\n";
        ++kept;
    }
}

std::string endOf(int status, bool hung, int seconds) {
    // Asked first, because a hung child is ended by a signal of the parent's and would otherwise
    // be reported as a crash.
    if (hung)
        return "a hang: nothing within " + std::to_string(seconds) + " s";
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    // The -1 that runOne puts in for an early exit with status 0 arrives here: its low seven bits
    // are all set, which is neither an exit nor a death by signal.
    return "an unknown end";
}

// The child's whole life; it must not return, or the child would go on as a second parent.
[[noreturn]] void runChild(const SweepUnit& unit, const std::vector<int>& indexes, int pipe, const std::string& log) {
    // Opened for appending, so that both streams share one file without writing over each other.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::close(out);
    }
    reportFatalSignals();
    CaseLog caseLog(pipe);
    const bool setUp = unit.body(indexes, caseLog);
    std::fflush(nullptr);
    // Index -1 sets this apart from a case's notice. Sent before the exit, so that the parent can
    // tell trouble at exit from a death between two cases.
    caseLog.notice(-1, "done");
    // A normal exit, so that the leak check runs on what the unit left.
    std::exit(setUp ? 0 : 3);
}

/// One child's run of the cases from `next` on, as the parent saw it.
struct ChildRun {
    // Index of the case that has begun and not ended, or -1 between cases.
    int begun = -1;
    // Size of the log when that case began; its report is read from there.
    long begunAt = 0;
    long lastEndAt = 0;
    int ended = 0;
    bool done = false;
    bool hung = false;
    // The raw status from waitpid, or -1 for an exit with status 0 before the child said it was
    // done.
    int status = 0;
};

// Takes one unit through as many children as it needs, one at a time. Positions count within
// m_indexes, while the indexes on the pipe count within the unit's labels; position() turns the
// second into the first.
class UnitRun {
public:
    UnitRun(const SweepUnit& unit, const SweepLimits& limits, const std::string& folder, std::ostream& progress,
            SweepOutcome& outcome)
        : m_unit(unit), m_limits(limits), m_folder(folder), m_progress(progress), m_outcome(outcome) {
        // The cases run in label order whatever the order of the chosen ones, and a repeated
        // choice counts once: 5, 2, 2 gives 2, 5.
        for (std::size_t i = 0; i < unit.labels.size(); ++i)
            if (unit.chosen.empty() || std::find(unit.chosen.begin(), unit.chosen.end(), i) != unit.chosen.end())
                m_indexes.push_back(static_cast<int>(i));
    }

    // Each round runs one child from position next and moves next past what that child settled.
    // With four cases and a crash in the second, the first child ends case 0 and dies in case 1;
    // that one is recorded as failed, next becomes 2, and a second child runs the last two.
    void run() {
        std::size_t next = 0;
        while (next < m_indexes.size()) {
            const std::string log = m_folder + "/" + fileName(m_unit.name, next);
            ChildRun child = runOne(next, log);
            // A case was still open when the child stopped, so it takes the blame. It is counted
            // here, since its end never came over the pipe.
            if (child.begun >= 0) {
                fail(m_unit.labels[static_cast<std::size_t>(child.begun)], child, log, child.begunAt);
                ++m_outcome.cases;
                next = position(child.begun) + 1;
            } else if (child.done) {
                // A child can finish its cases and still fail, for example by the leak check at
                // exit.
                if (child.status != 0)
                    fail("(after its cases, at exit)", child, log, child.lastEndAt);
                next = m_indexes.size();
            } else {
                fail(child.ended == 0 ? "(setting up)" : "(between cases)", child, log, child.lastEndAt);
                // A child that got no case done leaves next where it was, and another would start
                // from the same place, so the unit is given up instead of looping for ever.
                if (child.ended == 0)
                    break;
            }
            // After a death between two cases only this moves next on, to just past the last case
            // that ended.
            if (child.ended > 0 || child.begun >= 0)
                next = std::max(next, m_resumeAt);
        }
        m_progress << "sweep: " << m_unit.name << ": " << m_ran << " of " << m_indexes.size() << " cases" << std::endl;
    }

private:
    std::size_t position(int index) const {
        return static_cast<std::size_t>(std::find(m_indexes.begin(), m_indexes.end(), index) - m_indexes.begin());
    }

    /// An abort first, so that the child prints where it hangs; then, if it does not end, a kill.
    static void stopHungChild(pid_t pid, int pipe) {
        ::kill(pid, SIGABRT);
        // The pipe is read only to notice the child's end: once it is gone the read gives 0. Ten
        // seconds of silence end the wait too. The kill that follows does no harm to a child
        // already dead, as its process id stays taken until runOne waits for it.
        pollfd watch{pipe, POLLIN, 0};
        char buffer[512];
        while (::poll(&watch, 1, kStackSeconds * 1000) > 0 && ::read(pipe, buffer, sizeof buffer) > 0) {
        }
        ::kill(pid, SIGKILL);
    }

    // Forks one child for the cases from next on and listens until its pipe closes or it stays
    // silent too long, then collects its status.
    ChildRun runOne(std::size_t next, const std::string& log) {
        int fds[2];
        ChildRun child;
        if (::pipe(fds) != 0)
            return child;
        // Text still buffered at the fork would be written twice, once by each process.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            runChild(m_unit, std::vector<int>(m_indexes.begin() + static_cast<long>(next), m_indexes.end()), fds[1],
                     log);
        }
        ::close(fds[1]);
        // A read can stop inside a line or bring several, as in "B 3 12" and then "0\nE 3 150\n",
        // so text waits here until its newline comes.
        std::string pending;
        bool started = false;
        while (true) {
            pollfd watch{fds[0], POLLIN, 0};
            // The longer limit holds until the first case begins. Each message starts the time
            // anew, so the limit is on silence and not on the child's whole run.
            const int seconds = started ? m_limits.caseSeconds : m_limits.startSeconds;
            const int ready = ::poll(&watch, 1, seconds * 1000);
            if (ready == 0) {
                child.hung = true;
                stopHungChild(pid, fds[0]);
                break;
            }
            char buffer[512];
            // A closed pipe gives 0 and a failed poll counts as -1; both end the listening without
            // calling it a hang.
            const ssize_t got = ready > 0 ? ::read(fds[0], buffer, sizeof buffer) : -1;
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(got));
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                hear(pending.substr(0, end), child);
                pending.erase(0, end + 1);
            }
            // Both are asked because an end sets begun back to -1, and one read may bring a begin
            // and its end together.
            started = started || child.begun >= 0 || child.ended > 0;
        }
        ::close(fds[0]);
        ::waitpid(pid, &child.status, 0);
        // Something in the child called exit(0) in mid-run; that must not read as a good end.
        if (!child.done && !child.hung && child.status == 0)
            child.status = -1;
        return child;
    }

    // Takes one message: a letter, an index and the rest as text, as in "B 3 120" for case 3
    // beginning with 120 bytes in the log. Lines shorter than two characters and unknown letters
    // are passed over.
    void hear(const std::string& line, ChildRun& child) {
        if (line.size() < 2)
            return;
        std::istringstream words(line.substr(2));
        int index = -1;
        words >> index;
        std::string text;
        std::getline(words, text);
        if (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        const std::string label =
            index >= 0 && static_cast<std::size_t>(index) < m_unit.labels.size() ? m_unit.labels[index] : "";
        switch (line[0]) {
        case 'B':
            child.begun = index;
            child.begunAt = std::atol(text.c_str());
            break;
        case 'E':
            child.begun = -1;
            child.lastEndAt = std::atol(text.c_str());
            ++child.ended;
            ++m_outcome.cases;
            ++m_ran;
            m_resumeAt = position(index) + 1;
            break;
        case 'F':
            // Leaves begun alone: the case is still open and is counted when its end arrives.
            record(m_outcome.failures, {m_unit.name, label, text, ""});
            break;
        case 'N':
            if (index < 0)
                child.done = true;
            else
                record(m_outcome.notices, {m_unit.name, label, text, ""});
            break;
        default:
            break;
        }
    }

    // Joins how the child ended with what its log says from the given offset on, so that output of
    // earlier cases is not taken for this one's.
    void fail(const std::string& label, const ChildRun& child, const std::string& log, long from) {
        CaseFailure failure{m_unit.name, label, endOf(child.status, child.hung, m_limits.caseSeconds), ""};
        std::string report;
        readReport(readFrom(log, from), report, failure.frames);
        if (!report.empty())
            failure.what += ": " + report;
        // The open case did run, but no end message counted it.
        if (child.begun >= 0)
            ++m_ran;
        record(m_outcome.failures, failure);
    }

    // Printed and flushed before it is stored, so that a long run shows a failure at once. The
    // list's address decides which word is printed.
    void record(std::vector<CaseFailure>& list, const CaseFailure& failure) {
        m_progress << "sweep: " << (&list == &m_outcome.failures ? "FAILED " : "notice ") << failure.unit << " | "
                   << failure.label << " | " << failure.what << "\n"
                   << failure.frames << std::flush;
        list.push_back(failure);
    }

    // The references are only borrowed; runIsolated keeps their objects alive for the whole run.
    const SweepUnit& m_unit;
    const SweepLimits& m_limits;
    const std::string& m_folder;
    std::ostream& m_progress;
    SweepOutcome& m_outcome;
    std::vector<int> m_indexes;
    // Position after the last case that ended, kept from one child to the next.
    std::size_t m_resumeAt = 0;
    std::size_t m_ran = 0;
};
} // namespace

void CaseLog::say(char kind, int index, const std::string& text) {
    std::string line = std::string(1, kind) + " " + std::to_string(index);
    if (!text.empty())
        line += " " + text;
    // A newline ends a message for the parent, so those within the text become blanks.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line += "\n";
    // A pipe's write of this size is whole.
    if (::write(m_pipe, line.data(), line.size()) < 0)
        std::_Exit(4);
}

void CaseLog::begin(int index) {
    // The log's size goes along as the place where this case's output starts.
    say('B', index, std::to_string(outputSize()));
}

void CaseLog::end(int index) {
    say('E', index, std::to_string(outputSize()));
}

long CaseLog::outputSize() {
    // The parent reads a case's report from here on: the child's own count is the one that is not late.
    std::fflush(nullptr);
    struct stat status {};
    // The error stream is the log file here. If it cannot be asked, 0 makes the parent read the
    // log from its start.
    return ::fstat(STDERR_FILENO, &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

void CaseLog::failed(int index, const std::string& why) {
    say('F', index, why);
}

void CaseLog::notice(int index, const std::string& what) {
    say('N', index, what);
}

SweepLimits limitsFromEnvironment() {
    SweepLimits limits;
    limits.caseSeconds = numberFromEnvironment("RK_SWEEP_CASE_SECONDS", limits.caseSeconds);
    limits.startSeconds = numberFromEnvironment("RK_SWEEP_START_SECONDS", limits.startSeconds);
    return limits;
}

// Units run one after another in the order given; the slow mark is not looked at here.
SweepOutcome runIsolated(const std::vector<SweepUnit>& units, const SweepLimits& limits, const std::string& logFolder,
                         std::ostream& progress) {
    SweepOutcome outcome;
    for (const SweepUnit& unit : units)
        UnitRun(unit, limits, logFolder, progress, outcome).run();
    return outcome;
}

std::string describe(const SweepOutcome& outcome) {
    std::ostringstream text;
    text << "sweep: the failures and notices\n";
    for (const CaseFailure& failure : outcome.failures)
        text << "FAILED " << failure.unit << " | " << failure.label << " | " << failure.what << "\n" << failure.frames;
    // Notices carry no stack, so none is printed for them.
    for (const CaseFailure& notice : outcome.notices)
        text << "notice " << notice.unit << " | " << notice.label << " | " << notice.what << "\n";
    text << "sweep: " << outcome.cases << " cases, " << outcome.failures.size() << " failures, "
         << outcome.notices.size() << " notices\n";
    return text.str();
}

} // namespace badinput
