#pragma once
// A real terrain scene manager over a walk grid drawn as text, written into a scratch folder.

#include "TestSupport.h"

#include <rk/terrain/OvOgrePlugin.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreDefaultHardwareBufferManager.h>

#include <string>
#include <vector>

namespace navtest {

/// One string a row, one character a cell: '.' open, '#' walls a walker but not a flyer, 'X' stops both,
/// 'R' road. Rows run along world z, columns along world x; the grid must be square. Cells are 1 world unit.
using GridRows = std::vector<std::string>;

/// A terrain of one grid at a time. Software buffers stand in for a render system.
class GridTerrain {
public:
    GridTerrain();
    ~GridTerrain();
    GridTerrain(const GridTerrain&) = delete;
    GridTerrain& operator=(const GridTerrain&) = delete;

    /// Loads a terrain with this grid, replacing the last.
    void load(const GridRows& rows);
    Ogre::OvTerrainSceneManager& manager() { return *m_manager; }

private:
    rktest::OgreRootOnly m_root;
    Ogre::DefaultHardwareBufferManager m_buffers;
    Ogre::OvOgrePlugin m_plugin;
    rktest::ScratchDir m_data;
    Ogre::OvTerrainSceneManager* m_manager = nullptr;
    int m_loads = 0;
};

/// An open grid of size x size cells.
GridRows openGrid(int size);

} // namespace navtest
