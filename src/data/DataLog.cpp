/*
 * Passes the data layer's problem reports to Ogre's log, and drops them without a word while no
 * log manager exists.
 */
#include "data/DataLog.h"

#include <OgreLogManager.h>

namespace OrvelEngine::data {

void logDataProblem(const String& file, const String& reason, bool critical) {
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log)
        return;
    log->logMessage(file + ": " + reason, critical ? Ogre::LML_CRITICAL : Ogre::LML_NORMAL);
}

} // namespace OrvelEngine::data
