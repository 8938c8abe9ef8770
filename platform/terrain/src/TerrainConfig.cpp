/*
 * Turns a stream of key=value lines into a TerrainConfig, stopping at the first bad entry with its
 * reason in error. The config is reset to its defaults before the numbers are read, so optional
 * ones that are absent keep those defaults. File names and numbers are checked, while material
 * names, the data name and the weather entries are taken as they stand.
 */
#include "TerrainConfig.h"

#include <OgreConfigFile.h>

#include <cmath>
#include <cstdlib>

namespace Ogre {
namespace {

// A file name from the data may only name a file inside the resource locations.
bool isSafeResourceName(const String& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != String::npos)
        return false;
    // Whole path parts are compared, so maps/../x.png is refused while a..b.png passes.
    StringVector parts = StringUtil::split(name, "/\\");
    for (const String& part : parts)
        if (part == "..")
            return false;
    return true;
}

// A missing optional key succeeds without touching value, which leaves the caller's default in
// place.
bool readNumber(const ConfigFile& file, const String& key, float& value, bool required, String& error) {
    const String text = file.getSetting(key);
    if (text.empty()) {
        if (required)
            error = "missing " + key;
        return !required;
    }
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // The whole text must be used up: 2.5m stops at the m and is refused. strtof gives infinity on
    // overflow and accepts nan, so both need the finite test.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(parsed)) {
        error = key + " is not a number: " + text;
        return false;
    }
    value = parsed;
    return true;
}

bool readFileName(const ConfigFile& file, const String& key, String& value, bool required, String& error) {
    value = file.getSetting(key);
    // An optional file left out stays an empty string, by which later code knows there is none.
    if (value.empty()) {
        if (required)
            error = "missing " + key;
        return !required;
    }
    if (!isSafeResourceName(value)) {
        error = key + " names a file outside the resource locations: " + value;
        return false;
    }
    return true;
}

} // namespace

bool readTerrainConfig(const DataStreamPtr& stream, TerrainConfig& config, String& error) {
    ConfigFile file;
    file.load(stream, "=", /*trimWhitespace=*/true);
    config = TerrainConfig();
    config.dataName = file.getSetting("DataName");
    config.waterMaterial = file.getSetting("WaterMaterial");
    config.skyMaterial = file.getSetting("SkyMaterial");
    config.weather = file.getMultiSetting("Weather");
    // The key's presence decides, not its value, so a level of 0 still makes water.
    config.hasWater = !file.getSetting("WaterLevel").empty();
    const bool read = readFileName(file, "HeightMap", config.heightMap, true, error) &&
                      readFileName(file, "GridFlags", config.gridFlags, true, error) &&
                      readFileName(file, "ZoneMap", config.zoneMap, false, error) &&
                      readFileName(file, "BaseTexture", config.baseTexture, false, error) &&
                      readFileName(file, "ColourMap", config.colourMap, false, error) &&
                      readNumber(file, "VertexSpacing", config.vertexSpacing, true, error) &&
                      readNumber(file, "HeightScale", config.heightScale, true, error) &&
                      readNumber(file, "HeightOffset", config.heightOffset, false, error) &&
                      readNumber(file, "WaterLevel", config.waterLevel, false, error) &&
                      readNumber(file, "BaseTextureTiles", config.baseTextureTiles, false, error);
    if (!read)
        return false;
    // Height lookups divide by the spacing, so it cannot be 0.
    if (config.vertexSpacing <= 0.0f) {
        error = "VertexSpacing must be above 0";
        return false;
    }
    return true;
}

} // namespace Ogre
