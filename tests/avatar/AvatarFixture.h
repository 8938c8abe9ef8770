#pragma once
// Avatars on a real window with the renderer: a scene, a camera looking at the origin from +z, a small rig with
// animations and a few skins and decorations written in the test, and a picture of the view read back.

#include "EngineFixture.h"
#include "TestSupport.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearance.h>
#include <OrvelEngine/scene/OvScene.h>

#include <rk/render/RkRender.h>

#include <OgreTexture.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace avatartest {

/// Files of the fixture. The rig "hero.skl" (bones Root, Spine, Hand) plays "wave" (the hand rises 1 in 1 s);
/// "rise.skl" holds "rise" (the hand rises 3 in 1 s) and "pose.skl" the animation "pose" of length 0.
inline constexpr const char* kBody = "body.mdl";
inline constexpr const char* kFist = "fist.mdl";
inline constexpr const char* kSword = "sword.mdl";
inline constexpr const char* kHat = "hat.mdl";
inline constexpr const char* kMissing = "missing.mdl";

/// Runs the avatar loader's host step until `done` holds; false when it never does.
bool finishLoads(const std::function<bool()>& done);

class AvatarFixture : public rktest::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Body in channel 0 and fist in channel 1 (both white), the sword hung on the hand in decoration channel 3.
    static OrvelEngine::OvAvatarAppearance dressed();
    static OrvelEngine::OvAvatarAppearance skin(int channel, const std::string& file);

    /// An avatar of the hero rig at `position`, its appearance applied through the loader.
    OrvelEngine::OvAvatar* placeHero(const std::string& name, const OrvelEngine::OvAvatarAppearance& appearance,
                                     const Ogre::Vector3& position, bool updateNow = true);

    /// Draws the view once into `frame` (RGBA bytes) and writes it to `picture` in the working folder when given.
    void renderFrame(const std::string& picture = "");
    /// Pixels of the last frame in the columns [from, to) that `pick` accepts (red, green, blue bytes).
    int count(unsigned from, unsigned to, const std::function<bool(int, int, int)>& pick) const;
    /// The brightest green byte of the last frame in the columns [from, to).
    int maxGreen(unsigned from, unsigned to) const;

    static constexpr unsigned kSide = 160;

    rktest::ScratchDir content;
    std::unique_ptr<OrvelEngine::OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    Ogre::TexturePtr target;
    std::vector<unsigned char> frame;
};

} // namespace avatartest
