// The scenario's cast: stage props created for the cut-scene and destroyed with it.
#include "OrvelEngine/scenario/OvScenario.h"

#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/group/OvGroupResource.h"

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <OgreException.h>
#include <OgreSceneNode.h>

namespace OrvelEngine {
namespace {

/// Where cast members wait, hidden, until their tracks place them.
const Ogre::Vector3 kParkedPosition(-100.0f, -100.0f, -100.0f);
constexpr const char* kStagePropGroupName = "ScenarioStageProp";

/// Numbers the stage-prop groups of the process; every add uses one up, also one that fails.
unsigned int s_stagePropCounter = 0;

/// "<before><value><after>" with the fixed parts given in UTF-8, shown as an error.
void reportCastError(const char* before, const String& value, const char* after) {
    rk::os::showMessage(rk::os::MessageKind::Error, rk::os::toGbk(before) + value + rk::os::toGbk(after));
}

} // namespace

bool OvScenario::addStageProp(const StagePropDesc& desc) {
    const String groupName = kStagePropGroupName + std::to_string(++s_stagePropCounter);
    if (m_stageProps.count(desc.Id))
        return false;
    OvScene* scene = m_owner ? m_owner->getScene() : nullptr;
    if (!scene)
        return false;
    Ogre::SharedPtr<OvGroupResource> resource;
    OvGroup* group = nullptr;
    try {
        resource = scene->_getGroupResource(desc.ResName);
        if (resource)
            group = scene->createGroupFromResource(resource, groupName, "", /*resetAnimation=*/true);
    } catch (const Ogre::Exception& error) {
        // A model that does not load is reported as a group that could not be made.
        Ogre::LogManager::getSingleton().logMessage(error.getFullDescription());
    }
    if (!resource) {
        reportCastError("resName=", desc.ResName, " 不存在!");
        return false;
    }
    if (!group) {
        reportCastError("resName=", desc.ResName, " 创建失败!");
        return false;
    }
    group->getSceneNode()->setPosition(kParkedPosition);
    group->setVisible(false);
    StagePropDescInst& prop = m_stageProps[desc.Id];
    prop.desc = desc;
    prop.group = group;
    prop.controller = std::make_unique<StagePropController>(group);
    return true;
}

StagePropDescInst* OvScenario::getStageProp(unsigned int id) {
    const auto at = m_stageProps.find(id);
    return at == m_stageProps.end() ? nullptr : &at->second;
}

StagePropController* OvScenario::getStagePropController(unsigned int id) {
    StagePropDescInst* prop = getStageProp(id);
    return prop ? prop->controller.get() : nullptr;
}

void OvScenario::destroyAllStageProps() {
    OvScene* scene = m_owner ? m_owner->getScene() : nullptr;
    for (auto& [id, prop] : m_stageProps) {
        if (scene)
            scene->deleteObj(prop.group);
        prop.controller.reset();
    }
    m_stageProps.clear();
}

} // namespace OrvelEngine
