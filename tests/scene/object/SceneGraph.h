#pragma once
// A bare scene graph for objects that only need nodes: an Ogre root without window and one generic scene manager.

#include "TestSupport.h"

#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace objecttest {

class SceneGraph {
public:
    SceneGraph() : manager(root.root().createSceneManager()) {}
    ~SceneGraph() { root.root().destroySceneManager(manager); }
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    /// A new named child of the root node, as the scene's factories give an object.
    Ogre::SceneNode* node(const Ogre::String& name) { return manager->getRootSceneNode()->createChildSceneNode(name); }

    rktest::OgreRootOnly root;
    Ogre::SceneManager* manager;
};

} // namespace objecttest
