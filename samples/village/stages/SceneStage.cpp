// Stage "scene": the village as an engine scene. Houses and trees stand as groups on the terrain, a swaying tree
// animates and a house fades in; a decal plane, a fan and blob shadows lie on a slope.
#include "StageKit.h"
#include "Tour.h"
#include "VillageHost.h"
#include "generator/HouseSpots.h"

#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/object/OvDecalFan.h>
#include <OrvelEngine/scene/object/OvDecalPlane.h>
#include <OrvelEngine/scene/object/OvDecalShadow.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <rk/render/CManualObject.h>
#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreViewport.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace village {

namespace {
using OrvelEngine::OvGroup;
using OrvelEngine::OvScene;

// House spot i takes entry i % 3, so spots 0 to 4 get house_a, house_b, house_c, house_a, house_b.
// A file added here joins the rotation without any other change.
const char* const kHouseFiles[] = {"house_a.grp", "house_b.grp", "house_c.grp"};
const char* const kDecalMaterial = "Village/DecalMark";
const char* const kShadowMaterial = "Village/BlobShadow";
constexpr int kStageFrames = 30;
/// Trees around the houses, in grid cells like the house spots; the first one sways.
constexpr std::array<std::array<int, 2>, 4> kTreeCells{{{120, 140}, {100, 142}, {164, 142}, {130, 160}}};
/// Where the slope for the decals is searched, in world units: where the village's plateau falls away east.
constexpr float kSlopeSearchMinX = 320.0f;
constexpr float kSlopeSearchMaxX = 360.0f;
constexpr float kSlopeSearchMinZ = 250.0f;
constexpr float kSlopeSearchMaxZ = 320.0f;
constexpr float kSlopeSearchStep = 4.0f;
/// The middle of the houses.
const Ogre::Vector3 kVillageCentre(264.0f, 8.0f, 280.0f);
// Besides sizing the plane, this is the spacing of the decals along x and the reach of the height
// samples in findSlope(), so a change moves all three.
constexpr float kDecalSize = 8.0f;
constexpr float kFanRadius = 7.0f;
constexpr float kFanAngle = 90.0f;
constexpr float kShadowSize = 5.0f;
/// Decals float this far above the ground so that the ground does not hide them.
constexpr float kDecalLift = 0.05f;
/// The decal plane counts as lying on the slope when its corners differ in height by this much.
constexpr float kMinDecalRise = 0.3f;

// The height is left at 0 because stand() uses only x and z and reads the height from the terrain.
Ogre::Vector3 cellCentre(int column, int row) {
    return Ogre::Vector3(static_cast<float>(column) * kCellSize, 0.0f, static_cast<float>(row) * kCellSize);
}

/// A flat colour, lit by nothing, that draws over the ground it lies on.
void makeDecalMaterial(const char* name, const Ogre::ColourValue& colour) {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Materials belong to the global manager, not to the stage, and Ogre throws when a name is
    // created twice, so one that already exists is kept.
    if (materials.resourceExists(name))
        return;
    Ogre::Pass* pass = materials.create(name, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
    // With ambient and diffuse black, the sun and the ambient light add nothing, and the
    // self-illumination alone gives the colour.
    pass->setAmbient(Ogre::ColourValue::Black);
    pass->setDiffuse(Ogre::ColourValue::Black);
    pass->setSelfIllumination(colour);
    pass->setDepthBias(1.0f, 1.0f);
    pass->setCullingMode(Ogre::CULL_NONE);
}

/// A soft round shadow: black, most opaque in the middle and fading to nothing at the rim, blended over the ground.
void makeBlobShadowMaterial(const char* name) {
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name))
        return;
    constexpr int kSide = 64;
    constexpr float kDarkest = 0.7f;
    // All zero means black and fully transparent. The loop writes only the alpha byte, so the
    // colour stays black.
    std::vector<Ogre::uint8> pixels(kSide * kSide * 4, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Maps pixel centres to the range -1 to 1: x = 0 gives about -0.98 and x = 63 about
            // 0.98, so the blob is symmetric.
            const float dx = (x + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / kSide * 2.0f - 1.0f;
            // Falls with the squared distance from the middle. In the corners that square is about
            // 1.94, and the clamp keeps the negative result out of the cast to an unsigned byte.
            const float fade = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            // Offset 3 is the alpha byte of PF_BYTE_RGBA. Next to the middle the fade is almost 1,
            // giving 255 * 0.7 = 178; from the inscribed circle outwards it is 0.
            pixels[(y * kSide + x) * 4 + 3] = static_cast<Ogre::uint8>(255.0f * kDarkest * fade);
        }
    Ogre::Image image;
    // The image refers to the vector's memory instead of copying it, so pixels must stay alive
    // until loadImage() has made the texture.
    image.loadDynamicImage(pixels.data(), kSide, kSide, Ogre::PF_BYTE_RGBA);
    // No such file is needed: the texture is registered under this name, and the texture unit
    // below finds it by the same name.
    Ogre::TextureManager::getSingleton().loadImage(std::string(name) + ".png", Ogre::RGN_DEFAULT, image);
    Ogre::Pass* pass = materials.create(name, Ogre::RGN_DEFAULT)->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // A shadow that wrote depth could hide other blended surfaces lying at the same height, such
    // as an overlapping shadow.
    pass->setDepthWriteEnabled(false);
    pass->setDepthBias(1.0f, 1.0f);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->createTextureUnitState(std::string(name) + ".png")->setTextureAddressingMode(Ogre::TAM_CLAMP);
}

class SceneStage : public Stage {
public:
    const char* name() const override { return "scene"; }
    int frames() const override { return kStageFrames; }

