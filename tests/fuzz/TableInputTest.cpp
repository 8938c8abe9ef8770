// Damaged tables: each XML table of the village, and a few that the village does not use, read through the
// engine's load call and then used for a few frames. Nothing may crash, hang or leak; a table that does not read
// leaves a log line, and the original table still loads afterwards.
#include "BadInputWorld.h"
#include "HarnessTables.h"

#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/shell/ViewManager.h>

#include <OgreCamera.h>

namespace badinput {

namespace {
/// The village's kinds of people; each of them is made when the tables are whole.
constexpr std::size_t kPeople = 5;
// Looked up once the damaged cases are over, to show that the whole effect table is in place
// again.
constexpr unsigned int kFirstEffect = 1;
constexpr unsigned int kCutScene = 1;
// Enough frames for what a case has made to be updated as well as created.
constexpr int kFramesACase = 3;
constexpr int kCutSceneFrames = 6;
// Where the last check of the object tables puts its one object.
const Ogre::Vector3 kCrowd(250.0f, 0.0f, 120.0f);

const char* const kCharacterTables[] = {"AvatarAppearances.xml", "AvatarMotions.xml", "AvatarMotionEvent.xml",
                                        "Characters.xml",        "Equipments.xml",    "WeaponMotions.xml",
                                        "Slashes.xml",           "Avatars.xml",       "WingMotions.xml"};
const char* const kEffectTemplates[] = {"arc.efx2",          "bolt.efx2",    "burst.efx2",
                                        "flash.efx2",        "rain.efx2",    "ripple_move.efx2",
                                        "ripple_stand.efx2", "sparkle.efx2", "staff_glow.efx2"};

using TableInput = BadInputWorld;

TEST_F(TableInput, CharacterTablesMakePeopleOrNone) {
    // The table has to exist before the loop below reaches its name in kCharacterTables.
    addFile("WingMotions.xml", kWingMotions);
    openVillage();
    for (const char* table : kCharacterTables)
        eachCase(table, Form::Text, [&](int) {
            // The result is dropped on purpose: a refused table is a fair outcome, and people are
            // then made from whatever the load left behind.
            loadCharacterTables();
            makePeople();
            frames(kFramesACase);
            // Cleared within the case, so that the next damaged load does not run with people made
            // from this one's tables.
            clearPeopleAndEffects();
        });
    // The people are counted only here, with whole tables; under damage any number of them will
    // do.
    EXPECT_TRUE(loadCharacterTables());
    EXPECT_EQ(makePeople().size(), kPeople);
}

TEST_F(TableInput, EffectTablesAndTemplatesCastOrNot) {
    openVillage();
    ASSERT_TRUE(loadCharacterTables());
    auto& effects = OrvelEngine::OvEffectExSystem::getSingleton();
    // One body serves all three sweeps. Both tables are read anew in each case, so a case with a
    // damaged Shocks.xml still has effects to cast, and what an earlier damaged Efxs.xml left is
    // loaded over.
    const auto castWith = [&](int) {
        effects.LoadXMLFile("Efxs.xml");
        OrvelEngine::OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml");
        castEffects(makePeople());
        frames(kFramesACase);
        clearPeopleAndEffects();
        // Templates are read once and kept: the next case reads the file again.
        effects.GetEffectManager()->Clear();
    };
    eachCase("Efxs.xml", Form::Text, castWith);
    eachCase("Shocks.xml", Form::Text, castWith);
    for (const char* effect : kEffectTemplates)
        eachCase(effect, Form::Text, castWith);
    EXPECT_TRUE(effects.LoadXMLFile("Efxs.xml"));
    EXPECT_NE(effects.GetDesc(kFirstEffect), nullptr);
}

TEST_F(TableInput, CutSceneAndItsListPlayOrRefuse) {
    openVillage();
    ASSERT_TRUE(loadCharacterTables());
    OrvelEngine::OvScenarioController& controller = *scene->getScenarioController();
    const auto play = [&](int) { playCutScene(kCutSceneFrames); };
    eachCase("ScenarioList.xml", Form::Text, play);
    eachCase("cutscene_gate.xml", Form::Text, play);
    // An assertion, not an expectation: the lookup by id on the next line needs the list to have
    // loaded.
    ASSERT_TRUE(OrvelEngine::OvScenarioController::loadScenarioFileListXml("ScenarioList.xml"));
    EXPECT_NE(controller.enterScenarioMode(OrvelEngine::OvScenarioController::getScenarioFileById(kCutScene), camera),
              nullptr);
    // Leaves the mode that the check above entered, before the fixture takes the scene down.
    controller.leaveScenarioMode();
}

TEST_F(TableInput, WeatherZonesAndSettingsShapeASceneOrNot) {
    addFile("village_settings.xml", kSettings);
    addFile("weather_zones.zon", kZones);
    const auto openScene = [&](int) { shapeWeatherScene(); };
    eachCase("weather.xml", Form::Text, openScene);
    eachCase("village_settings.xml", Form::Text, openScene);
    eachCase("weather_zones.zon", Form::Text, openScene);
}

TEST_F(TableInput, CameraSettingsOutsideTheirRangeKeepTheCamerasOwn) {
    openVillage();
    // A known angle, so that the check below does not depend on the camera's default.
    camera->setFOVy(Ogre::Radian(0.8f));
    const Ogre::Vector3 place = camera->getPosition();
    // 1e39 is beyond the largest float, about 3.4e38, and -1 is no angle of view. The file itself
    // is well formed, so the load must succeed and only these two values be passed over.
    addFile("odd_settings.xml", R"(<Settings><Camera posx="1e39" fov="-1"/></Settings>)");
    ASSERT_TRUE(scene->loadEnvironmentXMLFile("odd_settings.xml"));
    EXPECT_FLOAT_EQ(camera->getFOVy().valueRadians(), 0.8f);
    // Compared exactly, since a position that nobody writes cannot drift even by rounding.
    EXPECT_EQ(camera->getPosition(), place);
    frames(1);
}

TEST_F(TableInput, ObjectCombinationAndViewTablesLoadOrRefuse) {
    openVillage();
    addFile("objects.xml", kObjects);
    addFile("houses.cmb", kCombinations);
    addFile("views.xml", kViewOptions);
    // The host makes these two tables' owners.
    OrvelEngine::DynamicObjectManager props;
    OrvelEngine::ViewManager views;
    // The two owners are captured by reference and serve every case, so a load also meets what
    // earlier damaged tables left in them.
    const auto useTables = [&](int) { useObjectTables(props, views); };
    eachCase("objects.xml", Form::Text, useTables);
    eachCase("houses.cmb", Form::Text, useTables);
    eachCase("views.xml", Form::Text, useTables);
    // The object below needs a scene to stand in. It is destroyed at the end of the test, while
    // the fixture still holds that scene.
    props.setScene(scene.get());
    EXPECT_TRUE(props.loadXMLFile("objects.xml"));
    EXPECT_TRUE(props.createDynamicObject(1, 1, kCrowd, 0.4f));
    props.destroyAllDynamicObjects();
}

} // namespace
} // namespace badinput
