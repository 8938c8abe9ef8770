/*
 * Runs a small fight that is stepped once a frame. open() must succeed first, as the other steps
 * use the scene, player and partner it stores. strike() starts the swing and a countdown; update()
 * launches the bolt when the countdown runs out and puts the player back to idle when the motion
 * ends. The effect system reports the hit through onEffectHit(), which makes the partner wince
 * until update() sets him back to idle.
 */
#include "Sparring.h"

#include "stages/StageKit.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>

#include <rk/render/RkAvatar.h>

namespace village {

namespace {
using OrvelEngine::OvCharacter;
using OrvelEngine::OvCharacterManager;
using OrvelEngine::OvEffectExSystem;

// onEffectHit() compares the struck object with this id to know that it was the partner.
constexpr unsigned int kPartnerId = 2;
/// The old man's kind turns to face whoever strikes him.
constexpr unsigned int kPartnerKind = 1004;
constexpr unsigned int kIdleMotion = 1;
constexpr unsigned int kTalkMotion = 3;
constexpr unsigned int kSwingMotion = 10;
constexpr unsigned int kGlowingStaff = 3102;
constexpr unsigned int kHandPart = 1;
constexpr unsigned int kBolt = 2;
constexpr float kBoltSpeed = 10.0f;
/// The blow falls 12 frames into the swing.
constexpr float kBlowSeconds = 12.0f / 30.0f;
/// The player swings from this near, in world units.
constexpr float kReach = 8.0f;

/// Whether the character plays `motion` and its animation has come to its end.
bool finished(OvCharacter& character, unsigned int motion) {
    // The motion id is compared too, so that the end of some other motion does not count. Without
    // a model there is no animation to wait for, and the motion counts as ended at once.
    RkAvatar* model = character.getAvatar()->getOgreAvatar()->getRkAvatar();
    return character.getMotionId() == static_cast<int>(motion) && (!model || model->isAnimationEnded());
}
} // namespace

Sparring::~Sparring() {
    OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
    // A callback left behind would be called on a destroyed object, while one that somebody else
    // has set since must stay, hence the comparison before clearing.
    if (effects.GetCallback() == this)
        effects.SetCallback(nullptr);
    OvCharacterManager& characters = OvCharacterManager::getSingleton();
    if (characters.renderEngineNotifier == this)
        characters.renderEngineNotifier = nullptr;
}

bool Sparring::open(OrvelEngine::OvScene& scene, OvCharacter& player, const Ogre::Vector3& spot, std::string& why) {
    m_scene = &scene;
    m_player = &player;
    OvEffectExSystem& effects = OvEffectExSystem::getSingleton();
    if (!effects.GetEffectManager() || !effects.LoadXMLFile("Efxs.xml") ||
        !OrvelEngine::OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml")) {
        why = "the effect library or its tables did not load";
        return false;
    }
    // Registered after the tables have loaded, so a failure before this point leaves the earlier
    // callback in place.
    effects.SetCallback(this);
    OvCharacterManager& characters = OvCharacterManager::getSingleton();
    characters.renderEngineNotifier = this;
    m_partner = characters.createChar(kPartnerId, kPartnerKind);
    if (!m_partner) {
        why = "the sparring partner was not made";
        return false;
    }
    m_partner->setPosition(Ogre::Vector3(spot.x, scene.getTerrainHeight(spot.x, spot.z, false), spot.z), true);
    if (!waitUntilLoaded({m_partner, m_player})) {
        why = "the sparring partner's files did not load";
        return false;
    }
    m_partner->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    m_partner->faceTo(m_player->getPosition(), /*immediate=*/true);
    // The host draws the player's trails: they follow the link points it gives.
    m_player->getAvatar()->externalRender = true;
    m_player->addEquip(kGlowingStaff, kHandPart, /*apply=*/true);
    return true;
}

std::string Sparring::strike() {
    // A strike during a swing changes nothing and gives no message; the same empty answer is
    // returned when a swing begins.
    if (m_swinging)
        return "";
    if (m_player->getPosition().distance(m_partner->getPosition()) > kReach)
        return "Walk up to the old man by the road to spar with him.";
    m_player->setArrived(true);
    m_player->faceTo(m_partner->getPosition(), /*immediate=*/true);
    m_partner->faceTo(m_player->getPosition(), /*immediate=*/false);
    m_player->setMotion(kSwingMotion, /*loop=*/false, false, false, false);
    m_swinging = true;
    // 12 / 30 is 0.4 seconds, so at 60 frames a second the bolt leaves after about 24 updates.
    m_boltIn = kBlowSeconds;
    ++m_swings;
    return "";
}

void Sparring::update(float step) {
    // The call stands first so that the trails are dressed on every update; behind m_trailSeen it
    // would stop once that is true.
    m_trailSeen = dressStaffTrails(*m_player) || m_trailSeen;
    // The old man winces once and stands again.
    if (finished(*m_partner, kTalkMotion))
        m_partner->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    if (!m_swinging)
        return;
    // The countdown crosses zero once a swing, which gives one bolt. Until then, and on that
    // frame, the end of the swing is not looked at.
    if (m_boltIn > 0.0f) {
        m_boltIn -= step;
        if (m_boltIn <= 0.0f)
            OvEffectExSystem::getSingleton().CreateCharacterEffect(kBolt, m_player->getPosition(),
                                                                   m_partner->getPosition(), false, m_player, m_partner,
                                                                   false, kBoltSpeed, m_scene, false);
        return;
    }
    if (finished(*m_player, kSwingMotion))
        m_player->setMotion(kIdleMotion, /*loop=*/true, false, false, false);
    // Walking off ends the swing too.
    m_swinging = m_player->getMotionId() == static_cast<int>(kSwingMotion);
}

void Sparring::onEffectHit(unsigned int srcObjId, unsigned int dstObjId, unsigned int) {
    // Hits between other characters are passed over. The effect's id is not looked at, so whatever
    // effect goes from the player to the partner counts.
    if (srcObjId != m_player->getObjID() || dstObjId != kPartnerId)
        return;
    ++m_hits;
    // Played once and not looped, so that finished() can see its end in update().
    m_partner->setMotion(kTalkMotion, /*loop=*/false, false, false, false);
}

void Sparring::getLinkPointWorldPos(const Ogre::String& name, OvCharacter* character, Ogre::Vector3& position) {
    staffLinkPoint(*character, name, position);
}

} // namespace village
