/*
 * Keeps one scene effect alive for each requested weather type, however many callers ask for it.
 * The table of types and their effect files is read once at construction; addWeather and
 * removeWeather then count requests in m_active, creating the effect on the first and deleting it
 * on the last. Effects hang on one of two nodes under the scene's root, chosen by type name, and
 * update moves both nodes to the places it is given. The rain effect is also remembered in
 * m_rainEffect, which decides whether update runs the shared CSceneRain or switches it off.
 */
#include "OrvelEngine/scene/environment/OvWeatherSys.h"

#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "data/ResourceLookup.h"
#include "data/XmlDocument.h"
#include "scene/NodePlacement.h"

#include <rk/effects/OrvelEffect.h>
#include <rk/os/Text.h>
#include <rk/render/CSceneRain.h>

#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace OrvelEngine {
namespace {

/// The second node spans the sky around the view.
const Ogre::Vector3 kSecondNodeScale(1.8f, 3.6f, 3.6f);

/// A weather effect draws every particle its templates allow, whatever quota its effect last had.
void restoreParticleQuotas(OrvelEffect::IEffect& effect) {
    // Elements that are missing or are not particle systems yield no render instance below and are
    // skipped, as are null techniques.
    for (std::size_t i = 0; i < effect.GetElementCount(); ++i) {
        OrvelEffect::IEffectElement* element = effect.GetElement(i);
        OrvelEffect::IParticleSystemInstance* particles =
            element && element->GetType() == OrvelEffect::EET_PARTICLE_SYSTEM ? element->GetRenderInstance() : nullptr;
        if (!particles)
            continue;
        for (std::size_t t = 0; t < particles->GetTechniqueCount(); ++t)
            if (OrvelEffect::IParticleTechnique* technique = particles->GetTechnique(t))
                technique->setVisualParticleQuota2(technique->getVisualParticleQuota_Old());
    }
}

/// Types whose effect belongs on the second node: the sky and what lies under it.
bool onSecondNode(const String& typeName) {
    // The names are converted once, on the first call, and compared byte for byte, so the caller's
    // type name must be in the same encoding.
    static const String cloud = rk::os::toGbk("云");
    static const String groundRain = rk::os::toGbk("雨地面");
    static const String skyBox = rk::os::toGbk("天空盒");
    // The first two names must match whole, while the sky box text may stand anywhere in the name.
    // The falling rain name matches none of the three and goes to the first node.
    return typeName == cloud || typeName == groundRain || typeName.find(skyBox) != String::npos;
}

} // namespace

const String OvWeatherSys::RAIN_TYPE_NAME = rk::os::toGbk("雨下落");

// The types are read before the nodes are made because readTypes can throw: the destructor does
// not run for a half-built object, so nodes made earlier would stay in the scene.
OvWeatherSys::OvWeatherSys(OvScene* scene, const String& fileName) : m_scene(scene) {
    readTypes(fileName);
    if (m_scene && m_scene->getRootNode()) {
        m_firstNode = m_scene->getRootNode()->createChildSceneNode();
        m_secondNode = m_scene->getRootNode()->createChildSceneNode();
    }
}

OvWeatherSys::~OvWeatherSys() {
    // The effects hang on the weather nodes: they go first, so that none is left on a destroyed node.
    for (const auto& [name, weather] : m_active)
        m_scene->deleteEffectEx(weather.effect, false);
    // The pointer refers to an effect that the loop above has just deleted.
    m_rainEffect = nullptr;
    m_active.clear();
    m_types.clear();
    for (Ogre::SceneNode* node : {m_firstNode, m_secondNode})
        if (node)
            node->getCreator()->destroySceneNode(node);
}

