/*
 * Plays short cut-scenes written as XML and checks what their cast does in the scene: actors,
 * effects and stage props are created on entering, follow their key frames, and are gone after
 * leaving. A test calls enter(), which writes the text to a new file and starts it, then play(),
 * which advances the controller frame by frame, and reads the state from the scenario or the
 * scene. Counts of avatars, nodes and effects taken beforehand reveal leftovers. The last,
 * parameterised test feeds in out-of-range numbers and watches that none of them arrives in the
 * scene.
 */
#include "CharacterWorld.h"
#include "ModelFactory.h"
#include "TerrainFixture.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/character/OvCharacterDesc.h>
#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scenario/ActorController.h>
#include <OrvelEngine/scenario/EfxGenerator.h>
#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>

#include <rk/effects/OrvelEffect.h>
#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace OrvelEngine;

// One step is one scenario frame, so play(15) moves a cut-scene on by 15 key-frame units.
constexpr float kFrame = 1.0f / 30.0f;
/// The guard's motions: 1 walks (the actors' stand motion here), 2 appears (their move motion or a scripted one).
constexpr unsigned int kStand = 1;
constexpr unsigned int kAct = 2;
constexpr unsigned int kSparkEffect = 5;

struct Text {
    float x;
    float y;
    std::string text;
    float seconds;
};

/// Keeps the texts it is shown.
class Screen : public OvGUIActionCallback {
public:
    void showScreenText(float x, float y, int, const char* text, float seconds) override {
        texts.push_back({x, y, text, seconds});
    }
    void setScreenFade(int, float) override {}
    void onScenarioLeave() override {}
    void setScreenBackground(const char*) override {}
    std::vector<Text> texts;
};

/// The character world with its scene's cut-scene player, a screen, and an effect description of a red spark.
class ScenarioCastTest : public chartest::CharacterWorld {
protected:
    // The files lead from one to the next: efx.xml gives id 5 to spark.efx2, which names the
    // particle system defined in spark.particle. Initialising the group parses the particle
    // script, so it comes after the files are written. The base class goes first because it
    // provides the scene and camera used here.
    void SetUp() override {
        CharacterWorld::SetUp();
        Ogre::MaterialPtr material =
            Ogre::MaterialManager::getSingleton().create("Test/SparkMaterial", Ogre::RGN_DEFAULT);
        material->getTechnique(0)->getPass(0)->setLightingEnabled(false);
        effectContent.write("spark.particle",
                            "particle_system Test/Spark\n{\n material Test/SparkMaterial\n quota 50\n"
                            " emitter Point\n {\n emission_rate 30\n time_to_live 0.5\n velocity 0\n }\n}\n");
        effectContent.write("spark.efx2", "system Test/Spark\n");
        effectContent.write("efx.xml", R"(<Efxs><Efx Id="5" File="spark.efx2"/></Efxs>)");
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(effectContent.path().string(), "FileSystem", kEffectGroup);
        groups.initialiseResourceGroup(kEffectGroup);
        effects().SetScene(scene.get());
        ASSERT_TRUE(effects().LoadXMLFile("efx.xml"));
        controller = scene->getScenarioController();
        controller->setGUIActionCallback(&screen);
        controller->setCurrCamera(camera);
        // Message boxes are collected as text instead of being shown; the presenter returned is
        // kept so that TearDown can put it back.
        previous = rk::os::setMessagePresenter([this](const rk::os::Message& m) { messages.push_back(m.text); });
    }
    // The cut-scene is left while the scene still exists, and the effect system lets go of the
    // scene before the base class tears it down. After that Ogre's group manager may be gone, so
    // it is asked for by pointer before the group is destroyed.
    void TearDown() override {
        rk::os::setMessagePresenter(previous);
        if (scene)
            controller->leaveScenarioMode();
        effects().SetScene(nullptr);
        CharacterWorld::TearDown();
        if (Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr())
            if (groups->resourceGroupExists(kEffectGroup))
                groups->destroyResourceGroup(kEffectGroup);
    }

