#pragma once
// A general worker thread fed by a queue of numbered commands.

#include "OrvelEngine/OvPrerequisites.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

namespace OrvelEngine {

/// One numbered command for a worker thread. Id 0 asks the worker to quit.
struct OV_EXPORT OvThreadCommand {
    int id = 0;
    String param;
};

/// A background thread fed by a first-in, first-out queue of numbered commands.
/// Derive from it, override `_processCommnad`, `start` it, post with `addCommand` from any thread,
/// and `stop` it from the thread that owns it. At most one command is processed every 10 ms.
/// Nothing in the engine starts one: it is a tool for the host.
class OV_EXPORT OvWorkThread {
public:
    /// Command id that ends the thread loop.
    static constexpr int kQuitCommand = 0;

    OvWorkThread();
    /// Stops a worker that still runs: the queued commands are dropped, the command in progress
    /// finishes and the thread is joined. A subclass whose `_processCommnad` uses its own members
    /// calls `stop` in its own destructor, before those members go.
    virtual ~OvWorkThread();
    OvWorkThread(const OvWorkThread&) = delete;
    OvWorkThread& operator=(const OvWorkThread&) = delete;

    /// Records the start time and starts the thread. Does nothing when it runs already or has quit:
    /// a stopped worker is not restarted.
    void start();

    /// Appends a command behind those already queued. Any thread.
    void addCommand(int id, const String& param);

    /// Queues the quit command behind the others and waits up to `timeout` milliseconds for the
    /// thread to end. When the wait runs out the commands still queued are dropped, the command in
    /// progress is allowed to finish, and the thread is joined: it is never killed.
    void stop(int timeout);

    /// Whether a thread was started and not yet joined.
    bool isRunning() const { return m_thread.joinable(); }

    /// Milliseconds on the steady clock when `start` ran, 0 before.
    std::uint64_t getStartTick() const { return m_startTick; }

protected:
    /// Takes the oldest queued command. False when the queue is empty. Worker thread.
    bool _getNextCommand(OvThreadCommand& command);

    /// Does the work of one command, on the worker thread, without the queue lock held (it may call
    /// `addCommand`). The base ends the loop on the quit command and ignores the others; an override
    /// calls it for id 0. An exception thrown here is caught and the loop goes on.
    virtual void _processCommnad(const OvThreadCommand& command);

    /// The thread loop.
    void threadFunc();
    /// Entry of the thread: runs `threadFunc` of the worker it is given and returns 0.
    static unsigned threadFunc(void* worker);

private:
    void _processNextCommand();
    void _join();

    std::thread m_thread;
    bool m_quit = false; // written and read by the worker thread only
    std::atomic<bool> m_abandoned{false};
    std::uint64_t m_startTick = 0;

    std::list<OvThreadCommand> m_commands;
    std::mutex m_commandLock;

    std::mutex m_finishLock;
    std::condition_variable m_finishedSignal;
    bool m_finished = false;
};

} // namespace OrvelEngine
