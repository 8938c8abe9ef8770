#pragma once
// What several stages of the tour share: the village's light, the character tables, and finding colours on a
// picture.

#include "Tour.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class RkRender;

namespace OrvelEngine {
class OvCharacter;
class OvScene;
} // namespace OrvelEngine

namespace village {

class VillageHost;

/// A scene on the village's terrain; null, with the reason in `why`, when the terrain does not load.
std::unique_ptr<OrvelEngine::OvScene> openVillageScene(VillageHost& host, const std::string& sceneName,
                                                       std::string& why);

/// The scene's default camera, seeing from 0.5 to 500 units.
Ogre::Camera* makeStageCamera(OrvelEngine::OvScene& scene, const std::string& name);

/// Ends a stage of characters: releases every character, then the scene with the avatars' models, then the
/// renderer that made them.
void closeCharacterScene(std::unique_ptr<OrvelEngine::OvScene>& scene, std::unique_ptr<RkRender>& render);

/// The ambient light and one sun (a directional light named `sunName`) shining along `direction`.
void lightScene(Ogre::SceneManager& manager, const std::string& sunName, const Ogre::ColourValue& ambient,
                const Ogre::Vector3& direction, const Ogre::ColourValue& sun);

/// Waits, finishing what the loader thread read, until each of `characters` stands dressed; false when their files
/// have not loaded after a few seconds.
bool waitUntilLoaded(std::initializer_list<OrvelEngine::OvCharacter*> characters);

/// The world position of the link point `name` ("staff_tip", else the grip) of the staff in a villager's right hand;
/// false while the villager has no posed model.
bool staffLinkPoint(OrvelEngine::OvCharacter& villager, const std::string& name, Ogre::Vector3& position);

/// Gives the staff's trail ribbons of `villager` their material once they are sampled; true while one shows.
bool dressStaffTrails(OrvelEngine::OvCharacter& villager);

/// The pixels within `reach` of where the camera sees `point` on the picture that `pick` accepts (red, green and
/// blue bytes).
int countPixelsNear(const Picture& picture, const Ogre::Camera& camera, const Ogre::Vector3& point, int reach,
                    const std::function<bool(const std::uint8_t* rgb)>& pick);

} // namespace village