    static OvEffectExSystem& effects() { return OvEffectExSystem::getSingleton(); }
    void write(const std::string& name, const std::string& text) {
        scripts.write(name, text);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre lists a folder's files when the location is added. Taking it out and adding it
        // again makes a file written since then findable by name.
        groups.removeResourceLocation(scripts.path().string(), Ogre::RGN_DEFAULT);
        groups.addResourceLocation(scripts.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
    }
    OvScenario* enter(const std::string& xml) {
        // Each cut-scene gets a file name of its own, cast1.xml, cast2.xml and so on, so an
        // earlier file is not overwritten. The counter keeps the number of the latest one, which
        // the damage test uses to find its log line.
        const std::string name = "cast" + std::to_string(++files) + ".xml";
        write(name, xml);
        return controller->enterScenarioMode(name, camera);
    }
    void play(int frames) {
        // Stops early when the cut-scene ends by itself, so asking for more frames than it has is
        // fine and ends in normal play.
        for (int i = 0; i < frames && controller->isScenarioMode(); ++i)
            controller->update(kFrame);
    }
    int avatars() const { return scene->getNumObjs(SceneObjType::Avatar); }
    std::size_t rootChildren() const { return scene->getSceneMgr()->getRootSceneNode()->numChildren(); }
    static float yawOf(OvCharacter* character) {
        return character->getMoveControlNode()->getOrientation().getYaw().valueDegrees();
    }

    static constexpr const char* kEffectGroup = "ScenarioCastTest";
    rktest::ScratchDir scripts;
    rktest::ScratchDir effectContent;
    OvScenarioController* controller = nullptr;
    Screen screen;
    std::vector<std::string> messages;
    rk::os::MessagePresenter previous;
    int files = 0;
};

TEST_F(ScenarioCastTest, AnActorWalksOnTheGroundFacingItsWayAndStandsAtTheEnd) {
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0">
        <Actors><Actor Id="1" AvatarId="1001" StandActId="1" Scale="2"/></Actors>
        <Arranges><ActorArrange Id="1" Pos="2 0 2" Yaw="400"/></Arranges>
        <TimeLine>
            <KeyFrame Val="0"><ActorVisible ActorId="1" Visible="1"/></KeyFrame>
            <KeyFrame Val="30"><ActorMove ActorId="1" MoveTo="8 0 2" MoveActId="2"/></KeyFrame>
            <KeyFrame Val="60"><ActorMove ActorId="1" MoveTo="8 0 8" MoveActId="2"/></KeyFrame>
            <KeyFrame Val="120"/>
        </TimeLine></Scenario>)");
    ActorDescInst* actor = scenario->getActor(1);
    ASSERT_NE(actor, nullptr);
    OvCharacter* character = actor->character.get();
    EXPECT_EQ(character->getAvatar()->getName(), "Actor_guard1");
    EXPECT_FLOAT_EQ(character->getScale(), 2.0f);
    Ogre::Vector3 start;
    float yaw = 0.0f;
    actor->controller->getInitializeActorData(start, yaw);
    // Yaw 400 in the file comes back as 400 - 360 = 40 degrees.
    EXPECT_FLOAT_EQ(yaw, 40.0f);
    EXPECT_NEAR(character->getPosition().y, chartest::ground(2, 2), 1e-3f);

    // The first move runs from the placement at frame 0 to its key at frame 30, so at frame 15 x
    // is halfway from 2 to 8. The height does not come from the file's 0 but from the ground under
    // the actor. Walking along +x means a yaw of 90 degrees.
    play(15);
    EXPECT_TRUE(character->getVisible());
    EXPECT_NEAR(character->getPosition().x, 5.0f, 0.05f);
    EXPECT_NEAR(character->getPosition().y, chartest::ground(character->getPosition().x, 2), 1e-3f);
    EXPECT_NEAR(yawOf(character), 90.0f, 0.5f);
    EXPECT_EQ(character->getMotionId(), static_cast<int>(kAct));
    // Frame 45 lies within the second move, along +z, which is yaw 0.
    play(30);
    EXPECT_NEAR(yawOf(character), 0.0f, 0.5f);
    // Frame 75 is past the last move key at 60, so the actor stays on its target and returns to
    // the stand motion although the cut-scene goes on.
    play(30);
    EXPECT_TRUE(character->getPosition().positionEquals(Ogre::Vector3(8, chartest::ground(8, 8), 8), 1e-3f));
    EXPECT_EQ(character->getMotionId(), static_cast<int>(kStand));

    const int during = avatars();
    controller->leaveScenarioMode();
    // The scenario object outlives the cut-scene; only its cast is gone, so asking it for an actor
    // is still valid and gives null.
    EXPECT_EQ(scenario->getActor(1), nullptr);
    EXPECT_EQ(avatars(), during - 1);
}

