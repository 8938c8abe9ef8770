#pragma once
// Logging that is safe from any thread: Ogre's log has no lock, so lines written away from
// the host thread wait in a queue until the host thread flushes them.

#include <OgrePrerequisites.h>

namespace rkrender {

/// Records the calling thread as the host thread: the one that owns Ogre.
void markHostThread();
bool onHostThread();

/// Writes the line to Ogre's log now on the host thread, later from any other.
void logLine(const Ogre::String& line);

/// Host thread only: writes the lines queued by other threads.
void flushLog();

} // namespace rkrender
