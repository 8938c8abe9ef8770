/*
 * Runs queued commands one at a time on a worker thread. Callers add commands under one lock, and
 * the worker takes them off in order, pausing after each. A quit command travels through the same
 * queue, so earlier commands run first, while the abandon flag ends the loop without draining it.
 * A second lock guards the finished flag that a stopping caller waits for.
 */
#include "OrvelEngine/shell/OvWorkThread.h"

#include <chrono>

namespace OrvelEngine {
namespace {

constexpr std::chrono::milliseconds kIdlePause{10};

std::uint64_t steadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

OvWorkThread::OvWorkThread() = default;

OvWorkThread::~OvWorkThread() {
    if (!m_thread.joinable())
        return;
    // Queued commands are dropped, but one already running is waited for: destroying a joinable
    // std::thread would end the program.
    m_abandoned = true;
    _join();
}

void OvWorkThread::start() {
    if (m_thread.joinable() || m_quit)
        return;
    m_startTick = steadyMilliseconds();
    {
        std::lock_guard<std::mutex> lock(m_finishLock);
        // Cleared before the thread exists; a leftover true would make stop() believe the new
        // worker had already finished.
        m_finished = false;
    }
    // The cast picks the static overload, which calls the member loop.
    m_thread = std::thread(static_cast<unsigned (*)(void*)>(&OvWorkThread::threadFunc), static_cast<void*>(this));
}

void OvWorkThread::addCommand(int id, const String& param) {
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_commands.push_back(OvThreadCommand{id, param});
}

bool OvWorkThread::_getNextCommand(OvThreadCommand& command) {
    std::lock_guard<std::mutex> lock(m_commandLock);
    if (m_commands.empty())
        return false;
    // Moved out under the lock, so the command itself runs unlocked and addCommand() need not wait
    // for it.
    command = std::move(m_commands.front());
    m_commands.pop_front();
    return true;
}

void OvWorkThread::_processCommnad(const OvThreadCommand& command) {
    if (command.id == kQuitCommand)
        m_quit = true;
}

// Must be called from another thread, since the worker cannot join itself. The timeout, in
// milliseconds with negatives taken as 0, limits the wait for the queue to drain; the join
// afterwards still waits for a running command.
void OvWorkThread::stop(int timeout) {
    addCommand(kQuitCommand, String());
    if (!m_thread.joinable())
        return;
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(m_finishLock);
        // The predicate covers spurious wake-ups and a worker that finished before the wait began.
        finished = m_finishedSignal.wait_for(lock, std::chrono::milliseconds(timeout > 0 ? timeout : 0),
                                             [this] { return m_finished; });
    }
    if (!finished) {
        std::lock_guard<std::mutex> lock(m_commandLock);
        m_commands.clear();
        m_abandoned = true;
    }
    _join();
}

void OvWorkThread::_join() {
    m_thread.join();
    m_thread = std::thread();
}

void OvWorkThread::threadFunc() {
    while (!m_quit && !m_abandoned) {
        _processNextCommand();
        std::this_thread::sleep_for(kIdlePause);
    }
    std::lock_guard<std::mutex> lock(m_finishLock);
    m_finished = true;
    m_finishedSignal.notify_all();
}

unsigned OvWorkThread::threadFunc(void* worker) {
    static_cast<OvWorkThread*>(worker)->threadFunc();
    return 0;
}

void OvWorkThread::_processNextCommand() {
    try {
        OvThreadCommand command;
        if (_getNextCommand(command))
            _processCommnad(command);
    } catch (...) {
        // A failing command must not end the worker: the next one runs as usual.
    }
}

} // namespace OrvelEngine