TEST_F(ScenarioCastTest, StandingActorsTurnTowardTheirYawsAndTalk) {
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0">
        <Actors><Actor Id="4" AvatarId="1001"/></Actors>
        <Arranges><ActorArrange Id="4" Pos="8 0 8"/><CameraArrange Pos="8 12 24" Dir="0 -0.5 -1" Fovy="45"/></Arranges>
        <TimeLine>
            <KeyFrame Val="0"><ActorVisible ActorId="4" Visible="1"/></KeyFrame>
            <KeyFrame Val="30"><ActorRot ActorId="4" RotTo="0"/></KeyFrame>
            <KeyFrame Val="45"><ActorTalk ActorId="4" Text="hello" StayFrame="30"/></KeyFrame>
            <KeyFrame Val="60"><ActorRot ActorId="4" RotTo="120"/></KeyFrame>
            <KeyFrame Val="100"/>
        </TimeLine></Scenario>)");
    OvCharacter* character = scenario->getActor(4)->character.get();
    // Frame 47 is between the two rotation keys and just after the talk key at 45. The yaw is held
    // to a wide band, well clear of both ends, so the test does not fix the exact course of the
    // turn.
    play(47);
    const float midway = yawOf(character);
    EXPECT_GT(midway, 5.0f);
    EXPECT_LT(midway, 115.0f);
    ASSERT_EQ(screen.texts.size(), 1u);
    EXPECT_EQ(screen.texts[0].text, "hello");
    // StayFrame is given in frames and arrives in seconds: 30 / 30 = 1.
    EXPECT_NEAR(screen.texts[0].seconds, 1.0f, 1e-4f);
    // The text position is a fraction of the screen. The camera placement in the file has the
    // actor in view, so both coordinates fall between 0 and 1.
    EXPECT_GT(screen.texts[0].x, 0.0f);
    EXPECT_LT(screen.texts[0].x, 1.0f);
    EXPECT_GT(screen.texts[0].y, 0.0f);
    EXPECT_LT(screen.texts[0].y, 1.0f);
    play(20);
    EXPECT_NEAR(yawOf(character), 120.0f, 1.0f);
    // Playing on past the talk key must not show the text a second time.
    EXPECT_EQ(screen.texts.size(), 1u);
}

TEST_F(ScenarioCastTest, ScriptedMotionsHoldUnlessTheyGoBack) {
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0">
        <Actors><Actor Id="1" AvatarId="1001"/><Actor Id="2" AvatarId="1001"/></Actors>
        <TimeLine>
            <KeyFrame Val="3"><ActorAction ActorId="1" MotionId="2" AutoBack="1"/>
                <ActorAction ActorId="2" MotionId="2" AutoBack="0"/></KeyFrame>
            <KeyFrame Val="150"/>
        </TimeLine></Scenario>)");
    OvCharacter* goesBack = scenario->getActor(1)->character.get();
    OvCharacter* holds = scenario->getActor(2)->character.get();
    // The end of an animation is known once the avatar is dressed.
    ASSERT_TRUE(waitLoaded(goesBack->getAvatar()));
    ASSERT_TRUE(waitLoaded(holds->getAvatar()));
    play(5);
    EXPECT_EQ(goesBack->getMotionId(), static_cast<int>(kAct));
    EXPECT_EQ(holds->getMotionId(), static_cast<int>(kAct));
    // The scene's animation clock and the cut-scene are advanced separately, so each round moves
    // both by one frame. The 90 rounds give the motion 3 seconds to end, and with the 5 frames
    // before them stay short of the cut-scene's end at 150.
    for (int i = 0; i < 90; ++i) {
        scene->advanceAnimationTime(kFrame);
        play(1);
    }
    EXPECT_EQ(goesBack->getMotionId(), static_cast<int>(kStand));
    EXPECT_EQ(holds->getMotionId(), static_cast<int>(kAct));
}

