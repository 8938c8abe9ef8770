#pragma once
// The camera-shock templates of the game, and starting a shake from one.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreSingleton.h>
#include <OgreVector.h>

#include <map>

namespace OrvelEngine {

/// One kind of camera shake, as a "Shock" element of a shock file gives it.
struct OV_EXPORT OvCameraShockTemplate {
    unsigned int id = 0;
    String name;
    /// Seconds the shake lasts.
    float time = 0.0f;
    /// World units of the vertical swing.
    float amplitude = 0.0f;
    /// How fast the shake fades with distance from its position.
    float attenuation = 0.0f;
    /// Hertz.
    float frequency = 5.0f;
};

/// Starts camera shakes from the templates of a shock file. Created and destroyed by the singleton manager; the
/// shake itself is run by the renderer's camera-shake manager. Host thread only.
class OV_EXPORT OvCameraShockManager : public Ogre::Singleton<OvCameraShockManager> {
public:
    using TemplateMap = std::map<unsigned int, OvCameraShockTemplate>;

    OvCameraShockManager();
    virtual ~OvCameraShockManager();
    OvCameraShockManager(const OvCameraShockManager&) = delete;
    OvCameraShockManager& operator=(const OvCameraShockManager&) = delete;

    static OvCameraShockManager& getSingleton();
    static OvCameraShockManager* getSingletonPtr();

    /// Replaces the templates with those of a "Shocks" file found through the resource groups: from its first
    /// "Shock" element on, every sibling element is read as a shock, and of two with one id the first stays.
    /// False, with the table left empty, when the file cannot be read or parsed or has another root.
    bool loadXMLFile(const String& fileName);

    /// Null for an unknown id. Valid until the next load.
    OvCameraShockTemplate* getTemplate(unsigned int id);
    const TemplateMap& getShockTemplateMap() const { return m_templates; }

    /// Starts the template's shake at a world position on the renderer's camera-shake manager; an unknown id, or
    /// no renderer, starts nothing. Always 0.
    unsigned int createShockInstance(unsigned int id, const Ogre::Vector3& position);

private:
    TemplateMap m_templates;
};

} // namespace OrvelEngine
