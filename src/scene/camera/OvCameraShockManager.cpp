#include "OrvelEngine/scene/camera/OvCameraShockManager.h"

#include "data/ValueBounds.h"
#include "data/XmlDocument.h"

#include <rk/render/CCameraShakeMgr.h>

template <>
OrvelEngine::OvCameraShockManager* Ogre::Singleton<OrvelEngine::OvCameraShockManager>::msSingleton = nullptr;

namespace OrvelEngine {

OvCameraShockManager::OvCameraShockManager() = default;

OvCameraShockManager::~OvCameraShockManager() {
    m_templates.clear();
}

OvCameraShockManager& OvCameraShockManager::getSingleton() {
    return *msSingleton;
}

OvCameraShockManager* OvCameraShockManager::getSingletonPtr() {
    return msSingleton;
}

bool OvCameraShockManager::loadXMLFile(const String& fileName) {
    m_templates.clear();
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("Shocks");
    if (!root)
        return false;
    for (const data::XmlElement shock : root.childrenFrom("Shock")) {
        OvCameraShockTemplate entry;
        shock.read("Id", entry.id);
        shock.read("Time", entry.time, data::Meaning::Duration);
        // A shake's amplitude is an offset either way.
        shock.read("Amplitude", entry.amplitude, data::Meaning::Position);
        shock.read("Attenuation", entry.attenuation, data::Meaning::Falloff);
        shock.read("Frequency", entry.frequency, data::Meaning::Rate);
        shock.read("Name", entry.name);
        m_templates.try_emplace(entry.id, entry);
    }
    return true;
}

OvCameraShockTemplate* OvCameraShockManager::getTemplate(unsigned int id) {
    const auto found = m_templates.find(id);
    return found == m_templates.end() ? nullptr : &found->second;
}

unsigned int OvCameraShockManager::createShockInstance(unsigned int id, const Ogre::Vector3& position) {
    const OvCameraShockTemplate* shock = getTemplate(id);
    CCameraShakeMgr* shake = CCameraShakeMgr::Instance();
    if (!shock || !shake || !data::isWithin(data::Meaning::Position, position))
        return 0;
    shake->SetLifeTime(shock->time);
    shake->SetAmplitude(Ogre::Vector3(0.0f, shock->amplitude, 0.0f));
    shake->SetOffsetFrequency(Ogre::Vector3(0.0f, shock->frequency, 0.0f));
    shake->SetShakePosition(position);
    shake->SetAttenuation(shock->attenuation);
    return 0;
}

} // namespace OrvelEngine
