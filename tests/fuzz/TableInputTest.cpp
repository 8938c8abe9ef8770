// Damaged tables: each XML table of the village, and a few that the village does not use, read through the
// engine's load call and then used for a few frames. Nothing may crash, hang or leak; a table that does not read
// leaves a log line, and the original table still loads afterwards.
#include "BadInputWorld.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterType.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/environment/OvCombinationMgr.h>
#include <OrvelEngine/scene/environment/OvLocalEnvironment.h>
#include <OrvelEngine/scene/environment/OvWeatherSys.h>
#include <OrvelEngine/shell/ViewManager.h>

#include <OgreCamera.h>
#include <OgreException.h>

#include <array>
#include <chrono>
#include <thread>

namespace badinput {

namespace {
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;

/// The village's kinds of people, and the one who dresses up in a coat (an appearance) and takes a staff.
constexpr std::array<unsigned int, 5> kKinds{1001, 1002, 1003, 1004, 1005};
constexpr int kCoatAppearance = 6;
constexpr unsigned int kStaff = 3101;
constexpr unsigned int kHandPart = 1;
/// Wings of the wing table below; the village has no look for them.
constexpr unsigned int kWings = 123;
constexpr unsigned int kWalkMotion = 2;
/// Skill effects of the village's effect table, and its shock.
constexpr unsigned int kFirstEffect = 1;
constexpr unsigned int kLastEffect = 7;
constexpr unsigned int kShock = 1;
constexpr unsigned int kCutScene = 1;
constexpr int kFramesACase = 3;
constexpr int kCutSceneFrames = 6;
/// Loader passes that a figure's files may take, a millisecond apart.
constexpr int kLoadPasses = 300;
const Ogre::Vector3 kCrowd(250.0f, 0.0f, 120.0f);

const char* const kCharacterTables[] = {"AvatarAppearances.xml", "AvatarMotions.xml", "AvatarMotionEvent.xml",
                                        "Characters.xml",        "Equipments.xml",    "WeaponMotions.xml",
                                        "Slashes.xml",           "Avatars.xml",       "WingMotions.xml"};
const char* const kEffectTemplates[] = {"arc.efx2",          "bolt.efx2",    "burst.efx2",
                                        "flash.efx2",        "rain.efx2",    "ripple_move.efx2",
                                        "ripple_stand.efx2", "sparkle.efx2", "staff_glow.efx2"};

// Tables that the village has no use for, written in the form that their readers take.
const char* const kWingMotions = R"(<?xml version="1.0" encoding="GB2312" ?>
<Equipments>
    <Avatar Name="human">
        <Equipment1 AppearanceId="123">
            <Motions DefaultMotionId="1">
                <Motion Id="1" DescName="flap" AniName="sword_idle" File="villager.skl" NoScalingBones="Bip01,Bip01 Spine"/>
            </Motions>
        </Equipment1>
    </Avatar>
</Equipments>
)";
const char* const kObjects = R"(<?xml version="1.0" encoding="GB2312" ?>
<DynamicObjects>
    <Object Id="1" Name="chest" Group="house_c.mdl" BiGroup="house_b.mdl" BiScale="0.25" NiScale="0.25"
            MinCorner="-4 0 -4" MaxCorner="4 6 4" BiAniFile="tree_sway.skl" BiAniLoop="1" BiEfxId="4" BiEfxPos="0 1 0">
        <StateChangeEvent StateFrom="0" StateTo="1" EfxId="4" EfxBind="Scene_Root" SoundFile="sounds/chest_open.wav"/>
    </Object>
</DynamicObjects>
)";
const char* const kCombinations = R"(<?xml version="1.0" encoding="GB2312" ?>
<CombinationList>
    <Combination Name="houses" ColorR="255" ColorG="51" ColorB="0" Frozen="1">
        <Member Uid="1"/><Member Uid="2"/>
    </Combination>
</CombinationList>
)";
const char* const kSettings = R"(<?xml version="1.0" encoding="GB2312" ?>
<Settings>
    <Fog r="0.5" g="0.25" b="0.5" start="10" end="900" density="0.5" mode="3"/>
    <Ambient r="0.5" g="0.5" b="0.5"/>
    <Camera posx="250" posy="30" posz="140" dirx="0" diry="-0.5" dirz="-1" fov="0.9"/>
