#pragma once
// What the scene's own drawers (ocean, rain, old-movie look) share: their materials and a
// manual object on a node of its own in the current scene.

#include <OgrePrerequisites.h>

namespace rkrender {

/// The material `name` in Ogre's internal group, made with `setUp` on first use.
Ogre::MaterialPtr ownMaterial(const Ogre::String& name, void (*setUp)(Ogre::Pass&));

/// An unlit pass drawing its vertex colours, alpha-blended, both faces.
void blendedVertexColours(Ogre::Pass& pass);

/// A manual object hung on its own node under the root of RkRender's scene.
struct SceneDrawable {
    Ogre::SceneNode* node = nullptr;
    Ogre::ManualObject* object = nullptr;

    /// False when there is no scene; true when made now or before.
    bool make();
    void drop();
};

} // namespace rkrender
