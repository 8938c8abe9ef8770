#pragma once
// The base of every object a scene places and registers.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreMemoryAllocatorConfig.h>

#include <cstdint>

namespace OrvelEngine {

class OvScene;

/// The kind of a scene object: what getObjType returns, and the index of the scene's name map for that kind.
namespace SceneObjType {
inline constexpr int Avatar = 0;
inline constexpr int Group = 1;
/// Lines and wire boxes share one map.
inline constexpr int Line = 2;
/// No kind uses it; its map stays empty.
inline constexpr int Unused = 3;
inline constexpr int Instance = 4;
inline constexpr int DecalPlane = 5;
inline constexpr int DecalShadow = 6;
inline constexpr int EnvSound = 7;
inline constexpr int Timer = 8;
inline constexpr int Logic = 9;
inline constexpr int ExtraLight = 10;
inline constexpr int SceneEffect = 11;
inline constexpr int DecalFan = 12;
/// Number of kinds, and of the scene's name maps.
inline constexpr int Count = 13;
} // namespace SceneObjType

/// Bits of a scene object's flags word with accessors of their own. Bit 1 has no accessor; the bits not named here
/// are free for the host.
namespace SceneObjFlag {
inline constexpr unsigned long Collidable = 2;
inline constexpr unsigned long CastShadow = 4;
inline constexpr unsigned long ShowBoundingBox = 8;
inline constexpr unsigned long PauseAnimation = 16;
/// What resetFlag reports as changed, whatever changed: the low eight bits.
inline constexpr unsigned long LowBits = 0xFF;
} // namespace SceneObjFlag

/// Abstract base of every object a scene creates, registers and destroys: a name, a kind, an optional uid, the
/// scene node that places it, a flags word whose changes are reported to the derived class, a reference count
/// kept for the host and a free user string.
///
/// Created by a factory of OvScene, which registers it; destroyed by the scene (OvScene::deleteObj, deleteAllObjs
/// or the scene's destruction), whatever the reference count says. The node is borrowed: neither this base nor its
/// destructor detaches or destroys it. Host thread only.
class OV_EXPORT OvSceneObj : public Ogre::SceneObjAllocatedObject {
public:
    /// Stores the three (each may be null); registers nothing: the scene's factories do that.
    OvSceneObj(OvScene* scene, Ogre::SceneNode* node, const String& name);
    virtual ~OvSceneObj();
    OvSceneObj(const OvSceneObj&) = delete;
    OvSceneObj& operator=(const OvSceneObj&) = delete;

    /// The kind: one of SceneObjType.
    virtual int getObjType() const = 0;

    /// Advances the object's animation by a time step in seconds; `visible` tells whether it is in view.
    virtual void advanceAnimationTime(float timeStep, bool visible);
    virtual void updateWorldBoundingBox();
    virtual void setDiffuseColor(const Ogre::ColourValue& colour);
    virtual void setSelfIllumination(const Ogre::ColourValue& colour);
    virtual void resetDiffuseColor();
    /// The world-space box of the scene node; a null box without a node.
    virtual const Ogre::AxisAlignedBox& getWorldBoundingBox() const;
    virtual void refresh();
    virtual Ogre::SceneNode* getSceneNode() { return m_sceneNode; }
    virtual void setSceneNode(Ogre::SceneNode* node) { m_sceneNode = node; }

    /// Never changes: the key under which the scene registers the object.
    const String& getName() const { return m_name; }
    /// The owning scene; may be null.
    OvScene* getScene() { return m_scene; }

    /// 0 means no uid.
    unsigned int getUID() const { return m_uid; }
    /// Stores the uid and, when the object has a scene, registers it there under the uid (replacing an earlier
    /// object of that uid). The old uid stays registered; a uid set without a scene is never registered.
    void setUID(unsigned int uid);

    /// The scene's group pass skips a group whose flag is false.
    bool hasAnimation() const { return m_hasAnimation; }
    void setHasAnimation(bool animated) { m_hasAnimation = animated; }

    void setCollidable(bool on) { setBit(SceneObjFlag::Collidable, on); }
    bool getCollidable() const { return checkFlag(SceneObjFlag::Collidable); }
    void setCastShadow(bool on) { setBit(SceneObjFlag::CastShadow, on); }
    bool getCastShadow() const { return checkFlag(SceneObjFlag::CastShadow); }
    void setShowBoundingBox(bool on) { setBit(SceneObjFlag::ShowBoundingBox, on); }
    bool getShowBoundingBox() const { return checkFlag(SceneObjFlag::ShowBoundingBox); }
    void setPauseAnimation(bool on) { setBit(SceneObjFlag::PauseAnimation, on); }
    bool getPauseAnimation() const { return checkFlag(SceneObjFlag::PauseAnimation); }

    /// Sets the bits of the mask, then reports the mask as changed.
    void setFlag(unsigned long mask);
    /// Clears the bits of the mask, then reports the mask as changed.
    void clearFlag(unsigned long mask);
    /// Replaces the whole word, then reports SceneObjFlag::LowBits as changed.
    void resetFlag(unsigned long flags);
    /// True when any bit of the mask is set.
    bool checkFlag(unsigned long mask) const { return (m_flags & mask) != 0; }
    unsigned long getFlags() const { return m_flags; }

    void setUserString(const String& text) { m_userString = text; }
    const String& getUserString() const { return m_userString; }

    /// A count for the host: starts at 1 and never destroys anything, also below zero.
    int getRef() const { return m_refCount; }
    int incRef() { return ++m_refCount; }
    int decRef() { return --m_refCount; }

protected:
    /// Called after every flag change with the bits that changed (or were said to).
    virtual void _onFlagUpdated(unsigned long changedBits);

    /// What timers, logic objects, sounds, extra lights and instances do on a flag change: the node shows its
    /// bounding box exactly when SceneObjFlag::ShowBoundingBox is set. Nothing without a node.
    void showBoundingBoxByFlag();

private:
    void setBit(unsigned long bit, bool on);

    String m_name;
    std::uint32_t m_flags = 0;
    OvScene* m_scene;
    Ogre::SceneNode* m_sceneNode;
    std::uint32_t m_uid = 0;
    int m_refCount = 1;
    String m_userString;
    bool m_hasAnimation = true;
};

} // namespace OrvelEngine
