#pragma once
// Weather types turned on and off in a scene.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreVector.h>

#include <list>
#include <map>

namespace OrvelEngine {

class OvScene;
class OvSceneEffectExObj;

/// Turns the weather types of a weather file (cloud, rain, sky box and the like) on and off in one scene. Turning a
/// type on makes its effect through the scene (an effect template named by the file's base name) under one of two
/// weather nodes whose positions the host sets each frame; several requesters may turn one type on, and it goes off
/// when the last turns it off. The rain type also keeps the renderer's scene rain running. Owned by its scene; host
/// thread only.
class OV_EXPORT OvWeatherSys {
public:
    /// The type whose effect is the rain.
    static const String RAIN_TYPE_NAME;

    /// Makes the two weather nodes under the scene's root node and reads the types of a "Weather" file found
    /// through the resource groups. A file that cannot be read leaves no types, with a log line.
    OvWeatherSys(OvScene* scene, const String& fileName);
    /// Removes every weather effect through the scene, then the two nodes.
    ~OvWeatherSys();
    OvWeatherSys(const OvWeatherSys&) = delete;
    OvWeatherSys& operator=(const OvWeatherSys&) = delete;

    /// Turns the type on, or counts one more request when it is on. False for an unknown type, or when the effect
    /// system makes no effect for it.
    bool addWeather(const String& typeName);
    /// Counts one request off; the last one removes the effect. False for a type that is not on.
    bool removeWeather(const String& typeName);

    /// Every type of the file, ascending.
    std::list<String> getExistWeatherTypeList() const;
    /// The types that are on, ascending.
    std::list<String> getActivedWeatherTypeList() const;

    /// Once a frame: places the first weather node (the falling weather, around the player) and the second (sky,
    /// clouds and ground splashes, scaled to cover the view), and keeps the rain running while the rain type is on
    /// or switches it off. The time is not read.
    void update(float seconds, const Ogre::Vector3& firstNodePosition, const Ogre::Vector3& secondNodePosition);

    /// The node the type's effect hangs on.
    Ogre::SceneNode* _getWeatherNode(const String& typeName) const;
    /// The effect of a type that is on; null for one that is off.
    OvSceneEffectExObj* _getWeatherEffect(const String& typeName) const;

private:
    struct ActiveWeather {
        /// The scene's; deleted through it.
        OvSceneEffectExObj* effect = nullptr;
        int requests = 0;
    };

    void readTypes(const String& fileName);

    OvScene* m_scene;
    std::map<String, ActiveWeather> m_active;
    std::map<String, String> m_types;
    Ogre::SceneNode* m_firstNode = nullptr;
    Ogre::SceneNode* m_secondNode = nullptr;
    OvSceneEffectExObj* m_rainEffect = nullptr;
};

} // namespace OrvelEngine
