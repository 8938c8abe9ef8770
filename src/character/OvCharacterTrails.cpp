// The character's table of weapon trails: one per trail record of each worn equipment, each with its ribbon.
#include "OrvelEngine/character/OvCharacter.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/character/OvCharacterMotionEvent.h"
#include "OrvelEngine/effect/OvStripEffect.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/group/OvGroup.h"

#include <rk/render/CManualObject.h>

#include <OgreBone.h>
#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace OrvelEngine {

namespace {

/// Trails farther than 30 units from the camera are hidden.
constexpr float kTrailCullSquared = 900.0f;
/// Link points are sampled 30 times a second.
constexpr float kSampleSeconds = 1.0f / 30.0f;
/// A link point this close to the origin did not resolve.
constexpr float kUnresolved = 0.001f;

// Gives a ribbon the look's colour, then one texture and blend mode per layer. The reset with the
// look's strip count comes first, so the settings are made on the freshly reset strip.
void dress(OvStripEffect& strip, const OvSlashDesc& look) {
    strip.reset(static_cast<int>(look.Strips));
    strip.setColor(look.Color);
    for (int layer = 0; layer < OvStripEffect::COUNT_SLASH_TEXTURES; ++layer) {
        strip.setTexture(look.Textures[layer], static_cast<unsigned int>(layer));
        strip.setBlendMode(look.BlendModes[layer], static_cast<unsigned int>(layer));
    }
}

void hide(OvSlashInstance& trail, bool distort) {
    if (!trail.strip)
        return;
    trail.strip->setEnableDistort(distort);
    trail.strip->getManualObjSlash(0)->setVisible(false);
    trail.strip->setManualObjSlashVisible(false);
}

/// A link point of a decoration group: a bone's world position, else a child node's; zero when neither.
Ogre::Vector3 linkPoint(const OvGroup& group, const String& name) {
    if (name.empty())
        return Ogre::Vector3::ZERO;
    Ogre::SceneNode* node = const_cast<OvGroup&>(group).getSceneNode();
    // A bone's derived position is relative to its skeleton, so the group node's full transform is
    // needed to bring it into the world. A bone found without a group node gives zero; no child
    // node is tried then.
    if (Ogre::Bone* bone = group.findBoneNode(name))
        return node ? node->_getFullTransform() * bone->_getDerivedPosition() : Ogre::Vector3::ZERO;
    if (Ogre::SceneNode* child = group.findChildNode(name))
        return child->_getDerivedPosition();
    return Ogre::Vector3::ZERO;
}

/// Whether the motion has slash events; asked every frame, so it collects nothing.
bool hasSlashEvents(const OvMotionEvent& events) {
    const auto& all = events.getEventMap();
    return std::any_of(all.begin(), all.end(), [](const auto& entry) {
        return entry.second && entry.second->Type == static_cast<int>(OvMotionEventType::Slash);
    });
}

} // namespace

// Creates or updates the trail stored under key. An id of 0, an id without a look or a missing
// manager leaves the table untouched, including a trail that key already has. Without a scene or
// an anchor node the record is stored but gets no ribbon, and updateSlashes then draws nothing for
// it.
void OvCharacter::resetSlash(unsigned int key, unsigned int slashId, const String& link1, const String& link2,
                             unsigned int tagIndex, unsigned int channel, unsigned int equipId,
                             unsigned int skinTrail) {
    OvCharacterManager* manager = OvCharacterManager::getSingletonPtr();
    const OvSlashDesc* look = slashId != 0 && manager ? manager->getSlashDesc(slashId) : nullptr;
    if (!look)
        return;
    // Must be asked before the index operator below, which inserts a missing key and would make a
    // new trail look known. The old slashId is likewise compared before it is overwritten.
    const bool known = m_slashes.count(key) != 0;
    OvSlashInstance& trail = m_slashes[key];
    const bool newLook = !known || trail.slashId != slashId;
    trail.slashId = slashId;
    trail.channel = channel;
    trail.equipId = equipId;
    trail.tagIndex = tagIndex;
    trail.skinTrail = skinTrail;
    trail.linkName1 = link1;
    trail.linkName2 = link2;
    trail.sampleTimer = 0.0f;
    OvAvatar* avatar = liveAvatar();
    OvScene* scene = sceneOfAvatar();
    if (!trail.strip && scene && m_trailAnchorNode)
        trail.strip = std::make_unique<OvStripEffect>(scene->getSceneMgr(), m_trailAnchorNode.get(),
                                                      (avatar ? avatar->getName() : String()) + std::to_string(key));
    if (trail.strip && newLook)
        dress(*trail.strip, *look);
}

// Erasing the entry also frees the ribbon it owns; an unknown key does nothing.
void OvCharacter::destroySlash(unsigned int key) {
    m_slashes.erase(key);
}

void OvCharacter::destroyAllSlashes() {
    m_slashes.clear();
}

// Puts another look on the trails while keeping their links, tag, channel and equipment.
// resetSlash takes the names by reference and writes the same trail, so it is handed copies. The
// keys exist already, so nothing is inserted into the map during the loop.
void OvCharacter::overrideSlash(unsigned int slashId) {
    for (auto& [key, trail] : m_slashes)
        resetSlash(key, slashId, String(trail.linkName1), String(trail.linkName2), trail.tagIndex, trail.channel,
                   trail.equipId, trail.skinTrail);
}

