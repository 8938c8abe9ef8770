/*
 * Lines from the host thread go straight to Ogre's log; others gather in a mutex-guarded queue,
 * emptied by flushLog or by the next host-thread line.
 */
#include "RenderLog.h"

#include <OgreLogManager.h>

#include <mutex>
#include <thread>
#include <vector>

namespace rkrender {
namespace {

std::thread::id g_hostThread = std::this_thread::get_id();
std::mutex g_pendingMutex;
std::vector<Ogre::String> g_pending;

void write(const Ogre::String& line) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

} // namespace

void markHostThread() {
    g_hostThread = std::this_thread::get_id();
}

bool onHostThread() {
    return std::this_thread::get_id() == g_hostThread;
}

void logLine(const Ogre::String& line) {
    if (onHostThread()) {
        // Queued lines go first, so they stay ahead of this newer one.
        flushLog();
        write(line);
        return;
    }
    std::lock_guard lock(g_pendingMutex);
    g_pending.push_back(line);
}

void flushLog() {
    std::vector<Ogre::String> lines;
    {
        std::lock_guard lock(g_pendingMutex);
        // Swapping keeps the lock short: the writing happens after it is released.
        lines.swap(g_pending);
    }
    for (const Ogre::String& line : lines)
        write(line);
}

} // namespace rkrender