TEST_F(ScenarioCastTest, ActorsCopyThePlayerOrASpecialActorAndFailedOnesLeaveNothing) {
    OvCharacter* player = make(70);
    player->setScale(1.25f);
    // The player and the special actor must be known before enter(), since the cast is built from
    // them while the file is loaded.
    controller->setMyPlayer(player);
    OvScenario* scenario = controller->getCurrScenario();
    SpecialActorDesc boss;
    ASSERT_TRUE(OvAvatarAppearanceManager::getSingleton().queryAppearance("guard", 1, boss.appearance));
    boss.charDescId = chartest::kGuard;
    boss.avatarName = "guard";
    boss.weaponEquipId = chartest::kBlade;
    scenario->_registerSpecialActorDesc("boss", boss);
    SpecialActorDesc other = boss;
    other.avatarName = "other";
    // A second description under a taken name does not replace the first: actor 2 is later named
    // after "guard", not "other".
    scenario->_registerSpecialActorDesc("boss", other);

    // Counted after the player was made, so the difference is the cast alone. Of the seven entries
    // three become actors: 1 copies the player in spite of its AvatarId, 2 copies the boss, and 3
    // is built from its AvatarId because "0" means no special actor. Entries 4, 5 and 6 each name
    // something unknown, and the second entry with id 3 finds the id taken.
    const int before = avatars();
    enter(R"(<Scenario CanEsc="0"><Actors>
        <Actor Id="1" CopyFromPlayer="1" AvatarId="1005"/>
        <Actor Id="2" CopyFromSpecialActor="boss"/>
        <Actor Id="3" CopyFromSpecialActor="0" AvatarId="1005"/>
        <Actor Id="4" AvatarId="999"/>
        <Actor Id="5" CopyFromSpecialActor="nobody" AvatarId="1001"/>
        <Actor Id="6" AvatarId="1001" AppId="777"/>
        <Actor Id="3" AvatarId="1001"/>
    </Actors><TimeLine><KeyFrame Val="30"/></TimeLine></Scenario>)");
    EXPECT_EQ(avatars(), before + 3);
    ActorDescInst* copy = scenario->getActor(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->character->getDescId(), chartest::kGuard);
    EXPECT_FLOAT_EQ(copy->character->getScale(), 1.25f);
    ActorDescInst* special = scenario->getActor(2);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->character->getAvatar()->getName(), "SpecialActor_guard2");
    EXPECT_EQ(special->character->_getMapEquip().at(0), chartest::kBlade);
    ActorDescInst* described = scenario->getActor(3);
    ASSERT_NE(described, nullptr);
    // Being the knight shows that the first entry with id 3 was kept; the later one asks for the
    // avatar used for guards.
    EXPECT_EQ(described->character->getDescId(), chartest::kKnight);
    EXPECT_EQ(described->character->_getMapEquip().size(), 1u); // the knight's first default equipment
    // Actor 5 has a valid AvatarId, yet it is not used as a fallback when the named special actor
    // is unknown.
    for (unsigned int missing : {4u, 5u, 6u})
        EXPECT_EQ(scenario->getActor(missing), nullptr) << missing;
    EXPECT_TRUE(scenario->delActor(1));
    EXPECT_FALSE(scenario->delActor(1));
    EXPECT_EQ(avatars(), before + 2);
    controller->leaveScenarioMode();
    EXPECT_EQ(avatars(), before);
}

TEST_F(ScenarioCastTest, EffectsShowMoveAndGoWithTheirNode) {
    const std::size_t nodesBefore = scene->getSceneMgr()->getRootSceneNode()->numChildren();
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0">
        <Effects><Effect Id="1" EfxId="5"/><Effect Id="2" EfxId="404"/><Effect Id="3"/>
            <Effect Id="4" EfxId="4294967295"/></Effects>
        <Arranges><EfxArrange Id="1" Pos="1 1 1" Scale="2"/></Arranges>
        <TimeLine>
            <KeyFrame Val="30"><EfxVisible EfxId="1" Visible="1"/><EfxMove EfxId="1" MoveTo="5 1 1"/>
                <EfxScale EfxId="1" Scale="4"/></KeyFrame>
            <KeyFrame Val="60"/>
        </TimeLine></Scenario>)");
    // Effects 2 and 4 have ids that no description carries, and each brings up a message; effect 3
    // names no id and is left out silently. The largest unsigned id is printed as a signed number,
    // hence -1. The text is expected in GBK, so the literal is converted before comparing.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], rk::os::toGbk("efxId=404 不存在!"));
    EXPECT_EQ(messages[1], rk::os::toGbk("efxId=-1 不存在!"));
    EXPECT_EQ(scenario->getEffect(2), nullptr);
    EXPECT_EQ(scenario->getEffect(3), nullptr);
    EfxDescInst* effect = scenario->getEffect(1);
    ASSERT_NE(effect, nullptr);
    OrvelEffect::IEffect* live = effect->effect->GetEffectObj();
    ASSERT_NE(live, nullptr);
    OrvelEffect::IEffectNode* node = live->GetEffectNode();
    EXPECT_TRUE(node->GetPosition().positionEquals(Ogre::Vector3(1, 1, 1)));
    // 15 of 30 frames is halfway: x goes from 1 to 5 and reads 3, and the scale goes from the
    // placement's 2 to 4 and reads 3.
    play(15);
    EXPECT_TRUE(node->GetPosition().positionEquals(Ogre::Vector3(3, 1, 1), 1e-3f));
    EXPECT_TRUE(node->GetScale().positionEquals(Ogre::Vector3(3, 3, 3), 1e-3f));
    controller->leaveScenarioMode();
    EXPECT_EQ(scenario->getEffect(1), nullptr);
    // The node count is back to its value before the cut-scene, so the effects took their scene
    // nodes with them.
    EXPECT_EQ(scene->getSceneMgr()->getRootSceneNode()->numChildren(), nodesBefore);
}