// Sets the wanted state for one channel, or for all trails when channel is -1. The ribbon itself
// changes only when updateSlashes next reaches setVisible for that trail.
void OvCharacter::setSlashVisible(int channel, bool visible) {
    for (auto& [key, trail] : m_slashes)
        if (channel == -1 || trail.channel == static_cast<unsigned int>(channel))
            trail.visible = visible;
}

void OvCharacter::hideSlash() {
    for (auto& [key, trail] : m_slashes)
        trail.visible = false;
}

bool OvCharacter::checkSlashVisible() {
    // Trails show only for avatars that another engine draws.
    return false;
}

// Runs once per frame: culls by distance, decides whether trails show at all, then feeds each
// ribbon its two link points. Without trails or a default camera it does nothing.
void OvCharacter::updateSlashes(float dt) {
    OvScene* scene = sceneOfAvatar();
    Ogre::Camera* camera = scene ? scene->getDefaultCamera() : nullptr;
    if (m_slashes.empty() || !camera)
        return;
    const Ogre::Vector3& position = getPosition();
    // Compares squares to avoid a root: at exactly 30 units the value is 900 and the trails are
    // already hidden.
    if (camera->getDerivedPosition().squaredDistance(position) >= kTrailCullSquared) {
        for (auto& [key, trail] : m_slashes)
            hide(trail, m_slashDistort);
        return;
    }
    // Out of view, the ribbons are neither hidden nor sampled; they keep their state and timers
    // until the position is visible again.
    if (!camera->isVisible(position))
        return;
    OvAvatar* avatar = liveAvatar();
    bool show = checkSlashVisible();
    // For an externally drawn avatar the current motion decides instead: no motion, or one without
    // slash events, hides the trails.
    if (avatar && avatar->externalRender) {
        const OvMotionEvent* events = currentMotionEvents();
        show = events && hasSlashEvents(*events);
    }
    for (auto& [key, trail] : m_slashes) {
        if (trail.strip)
            trail.strip->setEnableDistort(m_slashDistort);
        if (!show) {
            hide(trail, m_slashDistort);
            trail.sampleTimer = 0.0f;
            continue;
        }
        if (!trail.strip)
            continue;
        Ogre::Vector3 p1, p2;
        _findSlashLinkNodeWorldPos(trail, trail.channel, p1, p2);
        // Skips the frame before visibility and timer are touched, so the ribbon stays as it was.
        // Both points are needed, because a single one spans no ribbon edge.
        if (p1.positionEquals(Ogre::Vector3::ZERO, kUnresolved) || p2.positionEquals(Ogre::Vector3::ZERO, kUnresolved))
            continue;
        // Read before setVisible, which can change the answer. It tells update that the ribbon is
        // only now appearing.
        const bool first = !trail.strip->getManualObjSlashVisible() && trail.visible;
        trail.strip->setVisible(trail.visible, /*immediate=*/false);
        trail.sampleTimer += dt;
        if (first || trail.sampleTimer >= kSampleSeconds) {
            trail.strip->update(p1, p2, first);
            // Subtracting instead of zeroing carries the surplus over: a timer at 0.040 drops to
            // about 0.007. One call takes at most one sample, however long dt is.
            trail.sampleTimer -= kSampleSeconds;
        }
    }
}

// Expects room for two pointers in nodes. An entry whose link name is empty is not written, so the
// caller should initialise both.
void OvCharacter::_findSlashLinkNode(OvSlashInstance& trail, unsigned int channel, Ogre::SceneNode** nodes) {
    OvAvatar* avatar = liveAvatar();
    OvGroup* group = avatar ? avatar->getDecorationGroup(static_cast<int>(channel)) : nullptr;
    if (!group || !nodes)
        return;
    if (!trail.linkName1.empty())
        nodes[0] = group->findChildNode(trail.linkName1);
    if (!trail.linkName2.empty())
        nodes[1] = group->findChildNode(trail.linkName2);
}

// Leaves both points at zero when they can't be found, which updateSlashes takes as unresolved.
// Externally drawn avatars get their points from the notifier alone, with no fallback to the
// decoration group.
void OvCharacter::_findSlashLinkNodeWorldPos(OvSlashInstance& trail, unsigned int channel, Ogre::Vector3& p1,
                                             Ogre::Vector3& p2) {
    p1 = p2 = Ogre::Vector3::ZERO;
    OvAvatar* avatar = liveAvatar();
    if (!avatar)
        return;
    if (avatar->externalRender) {
        OvCharacterManager* manager = OvCharacterManager::getSingletonPtr();
        if (OvRenderEngineNotifier* notifier = manager ? manager->renderEngineNotifier : nullptr) {
            // The host's answer; a host that fails leaves the point unresolved.
            try {
                notifier->getLinkPointWorldPos(trail.linkName1, this, p1);
                notifier->getLinkPointWorldPos(trail.linkName2, this, p2);
            } catch (...) {
                // Both are cleared, since the first call may have filled p1 before the second one
                // threw.
                p1 = p2 = Ogre::Vector3::ZERO;
            }
        }
        return;
    }
    // A trail with skinTrail set takes no points from the decoration group, so both stay zero.
    if (trail.skinTrail)
        return;
    if (const OvGroup* group = avatar->getDecorationGroup(static_cast<int>(channel))) {
        p1 = linkPoint(*group, trail.linkName1);
        p2 = linkPoint(*group, trail.linkName2);
    }
}

} // namespace OrvelEngine
