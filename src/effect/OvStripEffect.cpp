/*
 * Draws a ribbon that trails a moving edge, such as a blade's, given as two points per update. The
 * points enter two histories of control points, one for each side; a B-spline smooths these, and
 * the result is written into the slash layers and an optional distortion ribbon. reset sizes the
 * buffers and has to come before update can do anything. Hiding normally starts a countdown in
 * updates, during which the ribbon shrinks and dims before the objects are hidden.
 */
#include "OrvelEngine/effect/OvStripEffect.h"

#include "OrvelEngine/shell/OvUtil.h"
#include "data/ValueBounds.h"

#include <rk/render/CManualObject.h>

#include <OgreSceneNode.h>

#include <algorithm>
#include <cstdint>

namespace OrvelEngine {

namespace {

/// Render queues: the ribbons after the scene's effects, the distortion after the ribbons.
constexpr Ogre::uint8 kSlashQueue = 92;
constexpr Ogre::uint8 kDistortQueue = 95;
/// Samples the newest point is written into each update.
constexpr int kHeadSamples = 3;
/// Brightness of the distortion ribbon at the newest sample.
constexpr float kDistortStrength = 0.75f;
/// Near the newest sample the mirrored edge has no red, which marks it for the distortion pass.
constexpr float kDistortHead = 0.1f;
/// Components of a point, for the B-spline's packed output.
constexpr int kPackedStride = 3;

CManualObject* makeObject(const String& name, Ogre::uint8 queue, Ogre::SceneNode* node) {
    auto* object = new CManualObject(name);
    object->setVisible(false);
    object->setRenderQueueGroup(queue);
    if (node)
        node->attachObject(object);
    return object;
}

} // namespace

OvStripEffect::OvStripEffect(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node, const String& name)
    : m_sceneManager(sceneManager) {
    // The object's own address goes into the names, so that strips living at the same time under
    // one name do not clash.
    const String base = name + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    m_distort = makeObject("Distort" + base, kDistortQueue, node);
    for (int i = 0; i < COUNT_SLASH_TEXTURES; ++i)
        m_slash[i] = makeObject("Slash" + base + std::to_string(i), kSlashQueue, node);
}

OvStripEffect::~OvStripEffect() {
    // The manual objects belong to this class; the scene node they are attached to does not.
    delete m_distort;
    for (CManualObject* slash : m_slash)
        delete slash;
}

void OvStripEffect::reset(int count) {
    m_pointCount = std::clamp(count, kMinPoints, kMaxPoints);
    m_controlCount = m_pointCount + 4;
    // With 5 subdivisions, a point count of 10 gives 14 control points and 4 * 11 = 44 smoothed
    // samples. BSplineCurveCV receives only bare pointers to these buffers, so this formula and
    // the control count must change together.
    m_smoothedCount = (m_subdivisions - 1) * (m_pointCount + 1);
    m_controlA.assign(m_controlCount, Ogre::Vector3::ZERO);
    m_controlB.assign(m_controlCount, Ogre::Vector3::ZERO);
    m_smoothedA.assign(m_smoothedCount, Ogre::Vector3::ZERO);
    m_smoothedB.assign(m_smoothedCount, Ogre::Vector3::ZERO);
    m_needsReset = true;
}

void OvStripEffect::update(const Ogre::Vector3& p1, const Ogre::Vector3& p2, bool force) {
    // An edge outside the world would carry the ribbon's bounds with it.
    if (m_controlCount == 0 || !data::isWithin(data::Meaning::Position, p1) ||
        !data::isWithin(data::Meaning::Position, p2))
        return;
    // Starting afresh puts every control point on the current edge. The ribbon then begins with no
    // length instead of stretching from where it was last seen.
    if (force || !m_slashVisible || m_needsReset) {
        std::fill(m_controlA.begin(), m_controlA.end(), p2);
        std::fill(m_controlB.begin(), m_controlB.end(), p1);
        m_needsReset = false;
    } else {
        // Moves the samples from index 2 onwards one place towards the tail and drops the oldest.
        // Index 2 holds the last of the three head copies, so each earlier edge survives once in
        // the history while the newest stands three times at the front.
        std::copy_backward(m_controlA.begin() + kHeadSamples - 1, m_controlA.end() - 1, m_controlA.end());
        std::copy_backward(m_controlB.begin() + kHeadSamples - 1, m_controlB.end() - 1, m_controlB.end());
        // While fading no new sample comes in, so the ribbon drains.
        if (m_fadeCounter == 0) {
            std::fill_n(m_controlA.begin(), kHeadSamples, p2);
            std::fill_n(m_controlB.begin(), kHeadSamples, p1);
        }
    }
    if (m_slashVisible) {
        BSplineCurveCV(m_controlCount, m_controlA.data(), m_smoothedA.data(), nullptr, m_subdivisions, kPackedStride);
        BSplineCurveCV(m_controlCount, m_controlB.data(), m_smoothedB.data(), nullptr, m_subdivisions, kPackedStride);
        _updateManualObject();
    }
    // Counts updates, not seconds, so the length of the fade depends on how often update is
    // called.
    if (m_fadeCounter >= 1 && --m_fadeCounter == 0) {
        m_distort->setVisible(false);
        setManualObjSlashVisible(false);
    }
}

// A gradual hide only starts the countdown, and repeating it does not restart it. A gradual show
// cancels a running fade. An immediate call, or a gradual hide of a ribbon already hidden, goes
// straight to the objects.
void OvStripEffect::setVisible(bool visible, bool immediate) {
    if (!immediate) {
        if (visible) {
            m_fadeCounter = 0;
        } else if (m_slashVisible) {
            // One update per control point is enough for the last edge to move through the whole
            // history.
            if (m_fadeCounter == 0)
                m_fadeCounter = m_controlCount;
            return;
        }
    }
    applyVisible(visible);
}

void OvStripEffect::applyVisible(bool visible) {
    m_distort->setVisible(m_distortEnabled && visible);
    setManualObjSlashVisible(visible);
}

void OvStripEffect::setManualObjSlashVisible(bool visible) {
    for (int i = 0; i < COUNT_SLASH_TEXTURES; ++i)
        m_slash[i]->setVisible(visible && m_textured[i]);
    m_slashVisible = visible;
}

void OvStripEffect::setTexture(const String& name, unsigned int layer) {
    // Only whether the layer has a texture is recorded; setManualObjSlashVisible uses it to leave
    // untextured layers hidden. A layer out of range is ignored.
    if (validLayer(layer))
        m_textured[layer] = !name.empty();
}

void OvStripEffect::setBlendMode(int mode, unsigned int layer) {
    if (validLayer(layer))
        m_blendModes[layer] = mode;
}

CManualObject* OvStripEffect::getManualObjSlash(int layer) const {
    return layer >= 0 && validLayer(static_cast<unsigned int>(layer)) ? m_slash[layer] : nullptr;
}

void OvStripEffect::_updateManualObject() {
    // The writers divide by the sample count minus one, so a single sample would divide by zero.
    if (m_smoothedCount < 2)
        return;
    for (CManualObject* slash : m_slash)
        writeSlash(*slash);
    if (m_distortEnabled && m_fadeCounter == 0)
        writeDistort();
    else
        m_distort->setVisible(false);
}

void OvStripEffect::writeSlash(CManualObject& slash) {
    if (slash.getNumSections() > 0)
        slash.beginUpdate(0);
    // With 14 control points and 7 updates left the whole ribbon is at half strength, on top of
    // the falloff towards the tail.
    const float fade =
        m_fadeCounter > 0 ? static_cast<float>(m_fadeCounter) / static_cast<float>(m_controlCount) : 1.0f;
    const float last = static_cast<float>(m_smoothedCount - 1);
    for (int j = 0; j < m_smoothedCount; ++j) {
        const float t = 1.0f - static_cast<float>(j) / last;
        const float a = t * fade;
        for (int side = 0; side < 2; ++side) {
            // Vertices go in pairs, side A and then side B of the same sample, with the texture
            // running across the pair and along the ribbon.
            slash.position(side == 0 ? m_smoothedA[j] : m_smoothedB[j]);
            slash.colour(a, a, a, a);
            slash.textureCoord(static_cast<float>(side), t);
        }
    }
    slash.end();
}

void OvStripEffect::writeDistort() {
    if (m_distort->getNumSections() > 0)
        m_distort->beginUpdate(0);
    const float last = static_cast<float>(m_smoothedCount - 1);
    for (int j = 0; j < m_smoothedCount; ++j) {
        const float t = static_cast<float>(j) / last;
        const float w = (1.0f - t) * kDistortStrength;
        const Ogre::Vector3& edge = m_smoothedA[j];
        // Mirrors side A through side B, which makes this ribbon twice as wide and centred on B:
        // with A at 0 and B at 1, the far edge is at 2.
        const Ogre::Vector3 mirrored = m_smoothedB[j] * 2.0f - edge;
        m_distort->position(edge);
        // Red carries the bare weight, from 0.75 at the newest sample to 0 at the oldest; the set
        // colour only scales green and blue.
        m_distort->colour(w, w * m_colour.g, w * m_colour.b, 1.0f);
        m_distort->textureCoord(t, 1.0f);
        m_distort->position(mirrored);
        m_distort->colour(t < kDistortHead ? 0.0f : w, w * m_colour.g, w * m_colour.b, 1.0f);
        m_distort->textureCoord(t, 0.0f);
    }
    m_distort->end();
}

} // namespace OrvelEngine