void OvWeatherSys::readTypes(const String& fileName) {
    // A file that does not parse leaves no types; one that is not there at all is the host's set-up failing, and
    // the scene that makes this system fails with it.
    if (!data::dataResourceExists(fileName))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "cannot find the weather file " + fileName,
                    "OvWeatherSys::OvWeatherSys");
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return;
    const data::XmlElement root = document.root("Weather");
    if (!root)
        return;
    // An entry that lacks either field is skipped. When a type name occurs twice, the later
    // entry's file replaces the earlier one.
    for (const data::XmlElement type : root.childrenFrom("Weather")) {
        String typeName;
        String effectFile;
        if (type.require("TypeName", typeName) && type.require("EfxFile", effectFile))
            m_types[typeName] = effectFile;
    }
}

// Every successful call must be matched by one removeWeather. Two adds and two removes take the
// count through 1, 2, 1 and 0, and only the last step deletes the effect. An unknown type, a
// missing node or a failed creation returns false and leaves no entry.
bool OvWeatherSys::addWeather(const String& typeName) {
    const auto type = m_types.find(typeName);
    if (type == m_types.end())
        return false;
    if (const auto active = m_active.find(typeName); active != m_active.end()) {
        ++active->second.requests;
        return true;
    }
    Ogre::SceneNode* node = _getWeatherNode(typeName);
    if (!node)
        return false;
    // The effect is created by its file name without the extension: "a/storm.efx" becomes
    // "a/storm".
    String baseName;
    String extension;
    Ogre::StringUtil::splitBaseFilename(type->second, baseName, extension);
    OvSceneEffectExObj* effect =
        m_scene->createEffectEx(baseName, node, nullptr, false, true, false, true, nullptr, false);
    if (!effect)
        return false;
    if (OrvelEffect::IEffect* library = effect->GetEffectObj())
        restoreParticleQuotas(*library);
    if (typeName == RAIN_TYPE_NAME)
        m_rainEffect = effect;
    // Entered only once the effect exists, so an entry in m_active has an effect and a count of at
    // least 1.
    m_active[typeName] = ActiveWeather{effect, 1};
    return true;
}

bool OvWeatherSys::removeWeather(const String& typeName) {
    const auto active = m_active.find(typeName);
    if (active == m_active.end())
        return false;
    // True means that a request was taken back, not that the effect is gone: others may still hold
    // it.
    if (--active->second.requests > 0)
        return true;
    m_scene->deleteEffectEx(active->second.effect, false);
    // Without this, update would go on running the rain for a deleted effect. It must come before
    // the erase, which invalidates the iterator.
    if (active->second.effect == m_rainEffect)
        m_rainEffect = nullptr;
    m_active.erase(active);
    return true;
}

std::list<String> OvWeatherSys::getExistWeatherTypeList() const {
    std::list<String> names;
    for (const auto& [name, file] : m_types)
        names.push_back(name);
    return names;
}

std::list<String> OvWeatherSys::getActivedWeatherTypeList() const {
    std::list<String> names;
    for (const auto& [name, weather] : m_active)
        names.push_back(name);
    return names;
}

void OvWeatherSys::update(float /*seconds*/, const Ogre::Vector3& firstNodePosition,
                          const Ogre::Vector3& secondNodePosition) {
    // A place outside the world leaves that node where it was.
    if (m_firstNode)
        scene::placeNode(*m_firstNode, firstNodePosition);
    if (m_secondNode) {
        scene::placeNode(*m_secondNode, secondNodePosition);
        // Set anew on each update, so a scale given to this node elsewhere lasts only until the
        // next call.
        m_secondNode->setScale(kSecondNodeScale);
    }
    CSceneRain* rain = CSceneRain::Instance();
    if (!rain)
        return;
    if (m_rainEffect)
        rain->Update();
    else
        rain->SetActive(false);
}

// May return null when the nodes were not made; addWeather checks for that.
Ogre::SceneNode* OvWeatherSys::_getWeatherNode(const String& typeName) const {
    return onSecondNode(typeName) ? m_secondNode : m_firstNode;
}

OvSceneEffectExObj* OvWeatherSys::_getWeatherEffect(const String& typeName) const {
    const auto active = m_active.find(typeName);
    return active == m_active.end() ? nullptr : active->second.effect;
}

} // namespace OrvelEngine