</Settings>
)";
const char* const kViewOptions = R"(<?xml version="1.0" encoding="GB2312" ?>
<ViewOptions>
    <ViewOption Name="shadows" Value="1">
        <ViewOption Name="soft" Value="2"/>
    </ViewOption>
    <ViewOption Name="distance" Value="300"/>
</ViewOptions>
)";
const char* const kZones = R"(<Zone Id="1" Name="village" Music="sounds/village_theme.ogg" BanPK="1" MountLevel="3"/>
<Zone Id="2" Name="hills"/>
)";

class TableInput : public BadInputWorld {
protected:
    /// The village's people near the crowd's spot, walking, one of them dressed up, as far as the tables make
    /// them; waits until the loader has dressed those it can.
    std::vector<OvCharacter*> makePeople() {
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        std::vector<OvCharacter*> people;
        for (std::size_t i = 0; i < kKinds.size(); ++i) {
            OvCharacter* person = characters.createChar(static_cast<unsigned int>(i + 1), kKinds[i]);
            if (!person)
                continue;
            const float x = kCrowd.x + static_cast<float>(i) * 2.0f;
            person->setPosition(Ogre::Vector3(x, scene->getTerrainHeight(x, kCrowd.z, false), kCrowd.z), true);
            person->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
            person->moveTo(person->getPosition() + Ogre::Vector3(3.0f, 0.0f, 3.0f), false);
            people.push_back(person);
        }
        for (int pass = 0; pass < kLoadPasses && !allLoaded(people); ++pass) {
            OrvelEngine::OvAvatarLoader::getSingleton().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!people.empty()) {
            people.front()->addAppearanceId(kCoatAppearance, /*apply=*/false);
            people.front()->addEquip(kStaff, kHandPart, /*apply=*/true);
            people.back()->addEquip(kWings, OrvelEngine::kEquipPartWing, /*apply=*/true);
        }
        return people;
    }

    static bool allLoaded(const std::vector<OvCharacter*>& people) {
        for (OvCharacter* person : people)
            if (person->getAvatar() && !person->getAvatar()->isLoaded())
                return false;
        return true;
    }

    /// Every skill effect of the table from the first person to the last, and the shock.
    void castEffects(const std::vector<OvCharacter*>& people) {
        auto& effects = OrvelEngine::OvEffectExSystem::getSingleton();
        OvCharacter* source = people.empty() ? nullptr : people.front();
        OvCharacter* target = people.empty() ? nullptr : people.back();
        const Ogre::Vector3 from = source ? source->getPosition() : kCrowd;
        const Ogre::Vector3 to = target ? target->getPosition() : kCrowd;
        for (unsigned int id = kFirstEffect; id <= kLastEffect; ++id)
            effects.CreateCharacterEffect(id, from, to, /*attached=*/id % 2 == 0, source, target, false, 10.0f,
                                          scene.get(), false);
        OrvelEngine::OvCameraShockManager::getSingleton().createShockInstance(kShock, to);
    }

    void clearPeopleAndEffects() {
        OrvelEngine::OvEffectExSystem::getSingleton().RemoveAll();
        OvCharacterManager::getSingleton().destroyAllChars();
        frames(1);
    }
};

TEST_F(TableInput, CharacterTablesMakePeopleOrNone) {
    addFile("WingMotions.xml", kWingMotions);
    openVillage();
    for (const char* table : kCharacterTables)
        eachCase(table, Form::Text, [&](int) {
            loadCharacterTables();
            makePeople();
            frames(kFramesACase);
            clearPeopleAndEffects();
        });
    EXPECT_TRUE(loadCharacterTables());
    EXPECT_EQ(makePeople().size(), kKinds.size());
}