TEST_F(ScenarioCastTest, TheRendererHearsOfEveryActorEachStep) {
    struct Notifier : OvRenderEngineNotifier {
        void notifyCharacter(OvCharacter* character) override { seen.push_back(character->getObjID()); }
        void getLinkPointWorldPos(const String&, OvCharacter*, Ogre::Vector3&) override {}
        void setCharacterLightPos(const Ogre::Vector3&) override {}
        std::vector<unsigned int> seen;
    } notifier;
    manager().renderEngineNotifier = &notifier;
    enter(R"(<Scenario CanEsc="0"><Actors><Actor Id="9" AvatarId="1001"/><Actor Id="7" AvatarId="1001"/></Actors>
        <TimeLine><KeyFrame Val="30"/></TimeLine></Scenario>)");
    // Whatever was reported while entering is dropped, so the list holds the reports of a single
    // step.
    notifier.seen.clear();
    play(1);
    // The notifier is a local object, so the manager must stop pointing at it before the test
    // returns.
    manager().renderEngineNotifier = nullptr;
    // The actors are reported in order of id, not in the order of the file, and their object ids
    // are the actor ids.
    EXPECT_EQ(notifier.seen, (std::vector<unsigned int>{7, 9}));
    EXPECT_EQ(controller->getCharacterManager(), &manager());
}

} // namespace

namespace {

TEST_F(ScenarioCastTest, ACutSceneTakesTheFacingOfCharactersThatFollowTheGround) {
    OvCharacter* climber = make(80, chartest::kClimber);
    climber->setPosition(Ogre::Vector3(6, chartest::ground(6, 6), 6), /*stop=*/true);
    Ogre::SceneNode* node = climber->getMoveControlNode();
    step(kFrame);
    // On the slope the character is tilted to the ground in normal play. This makes sure the later
    // check has something to tell apart.
    EXPECT_FALSE(node->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.5f)));

    enter(R"(<Scenario CanEsc="0"><TimeLine><KeyFrame Val="30"/></TimeLine></Scenario>)");
    // The tilt from before is removed by hand; if the character still followed the ground during
    // the cut-scene, the next step would bring it back.
    node->resetOrientation();
    step(kFrame);
    EXPECT_TRUE(node->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)));
}

} // namespace

namespace {

TEST_F(ScenarioCastTest, OneShotEffectsStartOnTheirFramesAndGoWithTheCutScene) {
    const int before = effects().GetCharacterEffectCount();
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0"><TimeLine>
        <KeyFrame Val="6"><EfxAction EfxId="5" Pos="1 2 3" Scale="2"/><EfxAction EfxId="404"/></KeyFrame>
        <KeyFrame Val="9"><EfxAction EfxId="5" Pos="4 2 3"/></KeyFrame>
        <KeyFrame Val="9"><EfxAction EfxId="5" Pos="5 2 3"/></KeyFrame>
        <KeyFrame Val="60"/>
    </TimeLine></Scenario>)");
    EfxGenerator& generator = *scenario->getEfxGenerator();
    // Five frames stop just short of the key at 6. Two more pass it and create one effect, as the
    // action with the unknown id 404 adds none.
    play(5);
    EXPECT_EQ(effects().GetCharacterEffectCount(), before);
    play(2);
    ASSERT_EQ(generator.getCreatedEffectIds().size(), 1u);
    OvCharacterEffect* first = effects().GetCharacterEffect(generator.getCreatedEffectIds()[0]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetEffectObject(), nullptr);
    EXPECT_TRUE(first->GetEffectObject()->GetEffectNode()->GetScale().positionEquals(Ogre::Vector3(2, 2, 2)));
    play(4);
    // Two key frames of one frame are one key frame, and the generator plays both of its actions.
    EXPECT_EQ(generator.getCreatedEffectIds().size(), 3u);
    // The frames after the last action add nothing, so an action is not repeated once its key is
    // passed. The effects created so far are still counted and go when the cut-scene is left.
    play(5);
    EXPECT_EQ(generator.getCreatedEffectIds().size(), 3u);
    EXPECT_EQ(effects().GetCharacterEffectCount(), before + 3);
    controller->leaveScenarioMode();
    EXPECT_TRUE(generator.getCreatedEffectIds().empty());
    EXPECT_EQ(effects().GetCharacterEffectCount(), before);
}

