#pragma once
// A terrain scene manager over data files written by the test into a scratch folder.

#include "TestSupport.h"

#include <rk/terrain/OvOgrePlugin.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreLog.h>

#include <cstdint>
#include <string>
#include <vector>

namespace terraintest {

/// Writes a grey PNG of 8 or 16 bits; values row by row from the top.
void writeGreyPng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint16_t>& values,
                  int bitDepth);

/// Collects the critical log lines.
class CriticalLines : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override {
        if (level == Ogre::LML_CRITICAL)
            lines.push_back(message);
    }
    std::vector<std::string> lines;
};

/// The small terrain most tests share: 5 x 5 height samples 2 units apart, height(i, j) = i * j, a 2 x 2 grid of
/// 4-unit cells with flags {0, 1; 2, 4} and zones {3, 7; 0, 255}, water at 0.5.
extern const char* const kSmallTerrainConfig;
void writeSmallTerrain(const rktest::ScratchDir& scratch);

/// Makes the files of a terrain visible to Ogre's resource groups, in a group of its own.
void addResourceFolder(const std::filesystem::path& folder);

} // namespace terraintest
