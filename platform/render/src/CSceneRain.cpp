/*
 * Simulates rain as a column of short vertical lines around a position. Update is the driver: it
 * fits the number of drops to the density, lets them fall, moves the node and rebuilds the line
 * geometry. Drops are stored relative to the node, so the whole column follows m_position without
 * touching them.
 */
#include <rk/render/CSceneRain.h>

#include <rk/render/RkRender.h>

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMath.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "SceneDrawing.h"

RK_DEFINE_INSTANCE(CSceneRain);

namespace {

const char* const kRainMaterial = "rk/rain";
const Ogre::ColourValue kRainColour(0.75f, 0.8f, 0.9f, 0.6f);

Ogre::Vector3 randomDrop(float radius) {
    const float angle = Ogre::Math::RangeRandom(0, Ogre::Math::TWO_PI);
    // The square root spreads drops evenly over the disc. A random 0.25 gives half the radius,
    // which encloses a quarter of the area; without the root half the drops would crowd in there.
    const float distance = radius * Ogre::Math::Sqrt(Ogre::Math::UnitRandom());
    return {distance * Ogre::Math::Cos(angle), Ogre::Math::RangeRandom(0, CSceneRain::kColumnHeight),
            distance * Ogre::Math::Sin(angle)};
}

} // namespace

CSceneRain::CSceneRain() : m_streaks(std::make_unique<rkrender::SceneDrawable>()) {}

CSceneRain::~CSceneRain() {
    _dropScene();
}

// Before the node exists only the flag is stored.
void CSceneRain::SetActive(bool active) {
    m_active = active;
    if (m_streaks->node)
        m_streaks->node->setVisible(active);
}

void CSceneRain::Update() {
    if (!m_streaks->make())
        return;
    m_streaks->object->setDynamic(true);
    // Density is limited to 0 to 1 before scaling, so the count stays between none and
    // kMaxStreaks.
    const size_t wanted = size_t(Ogre::Math::Clamp(m_density, 0.0f, 1.0f) * float(kMaxStreaks));
    if (m_drops.size() > wanted)
        m_drops.resize(wanted);
    while (m_drops.size() < wanted)
        m_drops.push_back(randomDrop(m_radius));
    for (Ogre::Vector3& drop : m_drops) {
        drop.y -= kFallPerUpdate;
        // A drop that passes the ground starts again at the top in the same place, so the count
        // holds without new random numbers.
        if (drop.y < 0)
            drop = Ogre::Vector3(drop.x, kColumnHeight, drop.z);
    }
    m_streaks->node->setPosition(m_position);
    rebuild();
    SetActive(true);
}

void CSceneRain::rebuild() {
    Ogre::ManualObject& streaks = *m_streaks->object;
    streaks.clear();
    // With no drops the cleared object is left without a section, so begin and end are not called
    // around zero vertices.
    if (m_drops.empty())
        return;
    streaks.begin(rkrender::ownMaterial(kRainMaterial, rkrender::blendedVertexColours),
                  Ogre::RenderOperation::OT_LINE_LIST);
    for (const Ogre::Vector3& drop : m_drops) {
        streaks.position(drop);
        streaks.colour(kRainColour);
        streaks.position(drop + Ogre::Vector3(0, kStreakLength, 0));
        streaks.colour(kRainColour);
    }
    streaks.end();
}

// The drops go with the scene objects, so the next Update that gets a scene starts from a fresh
// random column.
void CSceneRain::_dropScene() {
    m_streaks->drop();
    m_drops.clear();
}
