/*
 * Drives a worker with a real thread: commands queued before or after `start`, one that throws,
 * one that outlasts the stop timeout, and restarting or destroying. `RecordingWorker` notes each
 * command on the worker thread without a lock, so `seen` may be read only once `stop` has joined
 * that thread.
 */
#include <OrvelEngine/shell/OvWorkThread.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <vector>

using OrvelEngine::OvThreadCommand;
using OrvelEngine::OvWorkThread;

namespace {

constexpr int kThrow = 90;
constexpr int kSlow = 91;

/// Records every command it sees, on the worker thread; the test reads the record after `stop`.
class RecordingWorker : public OvWorkThread {
public:
    // The thread must end here, while `seen` and the override still exist; the base destructor
    // would run too late for both.
    ~RecordingWorker() override { stop(5000); }

    std::vector<OvThreadCommand> seen;
    std::promise<void> slowStarted;

protected:
    void _processCommnad(const OvThreadCommand& command) override {
        // Recorded before the throw, so a failing command shows up in the list too.
        seen.push_back(command);
        if (command.id == kThrow)
            throw std::runtime_error("failing command");
        if (command.id == kSlow) {
            // A promise takes one value, so a worker can be given `kSlow` once.
            slowStarted.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        }
        OvWorkThread::_processCommnad(command);
    }
};

std::vector<int> ids(const std::vector<OvThreadCommand>& commands) {
    std::vector<int> result;
    for (const OvThreadCommand& command : commands)
        result.push_back(command.id);
    return result;
}

} // namespace

TEST(OvWorkThreadThreads, ProcessesQueuedCommandsInOrderBeforeQuitting) {
    RecordingWorker worker;
    worker.addCommand(1, "one");
    worker.addCommand(2, "two");
    worker.addCommand(3, "three");
    worker.start();
    worker.stop(5000);

    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(ids(worker.seen), (std::vector<int>{1, 2, 3, OvWorkThread::kQuitCommand}));
    EXPECT_EQ(worker.seen[1].param, "two");
}

TEST(OvWorkThreadThreads, FailingCommandDoesNotEndTheThread) {
    RecordingWorker worker;
    worker.start();
    worker.addCommand(kThrow, "");
    worker.addCommand(7, "after");
    worker.stop(5000);

    EXPECT_EQ(ids(worker.seen), (std::vector<int>{kThrow, 7, OvWorkThread::kQuitCommand}));
}

TEST(OvWorkThreadThreads, StopAfterTimeoutDropsTheRestAndJoins) {
    RecordingWorker worker;
    std::future<void> started = worker.slowStarted.get_future();
    worker.start();
    worker.addCommand(kSlow, "");
    worker.addCommand(2, "");
    worker.addCommand(3, "");
    // Waiting until the slow command is running makes the outcome certain: its 1000 ms outlast the
    // 10 ms limit, so 2, 3 and the quit command are dropped.
    started.wait();
    worker.stop(10);

    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(ids(worker.seen), (std::vector<int>{kSlow}));
}

TEST(OvWorkThreadThreads, StoppedWorkerIsNotRestartedAndDestroyingARunningOneIsSafe) {
    {
        OvWorkThread running;
        running.start();
        running.addCommand(5, "queued while destroyed");
    }

    RecordingWorker worker;
    worker.start();
    worker.stop(5000);
    worker.start();
    EXPECT_FALSE(worker.isRunning());
}
