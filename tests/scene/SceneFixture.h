#pragma once
// Scenes for tests: a scene on an Ogre root without a window, and a scene object of any kind that reports what
// happens to it.

#include "TestSupport.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/OvSceneObj.h>

#include <rk/terrain/OvOgrePlugin.h>

#include <OgreDefaultHardwareBufferManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scenetest {

/// A scene object of a chosen kind. Appends "<name>" to `destroyed` when it goes, and keeps the changed bits of
/// each flag report.
class ProbeObj : public OrvelEngine::OvSceneObj {
public:
    ProbeObj(OrvelEngine::OvScene* scene, int type, const std::string& name, std::vector<std::string>* destroyed)
        : OvSceneObj(scene, nullptr, name), m_type(type), m_destroyed(destroyed) {}
    ~ProbeObj() override {
        if (m_destroyed)
            m_destroyed->push_back(getName());
    }
    int getObjType() const override { return m_type; }

    std::vector<unsigned long> reports;

protected:
    void _onFlagUpdated(unsigned long changed) override { reports.push_back(changed); }

private:
    int m_type;
    std::vector<std::string>* m_destroyed;
};

/// An Ogre root with software buffers and the terrain plug-in, no render system: scenes build their graph and
/// terrain without drawing.
class SceneOnRoot : public ::testing::Test {
protected:
    SceneOnRoot();
    ~SceneOnRoot() override;

    /// A probe of that kind handed to the scene; the scene owns it.
    ProbeObj* addProbe(int type, const std::string& name);

    rktest::OgreRootOnly root;
    Ogre::DefaultHardwareBufferManager buffers;
    Ogre::OvOgrePlugin plugin;
    std::vector<std::string> destroyed;
    std::unique_ptr<OrvelEngine::OvScene> scene;
};

} // namespace scenetest
