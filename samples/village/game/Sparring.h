#pragma once
// The game's fight: a sparring partner by the road.

#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>

#include <string>

namespace village {

/// A sparring partner who stands by the road. The player, holding a glowing staff, swings at him when near: the
/// staff leaves a trail, the blow shakes the camera and flashes, and a bolt flies to the partner and bursts on him
/// with a sound. The swing's trail, sound, flash and shake come from the motion-event file; the bolt is the host's.
/// Takes the effect callback and the render-engine notifier while it lives. Host thread only.
class Sparring : public OrvelEngine::OvEffectCallback, public OrvelEngine::OvRenderEngineNotifier {
public:
    Sparring() = default;
    ~Sparring() override;
    Sparring(const Sparring&) = delete;
    Sparring& operator=(const Sparring&) = delete;

    /// Reads the effect and shock tables, places the partner at `spot` (x and z) and hands the player its staff.
    /// False, with the reason in `why`, when it cannot.
    bool open(OrvelEngine::OvScene& scene, OrvelEngine::OvCharacter& player, const Ogre::Vector3& spot,
              std::string& why);
    /// The player swings when the partner is within reach; otherwise what the player should do instead.
    std::string strike();
    /// Once a frame, after the characters and effects.
    void update(float step);

    OrvelEngine::OvCharacter* partner() const { return m_partner; }
    int swings() const { return m_swings; }
    int hits() const { return m_hits; }
    bool trailSeen() const { return m_trailSeen; }

    void onEffectHit(unsigned int srcObjId, unsigned int dstObjId, unsigned int effectId) override;
    void getLinkPointWorldPos(const Ogre::String& name, OrvelEngine::OvCharacter* character,
                              Ogre::Vector3& position) override;

    // The player's trails are all that the village draws itself.
    void notifyCharacter(OrvelEngine::OvCharacter*) override {}
    void setCharacterLightPos(const Ogre::Vector3&) override {}

private:
    OrvelEngine::OvScene* m_scene = nullptr;
    OrvelEngine::OvCharacter* m_player = nullptr;
    OrvelEngine::OvCharacter* m_partner = nullptr;
    /// Seconds until the bolt leaves the staff, and until the swing is over; 0 when none is coming.
    float m_boltIn = 0.0f;
    bool m_swinging = false;
    int m_swings = 0;
    int m_hits = 0;
    bool m_trailSeen = false;
};

} // namespace village
