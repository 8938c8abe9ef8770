#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarLoader.h"
#include "OrvelEngine/effect/OvEffectExSystem.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/environment/OvCombinationMgr.h"
#include "OrvelEngine/scene/environment/OvLocalEnvironment.h"
#include "OrvelEngine/scene/environment/OvWeatherSys.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "scene/SceneViewport.h"

#include <rk/effects/OrvelEffect.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManagerEnumerator.h>
#include <OgreViewport.h>

#include <algorithm>
#include <iterator>

namespace OrvelEngine {

OvScene::OvScene(const String& sceneName, const String& sceneManagerType, OvAudioDevice* audioDevice)
    : m_audioDevice(audioDevice) {
    m_root = Ogre::Root::getSingletonPtr();
    if (!m_root)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "a scene needs an Ogre root", "OvScene::OvScene");
    const String& type =
        sceneManagerType.empty() ? Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME : sceneManagerType;
    m_sceneManager = m_root->createSceneManager(type, sceneName);
    m_terrain = dynamic_cast<Ogre::OvTerrainSceneManager*>(m_sceneManager);
    try {
        if (Ogre::OvTerrainSceneManager* ground = terrain())
            ground->setOwnerScene(this);
        // The scene relies on the manager searching its graph for what a camera sees.
        m_sceneManager->setFindVisibleObjects(true);
        m_rootNode = m_sceneManager->getRootSceneNode();
        m_localEnvironment = std::make_unique<OvLocalEnvironment>(this);
        m_weatherSys = std::make_unique<OvWeatherSys>(this, kWeatherFile);
        m_combinationMgr = std::make_unique<OvCombinationMgr>(this);
        m_scenarioController = std::make_unique<OvScenarioController>();
        m_scenarioController->setScene(this);
        m_scenarioController->setCurrCamera(nullptr);
    } catch (...) {
        m_scenarioController.reset();
        dropEnvironment();
        m_root->destroySceneManager(m_sceneManager);
        throw;
    }
}

void OvScene::dropEnvironment() {
    m_combinationMgr.reset();
    m_weatherSys.reset();
    m_localEnvironment.reset();
}

void OvScene::_loadWeatherSet() {
    Ogre::OvTerrainSceneManager* ground = terrain();
    if (!ground || !m_weatherSys)
        return;
    for (const String& name : ground->getWeatherList())
        m_weatherSys->addWeather(name);
}

OvScene::~OvScene() {
    // The cut-scene's cast is made of this scene's objects: it goes first, through the scene.
    m_scenarioController.reset();
    dropEnvironment();
    if (Ogre::OvTerrainSceneManager* ground = terrain()) {
        ground->shutdown();
        ground->setOwnerScene(nullptr);
    }
    deleteAllObjs();
    // The effect list owns the objects its groups did not take with them. Their groups are gone: only the effects
    // are touched.
    OvEffectExSystem* effects = OvEffectExSystem::getSingletonPtr();
    for (const SSceneEffect& entry : m_effectList) {
        if (effects && entry.effectObj)
            effects->Remove(entry.effectObj->GetEffectObj(), true);
        delete entry.effectObj;
    }
    m_effectList.clear();
    if (effects && effects->GetScene() == this)
        effects->SetScene(nullptr);
    if (OvAvatarLoader* loader = OvAvatarLoader::getSingletonPtr())
        loader->destroyScene(this);

    // The viewport outlives the scene: it must not keep showing a camera that goes with the scene manager.
    Ogre::Viewport* viewport = sceneview::viewport();
    if (viewport && viewport->getCamera() && viewport->getCamera()->getSceneManager() == m_sceneManager)
        viewport->setCamera(nullptr);
    m_defaultCamera = nullptr;
    while (m_root->_getCurrentSceneManager() == m_sceneManager)
        m_root->_popCurrentSceneManager(m_sceneManager);
    m_root->destroySceneManager(m_sceneManager);
}

String OvScene::getUniqueName(const String& baseName, const String& category) {
    std::lock_guard<std::mutex> lock(m_nameLock);
    int& next = m_nameCounters[category][baseName];
    String candidate;
    do {
        candidate = baseName + "-" + std::to_string(next);
        ++next;
    } while (m_sceneManager->hasSceneNode(candidate));
    return candidate;
}

OvSceneObj* OvScene::addObj(OvSceneObj* object) {
    std::unique_ptr<OvSceneObj> owned(object);
    if (!owned || !validType(owned->getObjType()))
        return nullptr;
    return registerObject(std::move(owned));
}

OvSceneObj* OvScene::registerObject(std::unique_ptr<OvSceneObj> object) {
    OvSceneObj* raw = object.get();
    const int type = raw->getObjType();
    auto [entry, added] = m_objects[type].try_emplace(raw->getName(), raw);
    if (!added) {
        // The object of that name stays owned, but leaves the name map.
        leaveAvatarOrder(entry->second);
        entry->second = raw;
    }
    enterAvatarOrder(raw);
    if (type == SceneObjType::Group)
        m_groups.push_back(raw);
    m_owned[type].emplace(raw, std::move(object));
    return raw;
}

bool OvScene::deleteObj(OvSceneObj* object) {
    if (!object)
        return false;
    const int type = object->getObjType();
    if (!validType(type) || m_owned[type].count(object) == 0)
        return false;
    ObjectMap& named = m_objects[type];
    const auto entry = named.find(object->getName());
    if (entry != named.end() && entry->second == object) {
        named.erase(entry);
        leaveAvatarOrder(object);
    }
    destroyOwned(object);
    return true;
}

