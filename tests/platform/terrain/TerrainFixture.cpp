/*
 * Produces the input of the terrain tests: grey PNG maps and a config text that names them go into
 * a scratch folder, which is then registered with Ogre so that a terrain can be loaded by the
 * config's file name. Callers write the files before they load.
 */
#include "TerrainFixture.h"

#include <OgreResourceGroupManager.h>

#include <png.h>

#include <stdexcept>

namespace terraintest {

void writeGreyPng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint16_t>& values,
                  int bitDepth) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // 16-bit values go out as they are, two bytes a sample; 8-bit ones are first narrowed to
    // bytes, so a value above 255 would wrap.
    image.format = bitDepth == 16 ? PNG_FORMAT_LINEAR_Y : PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> bytes(values.begin(), values.end());
    const void* data = bitDepth == 16 ? static_cast<const void*>(values.data()) : bytes.data();
    if (!png_image_write_to_file(&image, file.c_str(), 0, data, 0, nullptr))
        throw std::runtime_error("cannot write " + file.string());
}

const char* const kSmallTerrainConfig = "DataName=small\n"
                                        "HeightMap=heights.png\n"
                                        "VertexSpacing=2\n"
                                        "HeightScale=65.535\n"
                                        "GridFlags=flags.png\n"
                                        "ZoneMap=zones.png\n"
                                        "WaterLevel=0.5\n"
                                        "SkyMaterial=Small/NoSuchSky\n"
                                        "Weather=rain\n"
                                        "Weather=snow\n";

void writeSmallTerrain(const rktest::ScratchDir& scratch) {
    std::vector<std::uint16_t> heights;
    // j is the row and runs along z, i runs along x. The far corner stores 1000 * 4 * 4 = 16000,
    // which HeightScale turns into 16000 / 65535 * 65.535 = 16 units.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i)
            heights.push_back(static_cast<std::uint16_t>(1000 * i * j));
    writeGreyPng(scratch.path() / "heights.png", 5, 5, heights, 16);
    writeGreyPng(scratch.path() / "flags.png", 2, 2, {0, 1, 2, 4}, 8);
    writeGreyPng(scratch.path() / "zones.png", 2, 2, {3, 7, 0, 255}, 8);
    scratch.write("small.cfg", kSmallTerrainConfig);
}

void addResourceFolder(const std::filesystem::path& folder) {
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.string(), "FileSystem", "TerrainTest");
}

} // namespace terraintest
