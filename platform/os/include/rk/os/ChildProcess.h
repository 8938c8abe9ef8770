#pragma once
// Programs that the engine starts beside itself, such as the debug console.

#include "rk/os/Export.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rk::os {

/// This system's file name of a program that the engine names as on its home system:
/// "DebugConsole.exe" is "rk_debug_console"; any other name only loses ".exe".
RK_EXPORT std::string programFileName(const std::string& engineName);

/// A program started by this process. It runs on when this object goes: destruction neither
/// waits for it nor ends it. Owned by its starter; not copyable. One thread at a time.
class RK_EXPORT ChildProcess {
public:
    /// Starts the program that the engine calls `engineName` from the working directory, with the
    /// arguments passed as they stand (no shell reads them). `outputFile`, when not empty, receives
    /// the program's standard output. Null when the program is not there or cannot be started, with
    /// the reason in `reason` when given.
    static std::unique_ptr<ChildProcess> startInWorkingDirectory(const std::string& engineName,
                                                                 const std::vector<std::string>& arguments,
                                                                 std::string* reason = nullptr,
                                                                 const std::string& outputFile = {});

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits until the program has ended or the time is over; true when it has ended.
    bool waitForExit(std::chrono::milliseconds timeout);

    /// The exit status once the program has ended normally; empty while it runs or after a signal.
    std::optional<int> exitCode() const { return m_exitCode; }

private:
    explicit ChildProcess(int pid) : m_pid(pid) {}

    /// Collects the program's status when it has ended; true then.
    bool reap();

    int m_pid;
    bool m_ended = false;
    std::optional<int> m_exitCode;
};

} // namespace rk::os