    bool enter(VillageHost& host, std::string& why) override {
        m_scene = openVillageScene(host, "village scene", why);
        if (!m_scene)
            return false;
        m_camera = m_scene->createCamera("scene", /*makeDefault=*/true);
        m_render = std::make_unique<RkRender>(m_scene->getSceneMgr(), m_camera);
        lightScene(*m_scene->getSceneMgr(), "sun", Ogre::ColourValue(0.6f, 0.6f, 0.6f),
                   Ogre::Vector3(-0.4f, -1.0f, -0.3f), Ogre::ColourValue(0.7f, 0.7f, 0.65f));
        if (!placeGroups(why))
            return false;
        // This must come before placeCamera(), which aims from the m_slope found here.
        placeDecals();
        placeCamera();
        return true;
    }

    void update(float step) override {
        m_scene->advanceGroupAnimationTime(step);
        // The lowest level is recorded because a final level of 1 alone cannot tell a finished
        // fade from one that never began.
        m_lowestFade = std::min(m_lowestFade, m_fading->getFadeInLevel());
        for (OvGroup* tree : m_trees) {
            const Ogre::Vector3 at = tree->getSceneNode()->_getDerivedPosition();
            m_shadows->AddShadow(at.x, at.z, kShadowSize, kShadowSize);
        }
        // The plane lies at the slope point, the fan one kDecalSize to its west and this shadow
        // one to its east, so the three sit in a row.
        m_shadows->AddShadow(m_slope.x + kDecalSize, m_slope.z, kShadowSize, kShadowSize);
        // The mesh is built once per frame, after the shadows of the trees and of the slope have
        // been added.
        m_shadows->BuildMesh(kDecalLift);
        m_plane->SetPos(m_slope.x, m_slope.z, kDecalLift);
        m_fan->SetPos(m_slope.x - kDecalSize, m_slope.z, kDecalLift);
        m_scene->Render_Decals(*m_camera);
        m_render->Update(step);
    }

    bool check(const Picture& picture, std::string& why) override {
        if (!picture.looksDrawn()) {
            why = "the scene is not drawn: the picture is nearly uniform";
            return false;
        }
        // The count must match exactly, so a further group created in this scene would fail the
        // check just as a missing one does.
        if (m_scene->_getGroupNum() != static_cast<int>(kHouseSpots.size() + kTreeCells.size())) {
            why = "not every house and tree became a group";
            return false;
        }
        // The front tree is the swaying one, because placeGroups() gives the sway resource to
        // index 0 only.
        const RkAvatar* sway = m_trees.front()->getRkAvatar();
        if (!m_trees.front()->hasAnimation() || !sway || sway->getAnimationCurrTime() <= 0.0f) {
            why = "the swaying tree does not animate";
            return false;
        }
        // Levels such as 0.2, 0.6, 1.0 pass. A constant 1.0 fails the first test and a fade still
        // at 0.9 fails the second, so the fade must be complete within kStageFrames.
        if (m_lowestFade >= 1.0f || m_fading->getFadeInLevel() != 1.0f) {
            why = "the fading house did not fade in";
            return false;
        }
        const Ogre::AxisAlignedBox& decal = m_plane->getManualObject()->getBoundingBox();
        if (decal.isNull() || decal.getSize().y < kMinDecalRise) {
            why = "the decal plane does not follow the slope";
            return false;
        }
        return true;
    }

    // The explicit order matters: left to the destructor, members go in reverse order of
    // declaration, renderer first. The raw pointers to groups, decals and camera must not be used
    // after this.
    void leave(VillageHost&) override {
        // The groups' models go before the renderer that made them.
        m_scene.reset();
        m_render.reset();
    }

private:
    /// A group of a village file standing on the ground at a cell.
    OvGroup* stand(const std::string& name, const Ogre::SharedPtr<OrvelEngine::OvGroupResource>& resource,
                   const Ogre::Vector3& at) {
        // A null group is passed on to the caller, which tests it and sets the reason.
        OvGroup* group = m_scene->createGroupFromResource(resource, name, "", /*resetAnimation=*/true);
        if (group)
            group->getSceneNode()->setPosition(at.x, m_scene->getTerrainHeight(at.x, at.z, true), at.z);
        return group;
    }