TEST_F(ScenarioCastTest, SkillEffectsFollowTheActorsThatStandInForTheirCharacters) {
    // The description file is replaced and read again to add effect 6, which follows its target,
    // next to the spark used elsewhere.
    effectContent.write("efx.xml", R"(<Efxs><Efx Id="5" File="spark.efx2"/>
        <Efx Id="6" File="spark.efx2" Follow="1" TargetBind="1"/></Efxs>)");
    ASSERT_TRUE(effects().LoadXMLFile("efx.xml"));
    // The characters get the ids 1 and 2, the same as the actors below; that shared id is what
    // links an actor to the character it stands in for.
    OvCharacter* caster = make(1);
    OvCharacter* struck = make(2);
    caster->setPosition(Ogre::Vector3(30, 0, 30), /*stop=*/true);
    struck->setPosition(Ogre::Vector3(40, 0, 40), /*stop=*/true);
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0"><Actors>
        <Actor Id="1" AvatarId="1001"/><Actor Id="2" AvatarId="1001"/>
    </Actors><TimeLine><KeyFrame Val="60"/></TimeLine></Scenario>)");
    ASSERT_NE(scenario->getActor(2), nullptr);
    OvCharacter* standIn = scenario->getActor(2)->character.get();
    // Actor 2 is moved far from the struck character, about 55 units, so following the wrong one
    // of the two could not pass the checks below.
    standIn->setPosition(Ogre::Vector3(-5, 0, 8), /*stop=*/true);

    // While the cut-scene plays, the effect on the struck character follows the actor that carries its id.
    OvCharacterEffect* effect =
        effects().CreateCharacterEffect(6u, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO,
                                        /*attached=*/false, caster, struck, false, 0.0f, scene.get(), false);
    ASSERT_NE(effect, nullptr);
    effects().Update(kFrame);
    const Ogre::Vector3 followed = effect->GetEffectObject()->GetEffectNode()->GetWorldPosition();
    EXPECT_TRUE(followed.positionEquals(standIn->getMoveControlNode()->_getDerivedPosition(), 0.01f));
    EXPECT_GT(followed.distance(struck->getMoveControlNode()->_getDerivedPosition()), 10.0f);
}

} // namespace

namespace {

TEST_F(ScenarioCastTest, ActorsStandOnTheGroundAsEveryCharacterDoes) {
    // A saddle, where the ground of the height cells and the triangles drawn differ inside a cell.
    rktest::ScratchDir saddle;
    terraintest::writeSmallTerrain(saddle);
    terraintest::addResourceFolder(saddle.path());
    scene->getSceneMgr()->setWorldGeometry("small.cfg");
    // By the heights checked in TerrainQueryTest, the corners 1, 2, 2 and 4 around (3, 3) give
    // 2.25 when blended and 2.5 on the triangles. The readings must differ here, or the checks on
    // the actor would hold for either of them.
    ASSERT_GT(std::abs(scene->getTerrainHeight(3, 3, /*exact=*/true) - scene->getTerrainHeight(3, 3, false)), 0.1f);
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0"><Actors><Actor Id="1" AvatarId="1001"/></Actors>
        <Arranges><ActorArrange Id="1" Pos="3 0 3"/></Arranges>
        <TimeLine><KeyFrame Val="30"><ActorMove ActorId="1" MoveTo="3 0 5"/></KeyFrame></TimeLine></Scenario>)");
    OvCharacter* actor = scenario->getActor(1)->character.get();
    EXPECT_NEAR(actor->getPosition().y, scene->getTerrainHeight(3, 3, false), 1e-4f);
    // Halfway through the move the height is compared at the position the actor really has, so the
    // check does not depend on how far it got.
    play(15);
    const Ogre::Vector3 at = actor->getPosition();
    EXPECT_NEAR(at.y, scene->getTerrainHeight(at.x, at.z, false), 1e-4f) << at;
}

