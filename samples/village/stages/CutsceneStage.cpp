// Stage "cutscene": the cut-scene that the scenario list names, played on the village. The camera moves, cuts at a
// barrier and blinks; a copy of the player walks in, turns and talks, the elder acts and answers; a stage prop
// crosses the village, an effect shines and a one-shot effect marks the greeting; sounds, a fade, tips and the
// old-movie look play. The picture is taken in the middle; then the cut-scene is left, and the scene must be as it was
// before. Played live, C plays the cut-scene again and Escape leaves it.
#include "CutsceneShow.h"
#include "ScenarioScreen.h"
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/scenario/EfxGenerator.h>
#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>

#include <rk/audio/OvAudioDevice.h>
#include <rk/os/Text.h>
#include <rk/render/CBasaltEngine.h>

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <functional>

namespace village {

namespace {
/// The picture is taken 3.5 s in: the traveller talking, the elder answering, the prop on the road, the well
/// shining, the tip up.
constexpr int kPictureFrame = 106;
constexpr size_t kMinColours = 48;
constexpr unsigned int kStagePropId = 1;
constexpr unsigned int kTraveller = 1;
constexpr unsigned int kElder = 2;
constexpr unsigned int kWellEffect = 1;
/// The traveller walks at least this far, in world units.
constexpr float kMinWalk = 10.0f;
const char* const kWind = "wind_loop.wav";

size_t countNodes(Ogre::Node* node) {
    size_t count = 1;
    for (Ogre::Node* child : node->getChildren())
        count += countNodes(child);
    return count;
}

class CutsceneStage : public Stage {
public:
    const char* name() const override { return "cutscene"; }
    int frames() const override { return kPictureFrame; }

    bool enter(VillageHost& host, std::string& why) override {
        m_host = &host;
        if (!m_show.open(host, why))
            return false;
        m_nodesBefore = countNodes(m_show.scene().getSceneMgr()->getRootSceneNode());
        m_cameraBefore = m_show.camera().getPosition();
        if (!m_show.start(why))
            return false;
        // A cut-scene file that names no traveller is damaged content: the stage fails with a reason.
        const OrvelEngine::ActorDescInst* traveller = m_show.controller().getCurrScenario()->getActor(kTraveller);
        if (!traveller)
            return fail(why, "the cut-scene has no traveller (actor 1)");
        m_travellerStart = traveller->character->getPosition();
        return true;
    }

    bool keyPressed(OIS::KeyCode key) override {
        if (key == OIS::KC_C && !m_show.playing()) {
            std::string why;
            return m_show.start(why);
        }
        if (key == OIS::KC_ESCAPE && m_show.playing()) {
            m_show.stop();
            return true;
        }
        return false;
    }

    void update(float step) override {
        m_show.update(step);
        m_windPlaying = m_windPlaying || windPlaying();
        m_oldMovieSeen = m_oldMovieSeen || CBasaltEngine::Instance()->GetOldMovie();
    }

    bool check(const Picture& picture, std::string& why) override {
        if (!picture.looksDrawn(kMinColours))
            return fail(why, "the cut-scene is not drawn: the picture is nearly uniform");
        OrvelEngine::OvScenario* scenario = m_show.controller().getCurrScenario();
        const OrvelEngine::StagePropDescInst* prop = scenario->getStageProp(kStagePropId);
        if (!prop || !prop->group->isVisible())
            return fail(why, "the stage prop is not on the road");
        if (m_show.camera().getPosition().positionEquals(m_cameraBefore))
            return fail(why, "the camera did not move");
        if (!m_oldMovieSeen || !CBasaltEngine::Instance()->GetOldMovie())
            return fail(why, "the old-movie look did not play");
        const std::vector<std::string>& texts = m_show.screen().textsShown();
        const auto shown = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
        if (!shown("您可以按ESC键退出剧情~~~") || !shown("一位旅人来到了村子……") || !shown("终于到村子了。") ||
            !shown("欢迎，远方的客人！") || m_show.screen().textsOnScreen() < 3)
            return fail(why, "the tips and the actors' lines are not on screen");
        for (unsigned int id : {kTraveller, kElder}) {
            const OrvelEngine::ActorDescInst* actor = scenario->getActor(id);
            if (!actor || !actor->character->getVisible())
                return fail(why, "an actor is not in the cut-scene");
        }
        const OrvelEngine::OvCharacter& traveller = *scenario->getActor(kTraveller)->character;
        if (traveller.getPosition().distance(m_travellerStart) < kMinWalk)
            return fail(why, "the traveller did not walk");
        if (traveller.getDescId() != m_show.player().getDescId())
            return fail(why, "the traveller is no copy of the player");
        const OrvelEngine::EfxDescInst* effect = scenario->getEffect(kWellEffect);
        if (!effect || !effect->effect->GetEffectObj())
            return fail(why, "the well's effect is not playing");
        if (scenario->getEfxGenerator()->getCreatedEffectIds().empty())
            return fail(why, "the greeting's one-shot effect did not start");
        // A device without a sound card plays nothing, and loads nothing.
        if (!m_windPlaying && m_host->getAudioDevice()->loadSoundFromFile(kWind, /*positional=*/true) >= 0)
            return fail(why, "the wind did not start");

        // Left in the middle, the scene is as before.
        m_show.stop();
        if (m_show.playing())
            return fail(why, "the cut-scene did not end");
        if (countNodes(m_show.scene().getSceneMgr()->getRootSceneNode()) != m_nodesBefore)
            return fail(why, "the cut-scene left scene nodes behind");
        if (!m_show.camera().getPosition().positionEquals(m_cameraBefore))
            return fail(why, "the camera was not given back");
        if (CBasaltEngine::Instance()->GetOldMovie())
            return fail(why, "the old-movie look stayed on");
        return true;
    }

    void leave(VillageHost&) override {}

private:
    static bool fail(std::string& why, const char* reason) {
        why = reason;
        return false;
    }
    bool windPlaying() const {
        OrvelEngine::OvAudioDevice* audio = m_host->getAudioDevice();
        const int wind = audio->getIdFromStrFile(kWind);
        return wind != -1 && audio->IsActive(wind);
    }

    VillageHost* m_host = nullptr;
    CutsceneShow m_show;
    size_t m_nodesBefore = 0;
    Ogre::Vector3 m_cameraBefore = Ogre::Vector3::ZERO;
    bool m_windPlaying = false;
    bool m_oldMovieSeen = false;
    Ogre::Vector3 m_travellerStart = Ogre::Vector3::ZERO;
};

const StageRegistration registration(/*order=*/60, [] { return std::unique_ptr<Stage>(new CutsceneStage); });
} // namespace

} // namespace village
