#pragma once
// A weapon trail: a ribbon swept by a moving edge, smoothed, in up to five textured layers and a distortion ribbon.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>
#include <OgreMemoryAllocatorConfig.h>
#include <OgreVector.h>

#include <array>
#include <vector>

class CManualObject;

namespace OrvelEngine {

/// The owner feeds two world points of the edge (the hilt and the tip) about thirty times a second with update
/// and shows or hides the strip; each update rewrites the ribbon's geometry from the newest sample (bright) to the
/// oldest (dark). A layer shows only once it has a texture: the owner gives each layer its material through
/// getManualObjSlash. Owns its manual objects, which hang on the node given at construction. Host thread only;
/// not copyable.
class OV_EXPORT OvStripEffect : public Ogre::FXAlloc {
public:
    /// The ribbon layers.
    static const int COUNT_SLASH_TEXTURES = 5;
    /// Samples a strip can keep.
    static constexpr int kMinPoints = 3;
    static constexpr int kMaxPoints = 32;

    /// Makes the hidden manual objects, named after `name` and this strip, on `node`. No samples until reset.
    OvStripEffect(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node, const String& name);
    virtual ~OvStripEffect();
    OvStripEffect(const OvStripEffect&) = delete;
    OvStripEffect& operator=(const OvStripEffect&) = delete;

    /// Keeps `count` samples, within kMinPoints..kMaxPoints; the next update fills them all.
    void reset(int count);
    /// Takes a new sample of the edge from `p1` to `p2`; `force` (or a hidden strip) fills every sample with it. An
    /// edge with a point outside the world is not taken.
    void update(const Ogre::Vector3& p1, const Ogre::Vector3& p2, bool force);
    /// Shows or hides; hiding a shown strip without `immediate` fades it out over as many updates as it has
    /// samples, and the strip then hides itself.
    void setVisible(bool visible, bool immediate);
    void setManualObjSlashVisible(bool visible);
    bool getManualObjSlashVisible() const { return m_slashVisible; }
    /// Tints the distortion ribbon.
    void setColor(const Ogre::ColourValue& colour) { m_colour = colour; }
    void setEnableDistort(bool enable) { m_distortEnabled = enable; }
    /// A layer with a texture name is shown with the strip; an empty name hides it. A layer outside 0..4 is
    /// ignored, as in setBlendMode.
    void setTexture(const String& name, unsigned int layer);
    /// Stored for the owner; the strip does not read it.
    void setBlendMode(int mode, unsigned int layer);
    /// Null for a layer outside 0..4.
    CManualObject* getManualObjSlash(int layer) const;
    CManualObject* getManualObjDistort() const { return m_distort; }

    int getPointCount() const { return m_pointCount; }
    int getControlCount() const { return m_controlCount; }
    int getSmoothedCount() const { return m_smoothedCount; }
    /// Updates left in a fade-out; 0 when not fading.
    int getFadeCounter() const { return m_fadeCounter; }
    const std::vector<Ogre::Vector3>& getSmoothedA() const { return m_smoothedA; }
    const std::vector<Ogre::Vector3>& getSmoothedB() const { return m_smoothedB; }

protected:
    void _updateManualObject();

private:
    static bool validLayer(unsigned int layer) { return layer < static_cast<unsigned int>(COUNT_SLASH_TEXTURES); }
    void applyVisible(bool visible);
    void writeSlash(CManualObject& slash);
    void writeDistort();

    Ogre::SceneManager* m_sceneManager;
    std::array<CManualObject*, COUNT_SLASH_TEXTURES> m_slash{};
    CManualObject* m_distort = nullptr;
    std::vector<Ogre::Vector3> m_controlA;
    std::vector<Ogre::Vector3> m_controlB;
    std::vector<Ogre::Vector3> m_smoothedA;
    std::vector<Ogre::Vector3> m_smoothedB;
    int m_pointCount = 0;
    int m_smoothedCount = 0;
    int m_subdivisions = 4;
    int m_controlCount = 0;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    bool m_needsReset = true;
    bool m_distortEnabled = false;
    std::array<int, COUNT_SLASH_TEXTURES> m_blendModes{};
    int m_fadeCounter = 0;
    bool m_slashVisible = false;
    std::array<bool, COUNT_SLASH_TEXTURES> m_textured{};
};

} // namespace OrvelEngine