TEST_F(ScenarioCastTest, EachKindOfCastMemberIsDestroyedOnItsOwn) {
    // The model and its material are made before enter(), which registers the script folder anew
    // and so lets Ogre find hut.mdl.
    rktest::makeMaterial("Test/Hut", Ogre::ColourValue(0.5f, 0.4f, 0.3f));
    rktest::writeModel(scripts.path() / "hut.mdl", {{Ogre::Vector3(0, 1, 0), Ogre::Vector3(1, 1, 1), -1}}, "Test/Hut",
                       "");
    const int avatarsBefore = avatars();
    const std::size_t nodesBefore = rootChildren();
    const int groupsBefore = scene->getNumObjs(SceneObjType::Group);
    OvScenario* scenario = enter(R"(<Scenario CanEsc="0"><Actors><Actor Id="1" AvatarId="1001"/></Actors>
        <Effects><Effect Id="1" EfxId="5"/></Effects><StageProps><StageProp Id="1" ResName="hut.mdl"/></StageProps>
        <TimeLine><KeyFrame Val="30"/></TimeLine></Scenario>)");
    ASSERT_NE(scenario->getActor(1), nullptr);
    ASSERT_NE(scenario->getEffect(1), nullptr);
    ASSERT_NE(scenario->getStageProp(1), nullptr);

    const std::size_t nodesWithCast = rootChildren();
    // The kinds are destroyed one after the other, and after each step the next kind is checked to
    // be still there: the effect survives the actors, and the prop's group survives the effects.
    scenario->_destoryAllActors();
    EXPECT_TRUE(scenario->getActorMap().empty());
    EXPECT_EQ(avatars(), avatarsBefore);
    EXPECT_NE(scenario->getEffect(1), nullptr);
    scenario->_destroyAllEfx();
    EXPECT_TRUE(scenario->getEfxMap().empty());
    // The effect's own node went with it.
    EXPECT_LT(rootChildren(), nodesWithCast);
    EXPECT_EQ(scene->getNumObjs(SceneObjType::Group), groupsBefore + 1);
    scenario->_destroyAllStageProp();
    EXPECT_TRUE(scenario->getStagePropMap().empty());
    EXPECT_EQ(scene->getNumObjs(SceneObjType::Group), groupsBefore);
    EXPECT_EQ(rootChildren(), nodesBefore);
    // What is gone is not destroyed again when the cut-scene ends.
    play(40);
    EXPECT_FALSE(controller->isScenarioMode());
}

/// A cut-scene file damaged in one attribute, every occurrence: `arrange` is put among the placements, `node` in the
/// key frame at frame 15.
struct Damage {
    const char* attribute;
    const char* arrange;
    const char* node;
};

// gtest uses this to print the parameter; without it a failing case would be shown as the bytes of
// three pointers.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.arrange << damage.node;
}

// The values are readable numbers, which parsing alone would let through. A field of view of 250
// degrees is beyond the half circle a perspective view can span. 3e38 is just within float range
// and overflows as soon as it is squared. The parts of the tiny rotation, 1e-30, square to 1e-60,
// which is 0 in a float, so like the zero rotation it has no length to normalise by.
const Damage kDamages[] = {
    {"FovyTo", "", R"(<CameraFovy FovyTo="250"/>)"},
    {"Fovy", R"(<CameraArrange Pos="8 12 24" Dir="0 -0.5 -1" Fovy="250"/>)", ""},
    {"Scale", R"(<EfxArrange Id="1" Pos="4 2 4" Scale="3e38"/>)", ""},
    {"Scale", R"(<EfxArrange Id="1" Pos="4 2 4" Scale="-3e38"/>)", ""},
    {"Scale", "", R"(<EfxAction EfxId="5" Pos="4 2 4" Scale="3e38"/>)"},
    {"Scale", "", R"(<EfxAction EfxId="5" Pos="4 2 4" Scale="-3e38"/>)"},
    {"Scale", "", R"(<EfxScale EfxId="1" Scale="3e38"/>)"},
    {"Scale", "", R"(<EfxScale EfxId="1" Scale="-3e38"/>)"},
    {"Scale", R"(<StagePropArrange Id="1" Pos="4 0 4" Scale="3e38"/>)", ""},
    {"Scale", R"(<StagePropArrange Id="1" Pos="4 0 4" Scale="-3e38"/>)", ""},
    {"Scale", "", R"(<StagePropScale PropId="1" Scale="3e38"/>)"},
    {"Rot", R"(<StagePropArrange Id="1" Pos="4 0 4" Rot="1e-30 1e-30 1e-30 1e-30"/>)", ""},
    {"Rot", R"(<StagePropArrange Id="1" Pos="4 0 4" Rot="0 0 0 0"/>)", ""},
};

