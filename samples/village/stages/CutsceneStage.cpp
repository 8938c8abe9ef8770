// Stage "cutscene": the cut-scene that the scenario list names, played on the village. The camera moves, cuts at a
// barrier and blinks; a stage prop crosses the village; sounds, a fade, tips and the old-movie look play. The
// picture is taken in the middle; then the cut-scene is left, and the scene must be as it was before.
#include "CutsceneShow.h"
#include "ScenarioScreen.h"
#include "Tour.h"
#include "VillageHost.h"

#include <OrvelEngine/scenario/OvScenario.h>
#include <OrvelEngine/scenario/OvScenarioController.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>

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
/// The picture is taken 3.2 s in: the prop on the road, the tip up, the old-movie look on.
constexpr int kPictureFrame = 96;
constexpr size_t kMinColours = 48;
constexpr int kColourQuantum = 4;
constexpr unsigned int kStagePropId = 1;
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
        return m_show.start(why);
    }

    void update(float step) override {
        m_show.update(step);
        m_windPlaying = m_windPlaying || windPlaying();
    }

    bool check(const Picture& picture, std::string& why) override {
        if (picture.countColours(kColourQuantum) < kMinColours)
            return fail(why, "the cut-scene is not drawn: the picture is nearly uniform");
        OrvelEngine::OvScenario* scenario = m_show.controller().getCurrScenario();
        const OrvelEngine::StagePropDescInst* prop = scenario->getStageProp(kStagePropId);
        if (!prop || !prop->group->isVisible())
            return fail(why, "the stage prop is not on the road");
        if (m_show.camera().getPosition().positionEquals(m_cameraBefore))
            return fail(why, "the camera did not move");
        if (!CBasaltEngine::Instance()->GetOldMovie())
            return fail(why, "the old-movie look is off");
        const std::vector<std::string>& texts = m_show.screen().textsShown();
        if (std::find(texts.begin(), texts.end(), "您可以按ESC键退出剧情~~~") == texts.end() || texts.size() < 2 ||
            m_show.screen().textsOnScreen() < 2)
            return fail(why, "the escape tip and the cut-scene's tip are not both on screen");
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
};

const StageRegistration registration(/*order=*/60, [] { return std::unique_ptr<Stage>(new CutsceneStage); });
} // namespace

} // namespace village