void OvScene::enterAvatarOrder(OvSceneObj* object) {
    if (object->getObjType() == SceneObjType::Avatar)
        m_avatarOrder.push_back(static_cast<OvAvatar*>(object));
}

void OvScene::leaveAvatarOrder(OvSceneObj* object) {
    if (object->getObjType() == SceneObjType::Avatar)
        std::erase(m_avatarOrder, static_cast<OvAvatar*>(object));
}

void OvScene::destroyOwned(OvSceneObj* object) {
    OwnedObjects& owned = m_owned[object->getObjType()];
    const auto found = owned.find(object);
    if (found == owned.end())
        return;
    // Out of every table before its destructor runs, which may call back into the scene.
    std::unique_ptr<OvSceneObj> doomed = std::move(found->second);
    owned.erase(found);
    const auto group = std::find(m_groups.begin(), m_groups.end(), object);
    if (group != m_groups.end())
        m_groups.erase(group);
    {
        std::lock_guard<std::mutex> lock(m_uidLock);
        std::erase_if(m_uidObjects, [object](const auto& entry) { return entry.second == object; });
    }
    doomed.reset();
}

void OvScene::destroyKind(int type) {
    ObjectMap named;
    named.swap(m_objects[type]);
    if (type == SceneObjType::Avatar)
        m_avatarOrder.clear();
    OwnedObjects& owned = m_owned[type];
    // The kind leaves the group list and the uid map in one walk of each before any of it is destroyed: one object
    // at a time would walk both once an object.
    const auto forgetAll = [this, &owned, type] {
        const auto ownedHere = [&owned](const OvSceneObj* object) {
            return owned.count(const_cast<OvSceneObj*>(object)) != 0;
        };
        if (type == SceneObjType::Group)
            std::erase_if(m_groups, ownedHere);
        std::lock_guard<std::mutex> lock(m_uidLock);
        std::erase_if(m_uidObjects, [&ownedHere](const auto& entry) { return ownedHere(entry.second); });
    };
    // Out of the owned table before its destructor runs, which may call back into the scene.
    const auto destroy = [&owned](OvSceneObj* object) {
        const auto found = owned.find(object);
        if (found == owned.end())
            return;
        std::unique_ptr<OvSceneObj> doomed = std::move(found->second);
        owned.erase(found);
        doomed.reset();
    };
    forgetAll();
    for (const auto& [name, object] : named)
        destroy(object);
    // Those displaced from the name map by another of their name, and any that a destructor made.
    std::vector<OvSceneObj*> rest;
    while (!owned.empty()) {
        forgetAll();
        rest.clear();
        for (const auto& [object, holder] : owned)
            rest.push_back(object);
        for (OvSceneObj* object : rest)
            destroy(object);
    }
}

void OvScene::deleteAllObjs() {
    // Timers go first: their events may still reach the other objects.
    destroyKind(SceneObjType::Timer);
    for (int type = 0; type < SceneObjType::Count; ++type)
        destroyKind(type);
    m_groups.clear();
    std::lock_guard<std::mutex> lock(m_uidLock);
    m_uidObjects.clear();
}

OvSceneObj* OvScene::findObj(int type, const String& name) {
    if (!validType(type))
        return nullptr;
    const auto found = m_objects[type].find(name);
    return found == m_objects[type].end() ? nullptr : found->second;
}

OvSceneObj* OvScene::findObj(unsigned int uid) {
    std::lock_guard<std::mutex> lock(m_uidLock);
    const auto found = m_uidObjects.find(uid);
    return found == m_uidObjects.end() ? nullptr : found->second;
}

int OvScene::getNumObjs(int type) const {
    return validType(type) ? static_cast<int>(m_objects[type].size()) : 0;
}

OvSceneObj* OvScene::getObj(int type, int index) {
    if (index < 0 || index >= getNumObjs(type))
        return nullptr;
    return std::next(m_objects[type].begin(), index)->second;
}

OvScene::ObjectIterator OvScene::getSceneObjectIterator(int type) {
    static ObjectMap noObjects;
    return ObjectIterator(validType(type) ? m_objects[type] : noObjects);
}

void OvScene::_registerUID(unsigned int uid, OvSceneObj* object) {
    // 0 means no uid: it is never looked up.
    if (uid == 0)
        return;
    std::lock_guard<std::mutex> lock(m_uidLock);
    m_uidObjects.insert_or_assign(uid, object);
}

void OvScene::_unregisterUID(unsigned int uid) {
    std::lock_guard<std::mutex> lock(m_uidLock);
    m_uidObjects.erase(uid);
}

void OvScene::setNodeName(const String& name, Ogre::SceneNode* node) {
    m_namedNodes.insert_or_assign(name, node);
}

void OvScene::clearNodeName() {
    m_namedNodes.clear();
}

Ogre::SceneNode* OvScene::findNodeByName(const String& name) {
    const auto found = m_namedNodes.find(name);
    return found == m_namedNodes.end() ? nullptr : found->second;
}

Ogre::SceneNode* OvScene::resolveParent(const String& parentName) {
    // Ogre refuses to look up the empty name.
    if (parentName.empty())
        return m_rootNode;
    Ogre::SceneNode* parent = m_sceneManager->getSceneNode(parentName, /*throwExceptionIfNotFound=*/false);
    return parent ? parent : m_rootNode;
}

} // namespace OrvelEngine
