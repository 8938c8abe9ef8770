// The village terrain: hills in the north, a valley with a pond in the east, a road through the village.
#include "Generator.h"
#include "HouseSpots.h"
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

namespace village {
namespace {

// Samples one height function at the corners of the map's cells, one more per side than there are
// cells, and derives the other maps from it. The flags and colours of a cell come from the same
// height samples that go into the height map, so water, slopes, sand and rock agree with the
// ground; zones depend on position only. The detail and sky textures, the materials and the
// configuration are written separately, and the configuration names the files and repeats some of
// the constants below.
constexpr int kSamples = kMapCells + 1;
/// World height of the brightest height sample.
constexpr float kHeightScale = 60.0f;
constexpr float kVillageHeight = 8.0f;
constexpr float kWaterLevel = 5.0f;
/// The village's flat ground and its zone, in cells.
constexpr float kVillageX = 130.0f;
constexpr float kVillageZ = 140.0f;
constexpr float kVillageRadius = 55.0f;
constexpr float kPondX = 196.0f;
constexpr float kPondRadius = 15.0f;
/// Rows of the east-west road and the column of the road north to the hills; half widths in cells.
constexpr int kRoadRow = 140;
constexpr int kNorthRoadColumn = 120;
constexpr int kRoadHalfWidth = 2;
/// Slopes steeper than this (height per world unit) cannot be walked.
constexpr float kSteepSlope = 0.9f;
constexpr int kBaseTextureSize = 128;
constexpr int kSkyTextureSize = 256;

// The three flags are separate bits and can be combined, while the zones below are plain values,
// one per cell.
constexpr std::uint8_t kBlockWalk = 0x01;
constexpr std::uint8_t kBlockAll = 0x02;
constexpr std::uint8_t kRoad = 0x04;
constexpr std::uint8_t kZoneWilds = 0;
constexpr std::uint8_t kZoneVillage = 1;
constexpr std::uint8_t kZoneHills = 2;

struct Colour {
    float r, g, b;
};

// Clamping the weight lets callers pass a sum such as a height ramp plus noise without
// overshooting either colour.
Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The edges may be given in falling order, which turns the ramp round: smoothstep(70, 10, v) is 0
// at v = 70, 0.5 at 40 and 1 at 10. They must differ, as their difference is the divisor.
float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The centre line winds between rows 82 and 110. The pond takes its own row from here too, about
// 84 at column 196, so it stays in the valley if the curve changes.
float valleyCentreZ(float u) {
    return 96.0f + 14.0f * std::sin(u / 37.0f);
}

bool onRoad(int u, int v) {
    const bool eastWest = std::abs(v - kRoadRow) <= kRoadHalfWidth;
    // The north arm ends on the centre row of the east-west road, so the two strips join without a
    // gap. Each is five cells wide, the centre and two on either side.
    const bool north = std::abs(u - kNorthRoadColumn) <= kRoadHalfWidth && v >= 40 && v <= kRoadRow;
    return eastWest || north;
}

bool inHouse(int u, int v, int margin) {
    return std::any_of(kHouseSpots.begin(), kHouseSpots.end(), [&](const HouseSpot& h) {
        return std::abs(u - h.column) <= h.halfWidth + margin && std::abs(v - h.row) <= h.halfDepth + margin;
    });
}

/// Ground height in world units at a sample.
float groundHeight(float u, float v) {
    float h = 10.0f + 3.0f * std::sin(u / 17.0f) * std::cos(v / 23.0f) + 2.0f * std::sin((u + v) / 11.0f);
    h += 28.0f * smoothstep(70.0f, 10.0f, v) * (0.7f + 0.3f * std::sin(u / 13.0f));
    const float valleyDistance = std::abs(v - valleyCentreZ(u));
    h -= 6.0f * smoothstep(24.0f, 4.0f, valleyDistance) * smoothstep(140.0f, 175.0f, u);
    const float pondDistance = std::hypot(u - kPondX, v - valleyCentreZ(kPondX));
    // The cap is 1.5 within 6 cells of the pond's centre, well under the water level, and rises
    // outwards. From 37.5 cells on it is h + 9.5, which is above h, so the minimum leaves the
    // ground there unchanged.
    h = std::min(h, 1.5f + 8.0f * smoothstep(kPondRadius * 0.4f, kPondRadius * 1.6f, pondDistance) +
                        h * smoothstep(kPondRadius * 1.2f, kPondRadius * 2.5f, pondDistance));
    const float villageDistance = std::hypot(u - kVillageX, v - kVillageZ);
    // Applied last so that it overrides hills, valley and pond: full village height up to 33 cells
    // from the centre, then a blend that ends at 55.
    return h + (kVillageHeight - h) * smoothstep(kVillageRadius, kVillageRadius * 0.6f, villageDistance);
}

std::vector<float> makeHeights() {
    std::vector<float> heights(kSamples * kSamples);
    for (int v = 0; v < kSamples; ++v)
        for (int u = 0; u < kSamples; ++u)
            heights[v * kSamples + u] =
                std::clamp(groundHeight(static_cast<float>(u), static_cast<float>(v)), 0.0f, kHeightScale);
    return heights;
}

float at(const std::vector<float>& heights, int u, int v) {
    return heights[v * kSamples + u];
}

std::uint8_t cellFlag(const std::vector<float>& heights, int u, int v) {
    // Edges and houses are settled first and block outright. The later tests can read the samples
    // at u + 1 and v + 1 because the height grid has one more sample per side than there are
    // cells.
    if (u == 0 || v == 0 || u == kMapCells - 1 || v == kMapCells - 1 || inHouse(u, v, 0))
        return kBlockWalk | kBlockAll;
    const float corners[] = {at(heights, u, v), at(heights, u + 1, v), at(heights, u, v + 1),
                             at(heights, u + 1, v + 1)};
    const auto [low, high] = std::minmax_element(std::begin(corners), std::end(corners));
    // Checked before the road, so a road cell that dips under water or is too steep is blocked and
    // does not get the road flag. One corner below the water level is enough.
    if (*low < kWaterLevel || (*high - *low) / kCellSize > kSteepSlope)
        return kBlockWalk;
    return onRoad(u, v) ? kRoad : 0;
}

std::uint8_t cellZone(int u, int v) {
    if (std::hypot(u - kVillageX, v - kVillageZ) < kVillageRadius)
        return kZoneVillage;
    return v < 60 ? kZoneHills : kZoneWilds;
}

Colour cellColour(const std::vector<float>& heights, int u, int v, float noise) {
    const Colour meadow{0.34f, 0.56f, 0.22f};
    const Colour dryGrass{0.58f, 0.60f, 0.30f};
    const Colour rock{0.52f, 0.48f, 0.42f};
    const Colour sand{0.80f, 0.72f, 0.50f};
    const Colour road{0.66f, 0.55f, 0.38f};
    const Colour yard{0.52f, 0.42f, 0.30f};
    const float h = at(heights, u, v);
    // The slope adds the height differences along two edges of the cell, unlike cellFlag, which
    // takes the range of the four corners. Rock therefore does not mark exactly the cells that are
    // too steep to walk.
    const float slope = std::abs(at(heights, u + 1, v) - h) + std::abs(at(heights, u, v + 1) - h);
    // Each layer is mixed over the one before, so the order decides what shows: grass, rock, sand,
    // then road or yard. Dry grass starts at height 12 and is complete at 32, shifted by the
    // noise.
    Colour c = mix(meadow, dryGrass, (h - 12.0f) / 20.0f + noise);
    c = mix(c, rock, smoothstep(0.9f, 1.8f, slope / kCellSize));
    c = mix(c, sand, smoothstep(kWaterLevel + 1.5f, kWaterLevel, h));
    if (onRoad(u, v))
        c = mix(c, road, 0.85f + noise);
    else if (inHouse(u, v, 2))
        c = mix(c, yard, 0.7f);
    return c;
}

std::uint8_t toByte(float channel) {
    // Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void writeMaps(const std::filesystem::path& folder) {
    const std::vector<float> heights = makeHeights();
    std::vector<std::uint16_t> samples(heights.size());
    // The heights were clamped to 0..kHeightScale, so the result fits 16 bits: the village's 8
    // becomes 8 / 60 * 65535 = 8738.
    for (std::size_t k = 0; k < heights.size(); ++k)
        samples[k] = static_cast<std::uint16_t>(std::lround(heights[k] / kHeightScale * 65535.0f));
    writeGrey16Png(folder / "village_height.png", kSamples, kSamples, samples);

    // A fixed seed repeats the same noise on each run with the same standard library. One value is
    // drawn per cell in row order, so changing the loop order changes the picture.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.08f, 0.08f);
    std::vector<std::uint8_t> flags(kMapCells * kMapCells);
    std::vector<std::uint8_t> zones(flags.size());
    std::vector<std::uint8_t> colours(flags.size() * 3);
    for (int v = 0; v < kMapCells; ++v) {
        for (int u = 0; u < kMapCells; ++u) {
            const int k = v * kMapCells + u;
            flags[k] = cellFlag(heights, u, v);
            zones[k] = cellZone(u, v);
            const Colour c = cellColour(heights, u, v, noise(random));
            colours[3 * k] = toByte(c.r);
            colours[3 * k + 1] = toByte(c.g);
            colours[3 * k + 2] = toByte(c.b);
        }
    }
    writeGreyPng(folder / "village_flags.png", kMapCells, kMapCells, flags);
    writeGreyPng(folder / "village_zones.png", kMapCells, kMapCells, zones);
    writeRgbPng(folder / "village_colour.png", kMapCells, kMapCells, colours);
}

// A light, grainy detail that the colour map is multiplied with.
void writeTextures(const std::filesystem::path& folder) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> grain(0.82f, 1.0f);
    std::vector<std::uint8_t> detail(kBaseTextureSize * kBaseTextureSize * 3);
    for (std::size_t p = 0; p < detail.size(); p += 3) {
        // One grain value serves the three channels of a texel, so the grain varies in brightness
        // and not in hue.
        const float g = grain(random);
        detail[p] = toByte(g * 0.97f);
        detail[p + 1] = toByte(g);
        detail[p + 2] = toByte(g * 0.93f);
    }
    writeRgbPng(folder / "village_grass.png", kBaseTextureSize, kBaseTextureSize, detail);

