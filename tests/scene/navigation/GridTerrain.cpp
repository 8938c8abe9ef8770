/*
 * Turns a grid drawn as text into a real Ogre terrain for navigation tests. The constructor makes
 * one terrain scene manager; each load then converts the characters to flag bytes, writes a config
 * and two grey images to a scratch folder and has the manager read them. All heights are zero, so
 * only the flags tell cells apart.
 */
#include "GridTerrain.h"

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <png.h>

#include <cstdint>
#include <stdexcept>

namespace navtest {
namespace {

// values must hold size x size bytes, row by row; the stride of 0 tells libpng that the rows are
// packed.
void writeGreyPng(const std::filesystem::path& file, int size, const std::vector<std::uint8_t>& values) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_GRAY;
    if (!png_image_write_to_file(&image, file.c_str(), 0, values.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + file.string());
}

// Any character without a case of its own counts as open ground, not just '.'.
std::uint8_t flagOf(char cell) {
    switch (cell) {
    case '#':
        return 0x01;
    case 'X':
        return 0x02;
    case 'R':
        return 0x04;
    default:
        return 0;
    }
}

} // namespace

GridTerrain::GridTerrain() {
    Ogre::MaterialManager::getSingleton().initialise();
    // Installing the plugin makes the type known that createSceneManager looks up by name, so it
    // comes first.
    m_plugin.install();
    m_manager = static_cast<Ogre::OvTerrainSceneManager*>(
        m_root.root().createSceneManager(Ogre::OvTerrainSceneManager::TYPE_NAME, "navigation"));
}

GridTerrain::~GridTerrain() {
    // Runs while the root, buffers and plugin still exist, as members are destroyed after this
    // body.
    m_root.root().destroySceneManager(m_manager);
}

void GridTerrain::load(const GridRows& rows) {
    const int size = static_cast<int>(rows.size());
    std::vector<std::uint8_t> flags;
    for (const std::string& row : rows)
        for (const char cell : row)
            flags.push_back(flagOf(cell));
    if (flags.size() != static_cast<std::size_t>(size) * size)
        throw std::invalid_argument("the grid must be square");

    // A fresh folder and names each time: a resource location lists its files when it is added.
    const std::string stem = "grid" + std::to_string(++m_loads);
    m_data.write(stem + "/" + stem + ".cfg", "DataName=" + stem + "\nHeightMap=" + stem +
                                                 "_heights.png\nVertexSpacing=1\nHeightScale=1\nGridFlags=" + stem +
                                                 "_flags.png\n");
    const std::filesystem::path folder = m_data.path() / stem;
    // Heights belong to cell corners and flags to cells, so 4 x 4 cells need 5 x 5 heights.
    writeGreyPng(folder / (stem + "_heights.png"), size + 1,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(size + 1) * (size + 1), 0));
    writeGreyPng(folder / (stem + "_flags.png"), size, flags);
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.string(), "FileSystem", "Navigation");
    m_manager->setWorldGeometry(stem + ".cfg");
}

GridRows openGrid(int size) {
    return GridRows(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '.'));
}

} // namespace navtest
