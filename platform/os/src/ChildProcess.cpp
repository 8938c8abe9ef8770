/*
 * Starts a program from the working directory with posix_spawn and from then on knows it only by
 * its process id. startInWorkingDirectory maps the engine's name to a file, checks it, builds the
 * argument array and spawns. The returned object learns of the program's end through reap, which
 * waitForExit polls and the destructor calls once. The system hands out an exit status a single
 * time, so reap keeps the outcome in m_ended and m_exitCode.
 */
#include "rk/os/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace rk::os {
namespace {

constexpr std::string_view kWindowsSuffix = ".exe";
constexpr std::string_view kDebugConsoleName = "DebugConsole.exe";
constexpr std::string_view kDebugConsoleFile = "rk_debug_console";
constexpr auto kExitPollInterval = std::chrono::milliseconds(5);
constexpr mode_t kOutputFileMode = 0600;

/// Spawn file actions, destroyed on scope exit.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace

std::string programFileName(const std::string& engineName) {
    if (engineName == kDebugConsoleName)
        return std::string(kDebugConsoleFile);
    // The size test must come first, or the subtraction would wrap for a name shorter than the
    // suffix. "Tool.exe" has 8 characters: the last 4 match and "Tool" is left.
    if (engineName.size() >= kWindowsSuffix.size() &&
        engineName.compare(engineName.size() - kWindowsSuffix.size(), kWindowsSuffix.size(), kWindowsSuffix) == 0)
        return engineName.substr(0, engineName.size() - kWindowsSuffix.size());
    return engineName;
}

std::unique_ptr<ChildProcess> ChildProcess::startInWorkingDirectory(const std::string& engineName,
                                                                    const std::vector<std::string>& arguments,
                                                                    std::string* reason,
                                                                    const std::string& outputFile) {
    const auto fail = [reason](const std::string& why) {
        if (reason)
            *reason = why;
        return nullptr;
    };
    std::error_code error;
    const std::filesystem::path program = std::filesystem::current_path(error) / programFileName(engineName);
    // error still holds the result of current_path here, so it is tested before is_regular_file
    // overwrites it.
    if (error || !std::filesystem::is_regular_file(program, error) || access(program.c_str(), X_OK) != 0)
        return fail(program.string() + " is not an executable file");

    std::vector<std::string> argumentTexts{program.string()};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    // These pointers lead into argumentTexts, which must stay alive and unchanged until
    // posix_spawn returns. The closing null marks the end of the array.
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    FileActions actions;
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         kOutputFileMode);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so that value and not errno goes to strerror.
    if (const int failure = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ))
        return fail(program.string() + " could not be started: " + std::strerror(failure));
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() {
    // A program that has already ended is collected; one that runs on is left alone.
    reap();
}

bool ChildProcess::reap() {
    // Once collected, the process id may be given to another process, so waitpid must not be asked
    // again.
    if (m_ended)
        return true;
    int status = 0;
    // WNOHANG makes waitpid return 0 at once while the program runs.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return false;
    m_ended = true;
    if (WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    return true;
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!reap()) {
        // The deadline is checked after reap, so a timeout of 0 still looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kExitPollInterval);
    }
    return true;
}

} // namespace rk::os
