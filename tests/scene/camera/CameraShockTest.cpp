/*
 * Loads camera shock templates from XML into OvCameraShockManager and starts shakes from them. The
 * movement itself is done by a CCameraShakeMgr that each shaking test keeps on its stack; it is
 * not handed over, the shock manager reaches it by itself, so it must exist before
 * createShockInstance is called. An Update on it then moves an Ogre camera, whose position or
 * offset is checked.
 */
#include "TestSupport.h"

#include <OrvelEngine/scene/camera/OvCameraShockManager.h>
#include <rk/render/CCameraShakeMgr.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

using OrvelEngine::OvCameraShockManager;

namespace {

class CameraShockTest : public ::testing::Test {
protected:
    void put(const std::string& name, const std::string& text) {
        files.write(name, text);
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre lists a location's files when the location is added, so it is removed and added
        // again to make the new file visible. On a test's first put there is nothing to remove
        // yet.
        groups.removeResourceLocation(files.path().string());
        groups.addResourceLocation(files.path().string(), "FileSystem");
    }

    // Declared first so that it is destroyed last: put and the shock manager need Ogre's resource
    // singletons.
    rktest::OgreRootOnly ogre;
    rktest::ScratchDir files;
    OvCameraShockManager shocks;
};

TEST_F(CameraShockTest, ReadsFromTheFirstShockOnAndKeepsTheFirstOfAnId) {
    put("shocks.xml", R"(<Shocks>
        <Note Id="9" Time="1"/>
        <Shock Id="3" Time="0.5" Amplitude="0.2" Attenuation="0.1" Name="hit"/>
        <Shock Id="3" Time="9"/>
        <Note Id="4" Frequency="12"/>
    </Shocks>)");
    ASSERT_TRUE(shocks.loadXMLFile("shocks.xml"));
    EXPECT_EQ(&OvCameraShockManager::getSingleton(), &shocks);
    // Ids 3 and 4 remain. Note 9 stands before the first Shock and is skipped, Note 4 comes after
    // it and counts, and the second 3 is ignored.
    EXPECT_EQ(shocks.getShockTemplateMap().size(), 2u);
    EXPECT_EQ(shocks.getTemplate(9), nullptr);
    const auto* first = shocks.getTemplate(3);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->time, 0.5f);
    EXPECT_FLOAT_EQ(first->amplitude, 0.2f);
    // The element gives no Frequency, so this is the default.
    EXPECT_FLOAT_EQ(first->frequency, 5.0f);
    EXPECT_EQ(first->name, "hit");
    ASSERT_NE(shocks.getTemplate(4), nullptr);
    EXPECT_FLOAT_EQ(shocks.getTemplate(4)->frequency, 12.0f);

    put("other.xml", R"(<Shocks><Shock Id="7"/></Shocks>)");
    ASSERT_TRUE(shocks.loadXMLFile("other.xml"));
    // A load replaces the table instead of adding to it: 3 and 4 are gone and 7 is left.
    EXPECT_EQ(shocks.getShockTemplateMap().size(), 1u);
    put("wrong.xml", R"(<Shakes><Shock Id="7"/></Shakes>)");
    EXPECT_FALSE(shocks.loadXMLFile("wrong.xml"));
    // A wrong root element fails the load and also empties the table, so the templates of the
    // previous file are lost.
    EXPECT_TRUE(shocks.getShockTemplateMap().empty());
}

TEST_F(CameraShockTest, StartsTheShakeOfAKnownTemplateOnly) {
    put("shocks.xml", R"(<Shocks><Shock Id="1" Time="2" Amplitude="0.5" Attenuation="0" Frequency="1"/></Shocks>)");
    ASSERT_TRUE(shocks.loadXMLFile("shocks.xml"));
    CCameraShakeMgr shake;
    EXPECT_EQ(shocks.createShockInstance(8, Ogre::Vector3::ZERO), 0u);
    EXPECT_FALSE(shake.IsShaking());

    // The return value is 0 for a known template as well as for an unknown one; only IsShaking
    // tells whether a shake began.
    EXPECT_EQ(shocks.createShockInstance(1, Ogre::Vector3(1, 2, 3)), 0u);
    ASSERT_TRUE(shake.IsShaking());
    // A quarter period in: the full vertical amplitude, nothing sideways.
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::SceneManager* manager = ogre.root().createSceneManager();
    shake.Update(0.25f, manager->createCamera("eye"));
    // At frequency 1 the sine is 1 after 0.25 s. The amplitude fades linearly over the life of 2
    // s, so the offset is 0.5 * 0.875 = 0.4375.
    EXPECT_NEAR(shake.GetOffset().y, 0.5f * (1 - 0.25f / 2), 1e-4);
    EXPECT_FLOAT_EQ(shake.GetOffset().x, 0);
    // The scene manager goes while the buffer manager on the stack is still there.
    ogre.root().destroySceneManager(manager);
}

TEST_F(CameraShockTest, ValuesOutsideTheirMeaningKeepTheDefaultsAndEveryShakeStaysFinite) {
    put("shocks.xml", R"(<Shocks>
        <Shock Id="1" Time="2" Amplitude="0.5" Frequency="3e38"/>
        <Shock Id="2" Time="2" Amplitude="0.5" Frequency="-3e38"/>
        <Shock Id="3" Time="-1" Amplitude="3e38" Attenuation="-1"/>
        <Shock Id="4" Time="1e30" Amplitude="-0.5" Attenuation="3e38" Frequency="1e-30"/>
    </Shocks>)");
    ASSERT_TRUE(shocks.loadXMLFile("shocks.xml"));
    // Expected values after loading: a refused frequency falls back to 5, and a refused time,
    // amplitude or attenuation to 0.
    const struct {
        unsigned int id;
        float time, amplitude, attenuation, frequency;
    } expected[] = {
        {1, 2, 0.5f, 0, 5},
        {2, 2, 0.5f, 0, 5},
        {3, 0, 0, 0, 5},
        // A shake in the other phase and one of almost no frequency are shakes.
        {4, 0, -0.5f, 0, 1e-30f},
    };
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::MaterialManager::getSingleton().initialise();
    Ogre::SceneManager* manager = ogre.root().createSceneManager();
    Ogre::Camera* eye = manager->createCamera("eye");
    CCameraShakeMgr shake;
    for (const auto& e : expected) {
        const auto* shock = shocks.getTemplate(e.id);
        ASSERT_NE(shock, nullptr) << e.id;
        EXPECT_EQ(shock->time, e.time) << e.id;
        EXPECT_EQ(shock->amplitude, e.amplitude) << e.id;
        EXPECT_EQ(shock->attenuation, e.attenuation) << e.id;
        EXPECT_EQ(shock->frequency, e.frequency) << e.id;
        // Templates 3 and 4 have a time of 0, where a fade divided by the life time would turn the
        // camera's position into NaN.
        shocks.createShockInstance(e.id, Ogre::Vector3::ZERO);
        shake.Update(0.25f, eye);
        EXPECT_FALSE(eye->getPosition().isNaN()) << e.id;
    }
    // A place outside the world starts no shake.
    shake.SetLifeTime(0);
    // Template 1 is valid and lasts 2 s, which leaves the position as the only ground for refusal.
    shocks.createShockInstance(1, Ogre::Vector3(3e38f, 0, 0));
    EXPECT_FALSE(shake.IsShaking());
    ogre.root().destroySceneManager(manager);
}

} // namespace
