/*
 * Runs one particle effect: a scene node with one child node and particle system for each system
 * of its template. An effect is built once, then goes through start, repeated advance calls and
 * park, and can be started again. While running it ages; end stops the emitters, and advance then
 * waits for the remaining particles before the state becomes Ended. Each advance may also place
 * the node on a bone, turn it to another bone and set it on the ground, in that order. Visibility
 * combines the holder's wish with two switches set from outside.
 */
#include "Effect.h"

#include <rk/os/NodePlacement.h>
#include <rk/os/ValueBounds.h>

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace OrvelEffect {

namespace {

/// The node's world transform from its own and its parents' current values: Ogre's derived values of a child
/// lag behind a parent that moved until the graph is next updated.
void worldTransform(const Ogre::Node* node, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                    Ogre::Vector3& scale) {
    position = Ogre::Vector3::ZERO;
    orientation = Ogre::Quaternion::IDENTITY;
    scale = Ogre::Vector3::UNIT_SCALE;
    // Climbs from the node to the root, applying scale, then turn, then offset at each level. A
    // child at x = 1 under an unturned parent at x = 10 with scale 2 gives 1, then 2 * 1 + 10 =
    // 12.
    for (const Ogre::Node* at = node; at; at = at->getParent()) {
        position = at->getOrientation() * (at->getScale() * position) + at->getPosition();
        orientation = at->getOrientation() * orientation;
        scale = at->getScale() * scale;
    }
}

} // namespace

ParticleElement::ParticleElement(Ogre::ParticleSystem& system)
    : m_system(system), m_oldQuota(static_cast<unsigned int>(system.getParticleQuota())) {}

void ParticleElement::setVisualParticleQuota2(unsigned int quota) {
    // Read before the quota is overwritten; afterwards the previous value would be lost.
    m_oldQuota = getVisualParticleQuota();
    m_system.setParticleQuota(quota);
}

unsigned int ParticleElement::getVisualParticleQuota() const {
    return static_cast<unsigned int>(m_system.getParticleQuota());
}

// The node is created without a parent, so nothing is drawn until start hangs it in the scene.
Effect::Effect(Ogre::SceneManager& sceneManager, const String& templateName, const EffectTemplate& effectTemplate,
               const String& nodeName)
    : m_template(effectTemplate), m_sceneManager(sceneManager), m_templateName(templateName),
      m_node(sceneManager.createSceneNode(nodeName)) {
    for (std::size_t i = 0; i < effectTemplate.systems.size(); ++i) {
        const EffectTemplate::System& system = effectTemplate.systems[i];
        Ogre::SceneNode* child = m_node->createChildSceneNode(system.offset);
        child->setScale(Ogre::Vector3(system.scale));
        // Particle systems are named after the node, as in "name/0" and "name/1", so a unique node
        // name keeps these unique too.
        Ogre::ParticleSystem* particles =
            sceneManager.createParticleSystem(nodeName + "/" + std::to_string(i), system.particleTemplate);
        particles->setKeepParticlesInLocalSpace(true);
        child->attachObject(particles);
        m_systemNodes.push_back(child);
        m_systems.push_back(particles);
    }
    // Filled once here, in template order, so the pointers GetElement gives out stay valid as long
    // as the effect.
    m_elements.reserve(m_systems.size());
    for (Ogre::ParticleSystem* particles : m_systems)
        m_elements.emplace_back(*particles);
}

// Needs the scene manager to be still alive. The node leaves its parent first, then the particle
// systems go, then the children that carried them, and the effect's own node last.
Effect::~Effect() {
    hangUnder(nullptr);
    for (Ogre::ParticleSystem* particles : m_systems)
        m_sceneManager.destroyParticleSystem(particles);
    for (Ogre::SceneNode* child : m_systemNodes)
        m_sceneManager.destroySceneNode(child);
    m_sceneManager.destroySceneNode(m_node);
}

// Wipes what the last holder left: transform, bones, flags, bound character and old particles. The
// quotas and m_allowed are kept, the latter because it is set through setAllowed and not by the
// holder.
void Effect::start(unsigned long id, EEffectType type, const EffectFlags& flags, Ogre::SceneNode* parent) {
    m_id = id;
    m_type = type;
    m_flags = flags;
    m_state = State::Running;
    m_age = m_lingerAge = 0.0f;
    m_stopped = m_freeWhenEnded = m_forced = m_lodHidden = false;
    m_visible = !flags.startHidden;
    m_bindCharacterId = 0xFFFFFFFF;
    m_boneSource = m_headToSource = nullptr;
    m_bone.clear();
    m_headToBone.clear();
    m_node->setPosition(Ogre::Vector3::ZERO);
    m_node->setOrientation(Ogre::Quaternion::IDENTITY);
    m_node->setScale(Ogre::Vector3::UNIT_SCALE);
    for (Ogre::ParticleSystem* particles : m_systems) {
        particles->clear();
        particles->setSpeedFactor(1.0f);
        particles->setEmitting(true);
        particles->setKeepParticlesInLocalSpace(true);
    }
    // Remembered so that SetBindNode with null can return the node here.
    m_defaultParent = parent;
    hangUnder(parent);
    // The flags above were written directly, so the node's visibility must be brought in line once
    // here.
    applyVisibility();
}

// Takes the node out of the scene, so it no longer depends on a parent that others may destroy,
// and drops the borrowed bone sources, which may not outlive the pause.
void Effect::park() {
    m_state = State::Ended;
    hangUnder(nullptr);
    for (Ogre::ParticleSystem* particles : m_systems) {
        particles->setEmitting(false);
        particles->clear();
    }
    m_boneSource = m_headToSource = nullptr;
}

void Effect::advance(float dt, const ITerrainHeightGetter* heights) {
    if (m_state == State::Ended || m_stopped)
        return;
    // Order matters: the turn to the head bone starts from the position the link bone has just
    // given.
    if (m_boneSource)
        followBone();
    if (m_headToSource)
        turnToHeadBone();
    if (heights && m_template.snap != EffectTemplate::Snap::None)
        snapToGround(*heights);
    if (m_state == State::Running) {
        m_age += dt;
        // A life of 0 or less never runs out. With a life of 2 and steps of 0.5, the fourth call
        // ends the effect, and the linger time starts counting with the fifth.
        if (m_template.life > 0.0f && m_age >= m_template.life)
            end();
        return;
    }
    // Particles only die while they are drawn: the linger time bounds the wait, and what is left then goes.
    m_lingerAge += dt;
    if (m_lingerAge >= m_template.linger || !particlesLeft()) {
        m_state = State::Ended;
        for (Ogre::ParticleSystem* particles : m_systems)
            particles->clear();
    }
}

// Only stops the emitters; particles already out live on until advance finds them gone or the
// linger time over.
void Effect::end() {
    m_state = State::Ending;
    m_lingerAge = 0.0f;
    for (Ogre::ParticleSystem* particles : m_systems)
        particles->setEmitting(false);
}

bool Effect::particlesLeft() const {
    for (const Ogre::ParticleSystem* particles : m_systems)
        if (particles->getNumParticles() > 0)
            return true;
    return false;
}

void Effect::followBone() {
    Ogre::Vector3 position, scale;
    Ogre::Quaternion orientation;
    if (!m_boneSource->GetBoneWorldTransform(m_bone, position, orientation, scale))
        return;
    // World values are written as local ones, which is right while the node hangs under the root,
    // where SetLinkBone puts it.
    m_node->setPosition(position);
    if (m_inheritRotation)
        m_node->setOrientation(orientation);
    if (m_inheritScale)
        m_node->setScale(scale);
}

void Effect::turnToHeadBone() {
    Ogre::Vector3 target, boneScale;
    Ogre::Quaternion boneOrientation;
    if (!m_headToSource->GetBoneWorldTransform(m_headToBone, target, boneOrientation, boneScale))
        return;
    const Ogre::Vector3 direction = target - GetWorldPosition();
    // With the target on the node itself there is no direction to turn to, so the old orientation
    // stays.
    if (direction.isZeroLength())
        return;
    // The node's orientation is relative to its parent, so the parent's world turn has to be taken
    // out. If the parent is already yawed by 90 degrees and the target needs 90, the node's own
    // turn is none.
    Ogre::Vector3 parentPosition = Ogre::Vector3::ZERO, parentScale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion parentOrientation = Ogre::Quaternion::IDENTITY;
    if (const Ogre::Node* parent = m_node->getParent())
        worldTransform(parent, parentPosition, parentOrientation, parentScale);
    // The node's z axis is its forward.
    m_node->setOrientation(parentOrientation.Inverse() * Ogre::Vector3::UNIT_Z.getRotationTo(direction));
}

// Keeps the world x and z and replaces the height, so a height set by the holder lasts only until
// the next advance.
void Effect::snapToGround(const ITerrainHeightGetter& heights) {
    Ogre::Vector3 world = GetWorldPosition();
    world.y = m_template.snap == EffectTemplate::Snap::Water ? heights.GetTerrainAndWaterHeight(world.x, world.z)
                                                             : heights.GetTerrainHeight(world.x, world.z);
    Ogre::Vector3 parentPosition = Ogre::Vector3::ZERO, parentScale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion parentOrientation = Ogre::Quaternion::IDENTITY;
    if (const Ogre::Node* parent = m_node->getParent())
        worldTransform(parent, parentPosition, parentOrientation, parentScale);
    // Undoes worldTransform's steps in reverse: offset, turn, scale. For ground at 16 under an
    // unturned parent at height 10 with scale 2, the local height is (16 - 10) / 2 = 3.
    m_node->setPosition((parentOrientation.Inverse() * (world - parentPosition)) / parentScale);
}

// Ogre refuses a child that already has a parent, so the node is removed from the old one first.
// Null only detaches it.
void Effect::hangUnder(Ogre::SceneNode* parent) {
    if (Ogre::Node* current = m_node->getParent()) {
        if (current == parent)
            return;
        current->removeChild(m_node);
    }
    if (parent)
        parent->addChild(m_node);
}

void Effect::setAllowed(bool allowed) {
    if (allowed != m_allowed) {
        m_allowed = allowed;
        applyVisibility();
    }
}

void Effect::setLodHidden(bool hidden) {
    if (hidden != m_lodHidden) {
        m_lodHidden = hidden;
        applyVisibility();
    }
}

// The three conditions are kept apart so that lifting one does not undo another: an effect its
// holder has hidden stays hidden when the level of detail shows it again.
void Effect::applyVisibility() {
    m_node->setVisible(m_visible && m_allowed && !m_lodHidden, /*cascade=*/true);
}

// An effect that has reached Ended cannot be revived here; that takes start. Emitting again does
// not reset m_age.
void Effect::SetActive(bool active) {
    if (!active && m_state == State::Running) {
        end();
    } else if (active && m_state == State::Ending) {
        m_state = State::Running;
        for (Ogre::ParticleSystem* particles : m_systems)
            particles->setEmitting(true);
    }
}

void Effect::SetBindNode(Ogre::SceneNode* node) {
    hangUnder(node ? node : m_defaultParent);
}

// Both parts are needed: the speed factor freezes the particles, while m_stopped makes advance
// return before it ages or moves the effect.
void Effect::Stop(bool stopped) {
    m_stopped = stopped;
    for (Ogre::ParticleSystem* particles : m_systems)
        particles->setSpeedFactor(stopped ? 0.0f : 1.0f);
}

void Effect::SetLinkBone(IEffectBoneSource* source, const String& bone, bool inheritRotation, bool inheritScale) {
    // An empty name counts as no source, so advance has only the pointer to test.
    m_boneSource = bone.empty() ? nullptr : source;
    m_bone = bone;
    m_inheritRotation = inheritRotation;
    m_inheritScale = inheritScale;
    // Bone transforms are world transforms.
    if (m_boneSource)
        hangUnder(m_sceneManager.getRootSceneNode());
}

// The node keeps its parent, unlike with SetLinkBone, because turnToHeadBone converts the turn
// into the parent's space.
void Effect::SetHeadToBone(IEffectBoneSource* source, const String& bone) {
    m_headToSource = bone.empty() ? nullptr : source;
    m_headToBone = bone;
}

IEffectElement* Effect::GetElement(std::size_t index) {
    return index < m_elements.size() ? &m_elements[index] : nullptr;
}

void Effect::SetVisible(bool visible) {
    if (visible != m_visible) {
        m_visible = visible;
        applyVisibility();
    }
}

String Effect::GetName() const {
    return m_node->getName();
}

void Effect::SetPosition(const Ogre::Vector3& position) {
    rk::os::placeNode(*m_node, position);
}

Ogre::Vector3 Effect::GetPosition() const {
    return m_node->getPosition();
}

void Effect::SetOrientation(const Ogre::Quaternion& orientation) {
    rk::os::turnNode(*m_node, orientation);
}

void Effect::SetRotation(const Ogre::Vector3& degrees, bool relative) {
    // One angle out of range rejects the whole turn, leaving the orientation as it was.
    if (!rk::os::isWithin(rk::os::Meaning::Angle, degrees))
        return;
    const Ogre::Quaternion turn = Ogre::Quaternion(Ogre::Degree(degrees.y), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Quaternion(Ogre::Degree(degrees.x), Ogre::Vector3::UNIT_X) *
                                  Ogre::Quaternion(Ogre::Degree(degrees.z), Ogre::Vector3::UNIT_Z);
    // Multiplying on the right turns about the node's own axes: a relative yaw on a rolled node
    // goes around its tilted y axis.
    m_node->setOrientation(relative ? m_node->getOrientation() * turn : turn);
}

void Effect::SetScale(const Ogre::Vector3& scale) {
    rk::os::scaleNode(*m_node, scale);
}

Ogre::Vector3 Effect::GetScale() const {
    return m_node->getScale();
}

// Particles kept in local space move with the node, so a trail needs the opposite setting. start
// switches tracking off again.
void Effect::SetTrackMode(bool track) {
    for (Ogre::ParticleSystem* particles : m_systems)
        particles->setKeepParticlesInLocalSpace(!track);
}

// Computed afresh from the parents, since advance may have moved the node a moment earlier.
Ogre::Vector3 Effect::GetWorldPosition() const {
    Ogre::Vector3 position, scale;
    Ogre::Quaternion orientation;
    worldTransform(m_node, position, orientation, scale);
    return position;
}

} // namespace OrvelEffect