    // The dome maps the texture's centre overhead and its edges to the horizon.
    const Colour zenith{0.30f, 0.52f, 0.86f};
    const Colour horizon{0.80f, 0.88f, 0.96f};
    std::vector<std::uint8_t> sky(kSkyTextureSize * kSkyTextureSize * 3);
    const float half = kSkyTextureSize / 2.0f;
    for (int y = 0; y < kSkyTextureSize; ++y) {
        for (int x = 0; x < kSkyTextureSize; ++x) {
            // The distance is 1 at the middle of an edge and about 1.41 in the corners, where mix
            // clamps it to the plain horizon colour.
            const float r = std::hypot(x - half, y - half) / half;
            const float cloud = 0.5f + 0.5f * std::sin(x / 9.0f + std::sin(y / 13.0f) * 2.0f) * std::sin(y / 7.0f);
            Colour c = mix(zenith, horizon, r);
            // Only the peaks of the wave pattern above 0.75 become cloud, and at most half white
            // is mixed in, so the sky's gradient stays visible through them.
            c = mix(c, Colour{1.0f, 1.0f, 1.0f}, smoothstep(0.75f, 1.0f, cloud) * 0.5f);
            const int k = 3 * (y * kSkyTextureSize + x);
            sky[k] = toByte(c.r);
            sky[k + 1] = toByte(c.g);
            sky[k + 2] = toByte(c.b);
        }
    }
    writeRgbPng(folder / "village_sky.png", kSkyTextureSize, kSkyTextureSize, sky);
}

void writeText(const std::filesystem::path& file, const char* text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open leaves the stream in its failed state as well, so one test after writing
    // covers both cases.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void writeMaterialsAndConfig(const std::filesystem::path& folder) {
    writeText(folder / "village_terrain.material", R"(material Village/Sky
{
    technique
    {
        pass
        {
            lighting off
            depth_write off
            fog_override true none
            texture_unit
            {
                texture village_sky.png
                tex_address_mode clamp
            }
        }
    }
}

material Village/Water
{
    technique
    {
        pass
        {
            scene_blend alpha_blend
            depth_write off
            ambient 0.12 0.30 0.42
            diffuse 0.18 0.42 0.58 0.62
            specular 0.9 0.9 0.9 1.0 48
        }
    }
}
)");
    // HeightScale and WaterLevel repeat kHeightScale and kWaterLevel as text. Change them
    // together, or the maps will be read at another scale than they were made for.
    writeText(folder / "village.cfg", R"(# The village terrain; the format is described in docs/data-formats.md.
DataName=village
HeightMap=village_height.png
VertexSpacing=2
HeightScale=60
GridFlags=village_flags.png
ZoneMap=village_zones.png
WaterLevel=5
WaterMaterial=Village/Water
BaseTexture=village_grass.png
BaseTextureTiles=64
ColourMap=village_colour.png
SkyMaterial=Village/Sky
)");
}

} // namespace

void writeTerrain(const std::filesystem::path& folder) {
    writeMaps(folder);
    writeTextures(folder);
    writeMaterialsAndConfig(folder);
}

} // namespace village
