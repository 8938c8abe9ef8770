#pragma once
// The terrain config file: what a terrain is made of, as named in the file.

#include <OgreDataStream.h>
#include <OgreString.h>
#include <OgreStringVector.h>

namespace Ogre {

struct TerrainConfig {
    String dataName;
    String heightMap;
    float vertexSpacing = 1.0f;
    float heightScale = 1.0f;
    float heightOffset = 0.0f;
    String gridFlags;
    String zoneMap;
    bool hasWater = false;
    float waterLevel = 0.0f;
    String waterMaterial;
    String baseTexture;
    float baseTextureTiles = 1.0f;
    String colourMap;
    String skyMaterial;
    StringVector weather;
};

/// Reads a config; false with the reason in error when a required key is missing or a value is out of range.
bool readTerrainConfig(const DataStreamPtr& stream, TerrainConfig& config, String& error);

} // namespace Ogre
