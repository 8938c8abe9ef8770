#pragma once
// The engine on a window with a scene over a sloping terrain, the renderer, a jointed figure and the character
// tables that describe it, for the tests of characters and their manager.

#include "EngineFixture.h"
#include "TestSupport.h"

#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkRender.h>

#include <memory>
#include <string>

class RkAvatar;

namespace chartest {

/// Character kinds of the test tables.
inline constexpr unsigned int kGuard = 1001;
/// No appearance of its own: an empty look and no skeleton.
inline constexpr unsigned int kGhost = 1002;
/// Never turns unless told to ignore that.
inline constexpr unsigned int kStatue = 1003;
/// Leans with the ground it walks on.
inline constexpr unsigned int kClimber = 1004;
/// Two tag points with a default equipment: parts 2 (3001) and 3 (3002).
inline constexpr unsigned int kKnight = 1005;

/// Motions of the guard: a looping walk with a sound at frame 6, the walk with a fade-in event, and a lone
/// animation with a priority.
inline constexpr unsigned int kWalkMotion = 1;
inline constexpr unsigned int kFadeInMotion = 2;
inline constexpr unsigned int kOverlayMotion = 3;
inline constexpr int kStepFrame = 6;
/// Seconds of the walk animation.
inline constexpr float kWalkSeconds = 1.0f;

/// Equipment of the guard (appearance ids equal to the equipment ids): a blade decoration whose file ends in
/// ".GRP" with one two-point trail and one single-point record, a look of both a skin and a decoration, and a
/// plain look without trail records. Appearance 123 is the wings.
inline constexpr unsigned int kBlade = 3001;
inline constexpr unsigned int kMixed = 3002;
inline constexpr unsigned int kPlain = 3003;
inline constexpr unsigned int kWings = 123;
inline constexpr int kBladeChannel = 9;
inline constexpr unsigned int kBladeSlash = 1;

/// The ground of the scene: a plane rising along +x and +z, 16 × 16 units from the origin.
float ground(float x, float z);

class CharacterWorld : public rktest::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The scene of the fixture, over the slope; a host's subclass of the scene in place of the plain one.
    virtual std::unique_ptr<OrvelEngine::OvScene> makeScene();

    OrvelEngine::OvCharacterManager& manager() { return OrvelEngine::OvCharacterManager::getSingleton(); }
    /// A character of a kind made by the manager, its look applied.
    OrvelEngine::OvCharacter* make(unsigned int id, unsigned int kind = kGuard);
    /// Runs the avatar loader until the avatar's look is applied; false when it never is.
    static bool waitLoaded(OrvelEngine::OvAvatar* avatar);
    static RkAvatar* modelOf(OrvelEngine::OvCharacter* character);
    /// Advances the scene's avatars and the characters by one step, as a host's frame does.
    void step(float seconds);
    /// Draws one frame.
    void draw();

    rktest::ScratchDir content;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
};

} // namespace chartest