TEST_F(TableInput, EffectTablesAndTemplatesCastOrNot) {
    openVillage();
    ASSERT_TRUE(loadCharacterTables());
    auto& effects = OrvelEngine::OvEffectExSystem::getSingleton();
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
    controller.setCurrCamera(camera);
    const auto play = [&](int) {
        OrvelEngine::OvScenarioController::loadScenarioFileListXml("ScenarioList.xml");
        std::vector<OvCharacter*> people = makePeople();
        controller.setMyPlayer(people.empty() ? nullptr : people.front());
        const OrvelEngine::String& file = OrvelEngine::OvScenarioController::getScenarioFileById(kCutScene);
        if (!file.empty())
            controller.enterScenarioMode(file, camera);
        for (int frame = 0; frame < kCutSceneFrames; ++frame) {
            controller.update(0.5f);
            frames(1);
        }
        controller.leaveScenarioMode();
        controller.setMyPlayer(nullptr);
        clearPeopleAndEffects();
    };
    eachCase("ScenarioList.xml", Form::Text, play);
    eachCase("cutscene_gate.xml", Form::Text, play);
    ASSERT_TRUE(OrvelEngine::OvScenarioController::loadScenarioFileListXml("ScenarioList.xml"));
    EXPECT_NE(controller.enterScenarioMode(OrvelEngine::OvScenarioController::getScenarioFileById(kCutScene), camera),
              nullptr);
    controller.leaveScenarioMode();
}

TEST_F(TableInput, WeatherZonesAndSettingsShapeASceneOrNot) {
    addFile("village_settings.xml", kSettings);
    addFile("weather_zones.zon", kZones);
    const auto openScene = [&](int) {
        // A scene reads its weather table when it is made, and its zones by its name.
        auto weatherScene = std::make_unique<OrvelEngine::OvScene>("weather_zones", "", &audio);
        Ogre::Camera* view = weatherScene->createCamera("weather", /*makeDefault=*/true);
        weatherScene->loadEnvironmentXMLFile("village_settings.xml");
        try {
            weatherScene->getLocalEnvironment()->importZoneFile(weatherScene.get());
        } catch (const Ogre::Exception&) {
            // A missing zone file is the caller's to handle: a damaged name may miss it.
        }
        OrvelEngine::OvEffectExSystem::getSingleton().SetScene(weatherScene.get());
        for (const OrvelEngine::String& type : weatherScene->getWeatherSys()->getExistWeatherTypeList())
            weatherScene->getWeatherSys()->addWeather(type);
        weatherScene->getWeatherSys()->update(0.1f, Ogre::Vector3::ZERO, view->getDerivedPosition());
        weatherScene->getLocalEnvironment()->update(Ogre::Vector3::ZERO, 0.1f, nullptr);
        frames(kFramesACase);
        OrvelEngine::OvEffectExSystem::getSingleton().SetScene(nullptr);
    };
    eachCase("weather.xml", Form::Text, openScene);
    eachCase("village_settings.xml", Form::Text, openScene);
    eachCase("weather_zones.zon", Form::Text, openScene);
}

TEST_F(TableInput, CameraSettingsOutsideTheirRangeKeepTheCamerasOwn) {
    openVillage();
    camera->setFOVy(Ogre::Radian(0.8f));
    const Ogre::Vector3 place = camera->getPosition();
    addFile("odd_settings.xml", R"(<Settings><Camera posx="1e39" fov="-1"/></Settings>)");
    ASSERT_TRUE(scene->loadEnvironmentXMLFile("odd_settings.xml"));
    EXPECT_FLOAT_EQ(camera->getFOVy().valueRadians(), 0.8f);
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
    props.setScene(scene.get());
    const auto useTables = [&](int) {
        if (props.loadXMLFile("objects.xml") && props.createDynamicObject(1, 1, kCrowd, 0.4f))
            if (OrvelEngine::DynamicObject* chest = props.pickGameObject(kCrowd, 5.0f))
                chest->setCurrState(OrvelEngine::DynamicStateBi, false);
        scene->getCombinationMgr()->importCombinations(content.path().string(), "houses.cmb");
        if (views.loadXMLFile("views.xml"))
            views.getOptionValue("soft");
        frames(kFramesACase);
        props.destroyAllDynamicObjects();
    };
    eachCase("objects.xml", Form::Text, useTables);
    eachCase("houses.cmb", Form::Text, useTables);
    eachCase("views.xml", Form::Text, useTables);
    EXPECT_TRUE(props.loadXMLFile("objects.xml"));
    EXPECT_TRUE(props.createDynamicObject(1, 1, kCrowd, 0.4f));
    props.destroyAllDynamicObjects();
}

} // namespace
} // namespace badinput
