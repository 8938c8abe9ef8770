/*
 * Builds a small avatar world for tests and reads its picture back as bytes. Setup writes
 * textures, materials, rigs and models into a scratch folder, then creates the scene, camera,
 * renderer and an off-screen target. Tests place avatars, pump the loader until their condition
 * holds, render a frame and then measure pixels in column ranges of it. The measuring methods work
 * on the last frame read back, so a render must come first.
 */
#include "AvatarFixture.h"

#include "ModelFactory.h"

#include <OrvelEngine/avatar/OvAvatarLoader.h>

#include <rk/render/CMeshMgr.h>

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreImage.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <chrono>
#include <thread>

using namespace OrvelEngine;

namespace avatartest {

void AvatarFixture::SetUp() {
    EngineFixture::SetUp();
    // A failure here leaves only SetUp(); TearDown() still runs, with the later members unset.
    ASSERT_TRUE(startEngine());
    const auto& dir = content.path();
    rktest::writeTexture(dir / "white.png", Ogre::ColourValue::White);
    rktest::writeTexture(dir / "green.png", Ogre::ColourValue::Green);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // The location is added after the pictures are written, so that the group finds them when the
    // materials load them.
    groups.addResourceLocation(dir.string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
    // The materials load their textures at once; the models name the materials, which must exist when they are
    // written.
    rktest::makeMaterial("Av/White", Ogre::ColourValue::White, "white.png");
    // The material colour stays white, so the green comes from the texture alone.
    rktest::makeMaterial("Av/Green", Ogre::ColourValue::White, "green.png");
    rktest::writeRig(dir / "hero.skl", "wave", 1.0f);
    rktest::writeRig(dir / "rise.skl", "rise", 1.0f, 3.0f);
    rktest::writeRig(dir / "pose.skl", "pose", 0.0f);
    rktest::writeRig(dir / "dummy_mons.skl", "wave", 1.0f);
    rktest::writeModel(dir / kBody, {{{0, 1, 0}, {0.4f, 0.8f, 0.3f}, rktest::kSpineBone}}, "Av/White", "hero.skl");
    rktest::writeModel(dir / kFist, {{{1, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, rktest::kHandBone}}, "Av/White", "hero.skl");
    rktest::writeModel(dir / kHat, {{{0, 2.0f, 0}, {0.3f, 0.1f, 0.3f}, rktest::kSpineBone}}, "Av/White", "hero.skl");
    // The sword has no bone and no skeleton of its own; dressed() hangs it on the hand as a
    // decoration.
    rktest::writeModel(dir / kSword, {{{0, 0.5f, 0}, {0.05f, 0.5f, 0.05f}, -1}}, "Av/White", "");

    scene = std::make_unique<OvScene>("avatars", "", nullptr);
    // The materials are lit: a white ambient light shows them in their own colours.
    scene->getSceneMgr()->setAmbientLight(Ogre::ColourValue::White);
    camera = scene->createCamera("eye", /*makeDefault=*/true);
    // Looking straight along -z at x = 0 puts avatars with negative x in the left columns and
    // positive x in the right, which lets tests tell them apart by column range.
    camera->setPosition(0, 1.5f, 9);
    camera->lookAt(0, 1.5f, 0);
    camera->setFarClipDistance(100.0f);
    render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
    // Refreshed once the models and rigs above have been written, so the index can include them.
    CMeshMgr::Instance()->_refreshFileIndex();

    // Drawn into a texture of its own: other tests' windows on the display cannot cover it.
    target =
        Ogre::TextureManager::getSingleton().createManual("avatar-view", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, kSide,
                                                          kSide, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
    Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
    // Only renderFrame() draws this target, so a picture changes just when a test asks for it.
    view->setAutoUpdated(false);
    view->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
}

void AvatarFixture::TearDown() {
    // The target is null when SetUp() stopped early. It goes before the scene because its viewport
    // refers to the scene's camera.
    if (target)
        Ogre::TextureManager::getSingleton().remove(target);
    target.reset();
    scene.reset();
    render.reset();
    EngineFixture::TearDown();
}

OvAvatarAppearance AvatarFixture::skin(int channel, const std::string& file) {
    OvAvatarAppearance appearance;
    appearance.addSkin({channel, file});
    return appearance;
}

OvAvatarAppearance AvatarFixture::dressed() {
    OvAvatarAppearance appearance = skin(0, kBody);
    appearance.addSkin({1, kFist});
    OvAvatarDecoration sword;
    sword.Channel = 3;
    sword.Link = "Hand";
    sword.File = kSword;
    appearance.addDecoration(sword);
    return appearance;
}

OvAvatar* AvatarFixture::placeHero(const std::string& name, const OvAvatarAppearance& appearance,
                                   const Ogre::Vector3& position, bool updateNow) {
    // The rig is asked for by a name that differs in case and extension from the "hero.skl"
    // written in SetUp().
    OvAvatar* avatar = scene->createAvatar(name, "Hero.Skeleton", appearance, "", false, 0, updateNow);
    // The position is set after creation, so an immediate update runs with the node not yet moved
    // there.
    avatar->getSceneNode()->setPosition(position);
    return avatar;
}

// Runs the loader's update on the calling thread and tests the condition after it, so at least one
// update happens. It gives up after 1000 rounds with 5 ms pauses, at least 5 seconds.
bool finishLoads(const std::function<bool()>& done) {
    // The worker reads files at its own pace; this waits for it, it does not measure it.
    for (int i = 0; i < 1000; ++i) {
        OvAvatarLoader::getSingleton().update();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void AvatarFixture::renderFrame(const std::string& picture) {
    Ogre::RenderTarget* view = target->getBuffer()->getRenderTarget();
    view->update();
    frame.assign(static_cast<std::size_t>(kSide) * kSide * 4, 0);
    // The box wraps the frame's own memory, so the copy below fills it directly; the size set
    // above, 160 * 160 * 4 = 102400 bytes, has to match.
    Ogre::PixelBox box(kSide, kSide, 1, Ogre::PF_BYTE_RGBA, frame.data());
    view->copyContentsToMemory(box, box);
    if (!picture.empty()) {
        Ogre::Image image;
        // The image borrows the frame's bytes without owning them, so the frame must stay
        // unchanged until the save is done.
        image.loadDynamicImage(frame.data(), kSide, kSide, 1, Ogre::PF_BYTE_RGBA);
        image.save(picture);
    }
}

// The range is half open, so [0, 80) and [80, 160) share no column. The end must not exceed kSide,
// or the index runs into the next row and finally past the frame.
int AvatarFixture::count(unsigned from, unsigned to, const std::function<bool(int, int, int)>& pick) const {
    int pixels = 0;
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = from; x < to; ++x) {
            // Four bytes a pixel, row by row: x = 10, y = 2 starts at (2 * 160 + 10) * 4 = 1320,
            // with red, green and blue in that order.
            const std::size_t p = (static_cast<std::size_t>(y) * kSide + x) * 4;
            pixels += pick(frame[p], frame[p + 1], frame[p + 2]) ? 1 : 0;
        }
    return pixels;
}

// Takes the same column range as count(); an empty range gives 0.
int AvatarFixture::maxGreen(unsigned from, unsigned to) const {
    int brightest = 0;
    // The + 1 below picks the green byte of the pixel.
    for (unsigned y = 0; y < kSide; ++y)
        for (unsigned x = from; x < to; ++x)
            brightest = std::max<int>(brightest, frame[(static_cast<std::size_t>(y) * kSide + x) * 4 + 1]);
    return brightest;
}

} // namespace avatartest