    bool placeGroups(std::string& why) {
        for (size_t i = 0; i < kHouseSpots.size(); ++i) {
            const HouseSpot& spot = kHouseSpots[i];
            const auto resource = m_scene->_getGroupResource(kHouseFiles[i % std::size(kHouseFiles)]);
            OvGroup* house =
                resource ? stand("house" + std::to_string(i), resource, cellCentre(spot.column, spot.row)) : nullptr;
            // A missing file also ends up here as a null house, so one test covers the file, the
            // group and its model.
            if (!house || !house->getRkAvatar()) {
                why = "a house group has no model";
                return false;
            }
            // Overwritten on each turn, so the last house is the one that fades in. At least one
            // house spot is therefore required.
            m_fading = house;
        }
        m_fading->startToFadeIn();

        // The group file gives the swaying tree's name; its animation is set up here, as a host does.
        const auto sway = m_scene->_getGroupResource("tree_sway.grp");
        const auto tree = m_scene->_getGroupResource("tree.grp");
        if (!sway || !tree) {
            why = "the tree group files are missing";
            return false;
        }
        // Set on the resource before the loop, since stand() creates the group from it.
        sway->animationType = OrvelEngine::OvGroupResource::kSkeletalAnimation;
        sway->animationLoop = true;
        for (size_t i = 0; i < kTreeCells.size(); ++i) {
            OvGroup* placed =
                stand("tree" + std::to_string(i), i == 0 ? sway : tree, cellCentre(kTreeCells[i][0], kTreeCells[i][1]));
            if (!placed) {
                why = "a tree group was not placed";
                return false;
            }
            m_trees.push_back(placed);
        }
        return true;
    }

    /// The steepest ground of the search area.
    Ogre::Vector3 findSlope() const {
        Ogre::Vector3 best(kSlopeSearchMinX, 0.0f, kSlopeSearchMinZ);
        // Below any possible rise, so the first sample is always taken, even on flat ground.
        float steepest = -1.0f;
        for (float x = kSlopeSearchMinX; x <= kSlopeSearchMaxX; x += kSlopeSearchStep)
            for (float z = kSlopeSearchMinZ; z <= kSlopeSearchMaxZ; z += kSlopeSearchStep) {
                // Adds the height differences across 16 units in x and in z. Heights of 9 and 5
                // along x and 7 and 6 along z give 4 + 1 = 5.
                const float rise = std::fabs(m_scene->getTerrainHeight(x + kDecalSize, z, true) -
                                             m_scene->getTerrainHeight(x - kDecalSize, z, true)) +
                                   std::fabs(m_scene->getTerrainHeight(x, z + kDecalSize, true) -
                                             m_scene->getTerrainHeight(x, z - kDecalSize, true));
                // On a tie the earlier point stays, the one with the smaller x and then the
                // smaller z.
                if (rise > steepest) {
                    steepest = rise;
                    best = Ogre::Vector3(x, 0.0f, z);
                }
            }
        best.y = m_scene->getTerrainHeight(best.x, best.z, true);
        return best;
    }

    void placeDecals() {
        // Both materials are made first because the decals refer to them by name.
        makeDecalMaterial(kDecalMaterial, Ogre::ColourValue(0.9f, 0.15f, 0.1f));
        makeBlobShadowMaterial(kShadowMaterial);
        m_slope = findSlope();
        SMaterial mark;
        mark.materialName = kDecalMaterial;
        m_plane = m_scene->createDecalPlane("mark", "");
        m_plane->Create(kDecalSize, kDecalSize, mark);
        m_fan = m_scene->createDecalFan("fan", "");
        m_fan->Create(kFanRadius, kFanAngle, mark);
        m_fan->SetDir(Ogre::Vector3::NEGATIVE_UNIT_Z);
        m_shadows = m_scene->createDecalShadow("shadows", kShadowMaterial, "");
    }

    /// Above the slope's far side, looking over it to the houses.
    void placeCamera() {
        m_camera->setNearClipDistance(1.0f);
        m_camera->setFarClipDistance(1000.0f);
        m_camera->setPosition(m_slope + Ogre::Vector3(30.0f, 22.0f, 32.0f));
        // Aims 35% of the way from the slope to the houses, keeping both in view. From a slope at
        // x = 340 the aim is 340 - 76 * 0.35 = 313.4.
        m_camera->lookAt(m_slope + (kVillageCentre - m_slope) * 0.35f);
    }

    std::unique_ptr<OvScene> m_scene;
    std::unique_ptr<RkRender> m_render;
    Ogre::Camera* m_camera = nullptr;
    std::vector<OvGroup*> m_trees;
    OvGroup* m_fading = nullptr;
    // Starts at the full level, so it drops below 1 only if update() sees the house partly faded.
    float m_lowestFade = 1.0f;
    Ogre::Vector3 m_slope = Ogre::Vector3::ZERO;
    OrvelEngine::OvDecalPlane* m_plane = nullptr;
    OrvelEngine::OvDecalFan* m_fan = nullptr;
    OrvelEngine::OvDecalShadow* m_shadows = nullptr;
};

// The function makes a new stage on each call, so m_trees starts empty and m_lowestFade at 1.
const StageRegistration registration(/*order=*/20, [] { return std::unique_ptr<Stage>(new SceneStage); });
} // namespace

} // namespace village
