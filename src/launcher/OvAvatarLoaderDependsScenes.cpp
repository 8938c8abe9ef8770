// The resource packages that scenes need: their levels, the launcher's progress and the end of all downloads.
#include "OrvelEngine/launcher/OvAvatarLoaderDepends.h"

#include "OrvelEngine/launcher/AvatarLoaderSocket.h"

namespace OrvelEngine {

// Scenes of the base level count as done from the start. A scene key given again is overwritten,
// done flag included.
void OvAvatarLoaderDepends::initSceneInfo(std::map<int, int>& levels) {
    for (const auto& [sceneKey, level] : levels)
        m_scenes[sceneKey] = SceneRecord{level, level == RDT_Base};
}

// Levels are cumulative: when level 2 is done, scenes of level 2 and below are marked and one of
// level 3 still waits.
void OvAvatarLoaderDepends::setSceneResDone(ResourceDataType level) {
    for (auto& [sceneKey, scene] : m_scenes) {
        if (scene.level <= static_cast<int>(level))
            scene.done = true;
    }
    if (level == RDT_All) {
        m_allDone = true;
        m_link->sendOverToLauncher();
    }
}

// For a scene without a record the answer is true and level keeps the caller's value.
bool OvAvatarLoaderDepends::getSceneState(int sceneKey, unsigned int& level) {
    const auto found = m_scenes.find(sceneKey);
    if (found == m_scenes.end())
        return true;
    level = static_cast<unsigned int>(found->second.level);
    return found->second.done;
}

void OvAvatarLoaderDepends::sendDownLoadProgress(unsigned int level) {
    if (!m_allDone)
        m_link->sendMapLoadingToLauncher(level);
}

float OvAvatarLoaderDepends::getDownLoadProgress() {
    unsigned int done = 0;
    unsigned int all = 0;
    m_link->getCurrDownLoadProgress(done, all);
    // Avoids a division by zero while there is no total and keeps the result within 0 to 1; 25 of
    // 100 gives 0.25.
    if (all == 0 || done > all)
        return 0.0f;
    return static_cast<float>(static_cast<double>(done) / static_cast<double>(all));
}

void OvAvatarLoaderDepends::sendResourcesOver() {
    m_link->sendOverToLauncher();
}

} // namespace OrvelEngine