class DamagedScenarioTest : public ScenarioCastTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedScenarioTest, NumbersOutsideTheirMeaningAreLoggedAndNeverReachTheScene) {
    const Damage& damage = GetParam();
    rktest::makeMaterial("Test/Hut", Ogre::ColourValue(0.5f, 0.4f, 0.3f));
    rktest::writeModel(scripts.path() / "hut.mdl", {{Ogre::Vector3(0, 2, 0), Ogre::Vector3(2, 2, 2), -1}}, "Test/Hut",
                       "");
    rktest::LogLines log;
    // The damaged element is added to an otherwise valid cut-scene, in one of two places; the
    // other text is empty. A good camera placement comes before the damaged one, so the expected
    // 45 degrees have a valid source.
    OvScenario* scenario = enter(std::string(R"(<Scenario CanEsc="0">
        <Effects><Effect Id="1" EfxId="5"/></Effects><StageProps><StageProp Id="1" ResName="hut.mdl"/></StageProps>
        <Arranges><CameraArrange Pos="8 12 24" Dir="0 -0.5 -1" Fovy="45"/>)") +
                                 damage.arrange + R"(</Arranges><TimeLine>
            <KeyFrame Val="0"><EfxVisible EfxId="1" Visible="1"/><StagePropVisible PropId="1" Visible="1"/>
                <CameraFovy FovyTo="45"/></KeyFrame>
            <KeyFrame Val="15">)" +
                                 damage.node + R"(</KeyFrame>
            <KeyFrame Val="30"/></TimeLine></Scenario>)");
    ASSERT_TRUE(controller->isScenarioMode());
    // The log line has to name both the file and the attribute, and there is to be one for the one
    // damaged value.
    EXPECT_EQ(log.countWith({"cast" + std::to_string(files) + ".xml", damage.attribute, "is not"}), 1);
    Ogre::SceneNode* prop = scenario->getStageProp(1)->group->getSceneNode();
    // 25 frames cover the approach to the damaged key at 15, where a blend would already mix its
    // value in, and the time after it. Drawing each frame sends the transforms through the
    // renderer as well.
    for (int frame = 0; frame < 25; ++frame) {
        play(1);
        draw();
        EXPECT_NEAR(camera->getFOVy().valueDegrees(), 45.0f, 1e-3f);
        // An unscaled node has a scale of length sqrt(3), about 1.73, so 2 leaves a little room
        // but no real scaling up.
        EXPECT_LE(prop->getScale().length(), 2.0f);
        EXPECT_FALSE(prop->getOrientation().isNaN());
        std::vector<OrvelEffect::IEffect*> placed{scenario->getEffect(1)->effect->GetEffectObj()};
        // Effects started by an action are reached through their ids; one that has ended in the
        // meantime is no longer found and is passed over.
        for (const unsigned int id : scenario->getEfxGenerator()->getCreatedEffectIds())
            if (OvCharacterEffect* oneShot = effects().GetCharacterEffect(id))
                placed.push_back(oneShot->GetEffectObject());
        for (OrvelEffect::IEffect* effect : placed) {
            ASSERT_NE(effect, nullptr);
            EXPECT_LE(effect->GetEffectNode()->GetScale().length(), 2.0f);
        }
    }
}

// Several cases damage the same attribute, so the index is added to keep the test names unique, as
// gtest demands: FovyTo0, Fovy1, Scale2.
INSTANTIATE_TEST_SUITE_P(EveryOccurrenceOfOneAttribute, DamagedScenarioTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.attribute) + std::to_string(info.index);
                         });

} // namespace
