#pragma once
// A bare scene graph: an Ogre root without window, software buffers in place of a render system, and one generic
// scene manager.

#include "TestSupport.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace objecttest {

class SceneGraph {
public:
    SceneGraph() : manager(root.root().createSceneManager()) { Ogre::MaterialManager::getSingleton().initialise(); }
    /// Meshes go before the software buffers that hold their vertices.
    ~SceneGraph() {
        root.root().destroySceneManager(manager);
        Ogre::MeshManager::getSingleton().removeAll();
    }
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    /// A new named child of the root node, as the scene's factories give an object.
    Ogre::SceneNode* node(const Ogre::String& name) { return manager->getRootSceneNode()->createChildSceneNode(name); }

    rktest::OgreRootOnly root;
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::SceneManager* manager;
};

} // namespace objecttest
