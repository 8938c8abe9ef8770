#pragma once
// A coloured poly-line kept for the host.

#include "OrvelEngine/scene/OvSceneObj.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <vector>

namespace OrvelEngine {

/// A list of points with a colour and a dirty flag, kept for the host (kind SceneObjType::Line). It draws nothing:
/// `update` only clears the flag. Created by OvScene::createLine on a child node of its own, which the destructor
/// destroys. Host thread only.
///
/// Indices outside 0 .. getNumPoints() - 1 touch nothing: `getPoint` then gives the origin and `updatePoint` does
/// nothing.
class OV_EXPORT OvLine : public OvSceneObj {
public:
    /// `flag` is the third argument of OvScene::createLine; it is kept and not read.
    OvLine(OvScene* scene, Ogre::SceneNode* node, const String& name, bool flag);
    /// Destroys the scene node through its scene manager.
    ~OvLine() override;

    int getObjType() const override { return SceneObjType::Line; }

    /// Does not touch the dirty flag.
    virtual void setColor(const Ogre::ColourValue& colour) { m_colour = colour; }
    /// White until set.
    virtual const Ogre::ColourValue& getColor() const { return m_colour; }
    /// Keeps the first points; added points are at the origin until `updatePoint`. A negative count empties the
    /// list. Does not touch the dirty flag.
    virtual void setNumPoints(int count);
    /// A point outside the world is not taken, by this and by updatePoint.
    virtual void addPoint(const Ogre::Vector3& point);
    virtual int getNumPoints() const { return static_cast<int>(m_points.size()); }
    virtual const Ogre::Vector3& getPoint(int index) const;
    virtual void updatePoint(int index, const Ogre::Vector3& point);
    /// Empties the list and clears the dirty flag.
    virtual void clearPoints();
    /// Clears the dirty flag.
    virtual void update() { m_dirty = false; }

    /// Set by addPoint and updatePoint, cleared by clearPoints and update.
    bool isDirty() const { return m_dirty; }
    bool getFlag() const { return m_flag; }

private:
    bool inRange(int index) const { return index >= 0 && index < getNumPoints(); }

    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    std::vector<Ogre::Vector3> m_points;
    bool m_dirty = false;
    bool m_flag;
};

} // namespace OrvelEngine
