/*
 * Plays the world stage as a game and adds sparring, a pedlar, a cut-scene and a key panel to it.
 * enter builds these parts around the stage's scene, update steps them each frame, and leave takes
 * them down in reverse. Input goes to the world stage unless a cut-scene plays, when it is held
 * back except for Escape. As long as steer has not been called, playScript acts as the player
 * through keyPressed and mouseButton and notes what it saw; check judges the result from those
 * notes and the parts' own counts.
 */
#include "Game.h"

#include "KeyPanel.h"
#include "PedlarVisit.h"
#include "Sparring.h"

#include "../ScenarioScreen.h"
#include "../VillageHost.h"

#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvArcCamera.h>
#include <OrvelEngine/scene/task/SceneTask.h>
#include <OrvelEngine/shell/OvInputDevice.h>
#include <OrvelEngine/shell/OvRenderDevice.h>
#include <OrvelEngine/shell/OvUtil.h>

#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreViewport.h>

#include <algorithm>

namespace village {

namespace {
const char* const kScenarioList = "ScenarioList.xml";
constexpr unsigned int kScenarioId = 1;
/// The old man stands by the road a little east of where the player starts.
const Ogre::Vector3 kPartnerSpot(204.0f, 0.0f, 285.0f);
/// The pedlar comes to stand this far to the player's side, in world units.
constexpr float kPedlarBeside = 2.5f;
constexpr unsigned int kPedlarKind = 1101;

const std::vector<KeyPanel::Key> kKeys = {
    {"W A S D, arrows", "walk"},
    {"Left click", "travel there"},
    {"Right drag, wheel", "turn and zoom the camera"},
    {"F", "spar with the old man"},
    {"C", "watch the cut-scene"},
    {"P", "call the pedlar"},
    {"Esc", "leave the cut-scene, or quit"},
    {"F12", "save a picture"},
};
/// The camera starts behind the player, low, looking east along the road into the village.
const float kStartYaw = -Ogre::Math::HALF_PI + 0.3f;
const float kStartPitch = Ogre::Degree(74.0f).valueRadians();

/// The tour's player: where it clicks to meet the old man, and how many frames each step may take.
const Ogre::Vector3 kMeetSpot(199.0f, 0.0f, 283.0f);
// Serves twice, in world units: how near to the meeting spot counts as there, and how far check
// wants the player to be from where it started.
constexpr float kMet = 1.5f;
constexpr int kTravelFrames = 300;
// Must stay below kMinSparFrames: the step cannot end before its frame 41, so the picture at 16 is
// always asked for.
constexpr int kFightPictureFrame = 16;
constexpr int kSparFrames = 200;
constexpr int kMinSparFrames = 40;
constexpr int kPedlarFrames = 3000;
constexpr int kSettleFrames = 20;
/// The cut-scene's picture 3.5 s in, as in the cut-scene stage; Escape a little later.
constexpr int kCutscenePictureFrame = 106;
constexpr int kCutsceneEscapeFrame = 110;
constexpr int kLastFrames = 10;
// Must exceed the script's longest run: 301 + 201 + 1 + 3001 + 20 + 112 = 3636 frames when each
// wait times out, and 3646 with the last ones. Raise it when a step's limit grows beyond that.
constexpr int kMaxFrames = 4000;
/// The key panel's corner of the picture, in pixels, and the bright text pixels it must hold.
constexpr int kPanelRight = 330;
constexpr int kPanelBottom = 150;
constexpr int kMinTextPixels = 200;
} // namespace

// The constructor and destructor are defined here, where the parts' types are complete; the header
// just declares them, and unique_ptr needs the full type to delete one.
Game::Game() = default;

Game::~Game() = default;

int Game::frames() const {
    // The length is open until the script ends: 4000 at first, then, for a script done at frame
    // 900, 910.
    return m_doneAt >= 0 ? m_doneAt + kLastFrames : kMaxFrames;
}

bool Game::enter(VillageHost& host, std::string& why) {
    m_host = &host;
    m_stage = makeStage("world");
    // The order matters: the tables are read before the world is built, and the scene and player
    // are asked for after the stage is entered.
    if (!m_stage || !host.loadCharacterTables(why) || !m_stage->enter(host, why))
        return false;
    OrvelEngine::OvScene& scene = *worldStage().getScene();
    OrvelEngine::OvCharacter& player = *worldStage().getControlledCharacter();
    m_start = player.getPosition();
    lookAlongTheRoad();
    m_screen = std::make_unique<ScenarioScreen>(scene.getSceneMgr());
    m_panel = std::make_unique<KeyPanel>(kKeys);
    m_sparring = std::make_unique<Sparring>();
    if (!m_sparring->open(scene, player, kPartnerSpot, why) || !prepareCutscene(why))
        return false;
    m_pedlar = std::make_unique<PedlarVisit>();
    m_panel->say("Welcome to the village. The chest is on the road; the rain falls at its east end.");
    return true;
}

void Game::lookAlongTheRoad() {
    OrvelEngine::OvArcCamera& camera = *worldStage().getArcCamera();
    camera.setYaw(kStartYaw, /*immediate=*/true);
    // The pitch the camera has now becomes the other bound of the range, so it has to be read
    // before setPitch replaces it.
    camera.setPitchRange(kStartPitch, camera.getPitch());
    camera.setPitch(kStartPitch, /*immediate=*/true);
}

/// The cut-scene plays in the world's scene, on the game's screen, with a copy of the player.
bool Game::prepareCutscene(std::string& why) {
    if (!OrvelEngine::OvScenarioController::loadScenarioFileListXml(kScenarioList)) {
        why = "the scenario list is missing";
        return false;
    }
    OrvelEngine::OvScene& scene = *worldStage().getScene();
    OrvelEngine::OvScenarioController& cutscene = *scene.getScenarioController();
    // The controller gets plain pointers to the screen and to this game, so leave clears both
    // before either goes.
    cutscene.setGUIActionCallback(m_screen.get());
    cutscene.setScenarioStateListener(this);
    cutscene.setMyPlayer(worldStage().getControlledCharacter());
    m_cutsceneCamera = scene.createCamera("cut-scene", /*makeDefault=*/false);
    m_cutsceneCamera->setFarClipDistance(worldStage().getCamera()->getFarClipDistance());
    return true;
}

void Game::leave(VillageHost& host) {
    OrvelEngine::OvScenarioController& cutscene = *worldStage().getScene()->getScenarioController();
    // The cut-scene is left first, while the listener is still set and the view, the panel and the
    // people can be restored. The callbacks are cleared before m_screen is destroyed, so that the
    // controller does not keep a pointer to it.
    cutscene.leaveScenarioMode();
    cutscene.setScenarioStateListener(nullptr);
    cutscene.setGUIActionCallback(nullptr);
    m_pedlar.reset();
    m_sparring.reset();
    m_panel.reset();
    m_screen.reset();
    m_stage->leave(host);
}

bool Game::inCutscene() {
    return worldStage().getScene()->getScenarioController()->isScenarioMode();
}

void Game::steer(OIS::Keyboard& keyboard) {
    // One call turns the script off for good, as nothing sets m_live back. That is why playScript
    // calls the world stage's steer directly and not this one.
    m_live = true;
    if (!inCutscene())
        m_stage->steer(keyboard);
}

void Game::update(float step) {
    ++m_frame;
    if (!m_live)
        playScript();
    m_stage->update(step);
    m_sparring->update(step);
    if (m_pedlar->update())
        m_panel->say("The pedlar's package has come from the launcher: here he is in his own coat.");
    else if (m_pedlar->waiting() && m_pedlar->launcherGone())
        m_panel->say("The launcher has ended before the pedlar's package came (see log/launcher.log).");
    worldStage().getScene()->getScenarioController()->update(step);
    m_screen->update(step);
    m_panel->update(step);
}

bool Game::keyPressed(OIS::KeyCode key) {
    if (inCutscene()) {
        // False leaves the key to the caller; F, C and P therefore do nothing until the cut-scene
        // is over.
        if (key != OIS::KC_ESCAPE)
            return false;
        worldStage().getScene()->getScenarioController()->leaveScenarioMode();
        return true;
    }
    switch (key) {
    case OIS::KC_F:
        if (const std::string advice = m_sparring->strike(); !advice.empty())
            m_panel->say(advice);
        return true;
    case OIS::KC_C:
        startCutscene();
        return true;
    case OIS::KC_P:
        callPedlar();
        return true;
    default:
        return m_stage->keyPressed(key);
    }
}

void Game::mouseMoved(const OIS::MouseState& mouse) {
    if (!inCutscene())
        m_stage->mouseMoved(mouse);
}

void Game::mouseButton(const OIS::MouseState& mouse, OIS::MouseButtonID button, bool pressed) {
    if (!inCutscene())
        m_stage->mouseButton(mouse, button, pressed);
}

void Game::startCutscene() {
    OrvelEngine::OvScenarioController& cutscene = *worldStage().getScene()->getScenarioController();
    const OrvelEngine::String& file = OrvelEngine::OvScenarioController::getScenarioFileById(kScenarioId);
    if (!file.empty())
        cutscene.enterScenarioMode(file, m_cutsceneCamera);
    // Asking the controller covers both failures: no file under this id, and a file that it could
    // not enter.
    if (!cutscene.isScenarioMode()) {
        m_panel->say("The cut-scene did not start (see log/engine.log).");
        return;
    }
    // The view and the renderer follow the cut-scene's camera until it ends; the window may have changed its shape.
    Ogre::Viewport& viewport = *m_host->getRenderDevice()->getViewport();
    // A 1280 by 720 view gives 1.78; the max keeps a view of height 0 from dividing by zero.
    m_cutsceneCamera->setAspectRatio(static_cast<float>(viewport.getActualWidth()) /
                                     static_cast<float>(std::max(1, viewport.getActualHeight())));
    viewport.setCamera(m_cutsceneCamera);
    RkRender::Instance()->SetCamera(m_cutsceneCamera);
    m_panel->setVisible(false);
}

void Game::afterLoadXml(OrvelEngine::OvScenarioController*, bool hideOthers) {
    if (hideOthers)
        showOthers(false);
}

void Game::afterLeaveScenario(OrvelEngine::OvScenarioController*) {
    showOthers(true);
    // Undoes startCutscene: viewport and renderer were each given the cut-scene's camera, so both
    // are switched back. Doing it in this callback and not in keyPressed keeps it independent of
    // what ended the cut-scene.
    m_host->getRenderDevice()->getViewport()->setCamera(worldStage().getCamera());
    RkRender::Instance()->SetCamera(worldStage().getCamera());
    if (m_panel)
        m_panel->setVisible(true);
}

/// The cut-scene has a cast of its own: the player and the village's people step aside while it plays.
void Game::showOthers(bool shown) {
    // The sparring partner and the pedlar may not exist yet; a null entry is skipped.
    for (OrvelEngine::OvCharacter* other :
         {worldStage().getControlledCharacter(), m_sparring ? m_sparring->partner() : nullptr,
          m_pedlar ? m_pedlar->pedlar() : nullptr})
        if (other)
            other->setVisible(shown);
}

void Game::callPedlar() {
    const OrvelEngine::OvCharacter& player = *worldStage().getControlledCharacter();
    const Ogre::Vector3 side = worldStage().getCamera()->getDerivedRight();
    // Read before call, which may bring the pedlar into being; afterwards a first visit could not
    // be told from a later one.
    const bool first = !m_pedlar->pedlar();
    std::string why;
    if (!m_pedlar->call(*worldStage().getScene(), player.getPosition() + side * kPedlarBeside, player.getPosition(),
                        why)) {
        m_panel->say("The pedlar cannot come: " + why);
        return;
    }
    if (m_pedlar->waiting())
        m_panel->say("The pedlar's coat is not installed: he waits as a stand-in while the launcher fetches it.");
    else
        m_panel->say(first ? "The pedlar comes in his own coat." : "The pedlar comes over to you.");
}

void Game::nextStep(Step step) {
    m_step = step;
    // playScript counts up before it looks, so the new step sees 1 in its first frame, the number
    // on which Travel, Spar and WatchCutscene act.
    m_stepFrame = 0;
}

void Game::playScript() {
    // The world is played as in the window: its keys are read, though nobody holds one.
    if (OIS::Keyboard* keyboard = m_host->getInputDevice()->getKeyboard(); keyboard && !inCutscene())
        m_stage->steer(*keyboard);
    ++m_stepFrame;
    const OrvelEngine::OvCharacter& player = *worldStage().getControlledCharacter();
    switch (m_step) {
    case Step::Travel:
        if (m_stepFrame == 1)
            clickAt(kMeetSpot);
        // The spot's height is swapped for the player's, so just the ground distance counts. After
        // 300 frames the script goes on regardless, and check finds out whether the player moved.
        if ((player.isArrived() &&
             player.getPosition().distance(Ogre::Vector3(kMeetSpot.x, player.getPosition().y, kMeetSpot.z)) < kMet) ||
            m_stepFrame > kTravelFrames)
            nextStep(Step::Spar);
        break;
    case Step::Spar:
        if (m_stepFrame == 1)
            keyPressed(OIS::KC_F);
        if (m_stepFrame == kFightPictureFrame)
            requestPicture("game-fight");
        // A hit at frame 20 still plays on to frame 41; without a hit the step ends at frame 201.
        if ((m_sparring->hits() > 0 && m_stepFrame > kMinSparFrames) || m_stepFrame > kSparFrames)
            nextStep(Step::CallPedlar);
        break;
    case Step::CallPedlar:
        keyPressed(OIS::KC_P);
        requestPicture("game-standin");
        nextStep(Step::WaitForPedlar);
        break;
    case Step::WaitForPedlar:
        // Ends at once when the coat was there already, and also when the launcher is gone and can
        // no longer bring it.
        if (!m_pedlar->waiting() || m_pedlar->launcherGone() || m_stepFrame > kPedlarFrames)
            nextStep(Step::SeePedlar);
        break;
    case Step::SeePedlar:
        if (m_stepFrame == kSettleFrames) {
            requestPicture("game-pedlar");
            nextStep(Step::WatchCutscene);
        }
        break;
    case Step::WatchCutscene:
        if (m_stepFrame == 1)
            keyPressed(OIS::KC_C);
        if (m_stepFrame == kCutscenePictureFrame) {
            requestPicture("game-cutscene");
            // Noted while the cut-scene still runs, four frames before the Escape that ends it.
            m_cutsceneSeen = inCutscene() && !m_screen->textsShown().empty();
        }
        if (m_stepFrame == kCutsceneEscapeFrame)
            keyPressed(OIS::KC_ESCAPE);
        if (m_stepFrame == kCutsceneEscapeFrame + 2) {
            m_cameraBack = !inCutscene() &&
                           m_host->getRenderDevice()->getViewport()->getCamera() == worldStage().getCamera() &&
                           worldStage().getControlledCharacter()->getVisible();
            m_doneAt = m_frame;
            nextStep(Step::Done);
        }
        break;
    case Step::Done:
        break;
    }
}

void Game::clickAt(const Ogre::Vector3& point) {
    const Ogre::Vector3 ground(point.x, worldStage().getScene()->getTerrainHeight(point.x, point.z, false), point.z);
    OrvelEngine::POINT pixel{};
    // A point the camera cannot project gets no click, and Travel then runs into its time limit.
    if (!OrvelEngine::OvUtil_World2ScreenPosition(worldStage().getCamera(), ground, pixel))
        return;
    OIS::MouseState mouse;
    mouse.X.abs = static_cast<int>(pixel.x);
    mouse.Y.abs = static_cast<int>(pixel.y);
    mouseButton(mouse, OIS::MB_Left, /*pressed=*/true);
    mouseButton(mouse, OIS::MB_Left, /*pressed=*/false);
}

bool Game::check(const Picture& picture, std::string& why) {
    const auto fail = [&why](const char* reason) {
        why = reason;
        return false;
    };
    if (!picture.looksDrawn())
        return fail("the game is not drawn: the picture is nearly uniform");
    // Key text is drawn in red 1.0 and green 0.95, about 255 and 242, above both thresholds. The
    // min keeps the scan inside a picture smaller than the corner.
    int text = 0;
    for (int y = 0; y < std::min(kPanelBottom, picture.height); ++y)
        for (int x = 0; x < std::min(kPanelRight, picture.width); ++x)
            text += picture.pixel(x, y)[0] > 200 && picture.pixel(x, y)[1] > 190 ? 1 : 0;
    if (text < kMinTextPixels)
        return fail("the keys are not listed on screen");
    if (worldStage().getControlledCharacter()->getPosition().distance(m_start) < kMet)
        return fail("the click on the ground did not send the player there");
    if (m_sparring->swings() != 1 || m_sparring->hits() != 1 || !m_sparring->trailSeen())
        return fail("the swing at the old man left no trail or its bolt did not hit him");
    const OrvelEngine::OvCharacter* pedlar = m_pedlar->pedlar();
    if (!pedlar || m_pedlar->waiting() || pedlar->getDescId() != kPedlarKind)
        return fail("the pedlar did not come in his downloaded coat (see log/launcher.log)");
    if (!m_cutsceneSeen)
        return fail("the cut-scene did not play its texts");
    if (!m_cameraBack)
        return fail("leaving the cut-scene did not give the view back to the player's camera");
    return true;
}

namespace {
// A static object, so the stage registers itself during program start and no code here has to call
// for it.
const StageRegistration registration(/*order=*/90, [] { return std::unique_ptr<Stage>(new Game); });
} // namespace

} // namespace village
