// A walking crowd: the engine's work for each character and frame against plain Ogre posing the same skeleton, a
// whole drawn frame against plain Ogre entities of the same mesh and animation, and the cost per character as the
// crowd grows.
#include "AllocationCount.h"
#include "EngineFixture.h"
#include "RatioReporter.h"
#include "TestSupport.h"

#include <OrvelEngine/avatar/OgreAvatar.h>
#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarAppearanceManager.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacter.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/character/OvCharacterMotionEventListener.h>
#include <OrvelEngine/character/OvCharacterMotionManager.h>
#include <OrvelEngine/scene/OvScene.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkRender.h>

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreBone.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreKeyFrame.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSkeletonSerializer.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace OrvelEngine;

// Times a walking crowd run by the engine and sets it beside plain Ogre working on the same model.
// One World, built on first use, starts the engine, writes a generated skeleton, mesh and XML
// tables to a scratch folder and loads them back by file name. The engine benchmarks ask it for a
// crowd of a given size, aim the camera and run frames; the plain crowds are built from the same
// mesh file in a scene manager of their own and taken down afterwards. Viewport, Ogre root and
// resource names are shared, so a benchmark has to leave them usable for the next.
constexpr float kFrameSeconds = 1.0f / 30.0f;
// Keep this a multiple of the five chains in makeSkeleton: 30 / 5 gives six links each. With 32
// the division would still give six, only 30 bones would be made, and the loops up to kBones would
// ask for handles that do not exist.
constexpr int kBones = 30;
constexpr float kWalkSeconds = 1.0f;
// kKind and kWalk repeat ids written out in kTables (the Character Id and the Motion Id), so a
// change here needs the same change in the XML text.
constexpr unsigned int kKind = 1;
constexpr unsigned int kWalk = 1;
/// Characters stand this far apart, in rows of kRowLength.
constexpr float kSpacing = 1.5f;
// An index becomes a place by remainder and quotient: character 120 is column 20 of row 2, so it
// stands at x = 30, z = -3.
constexpr int kRowLength = 50;
/// Far enough that no walker arrives while the benchmark runs.
constexpr float kTargetDistance = 100000.0f;
// Upper bound on the wait for models in crowd(): each pass sleeps at least 1 ms, so the wait ends
// after some 20 seconds at the earliest if the models never finish loading.
constexpr int kLoadPasses = 20000;

/// A figure of kBones bones: a spine of six, then two arms and two legs of six each, each bone one box.
Ogre::SkeletonPtr makeSkeleton(const std::string& name) {
    auto skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(name, Ogre::RGN_DEFAULT, /*isManual=*/true));
    skeleton->load();
    constexpr int kChains = 5;
    constexpr int kChainLength = kBones / kChains;
    // Positions are relative to the parent bone, so the four limb entries are offsets from the end
    // of the spine, not from the ground.
    const Ogre::Vector3 starts[kChains] = {
        {0, 0.9f, 0}, {0.25f, 0.6f, 0}, {-0.25f, 0.6f, 0}, {0.1f, -0.1f, 0}, {-0.1f, -0.1f, 0}};
    const Ogre::Vector3 steps[kChains] = {
        {0, 0.1f, 0}, {0.06f, -0.06f, 0}, {-0.06f, -0.06f, 0}, {0, -0.15f, 0}, {0, -0.15f, 0}};
    for (int chain = 0; chain < kChains; ++chain)
        for (int link = 0; link < kChainLength; ++link) {
            // Handles run chain by chain without gaps: link 2 of chain 3 gets 3 * 6 + 2 = 20. The
            // loops below and in writeMesh rely on every handle from 0 to kBones - 1 being there.
            const auto handle = static_cast<unsigned short>(chain * kChainLength + link);
            Ogre::Bone* bone = skeleton->createBone("b" + std::to_string(handle), handle);
            // Inside a chain the parent is the bone before. The first link of a limb hangs off
            // bone 5, the last of the spine, which exists already because chain 0 is built first;
            // bone 0 alone has no parent and becomes the root.
            const unsigned short parent = link > 0 ? handle - 1 : chain == 0 ? Ogre::ushort(-1) : kChainLength - 1;
            if (parent != Ogre::ushort(-1))
                skeleton->getBone(parent)->addChild(bone);
            bone->setPosition(link == 0 ? starts[chain] : steps[chain]);
        }
    // Has to come after all bones are placed and before any pose is applied: skinning measures
    // each bone's movement from this pose, and the key rotations below are relative to it.
    skeleton->setBindingPose();
    Ogre::Animation* walk = skeleton->createAnimation("walk", kWalkSeconds);
    for (unsigned short handle = 0; handle < kBones; ++handle) {
        Ogre::NodeAnimationTrack* track = walk->createNodeTrack(handle, skeleton->getBone(handle));
        // Gives neighbouring bones different swings, from 10 degrees (handle 0, 7, 14) up to 28
        // degrees (handle 6, 13, 20).
        const float swing = 10.0f + static_cast<float>(handle % 7) * 3.0f;
        // Five keys a quarter of the walk apart. The first and last are equal, so the loop closes
        // without a jump.
        const float angles[] = {0, swing, 0, -swing, 0};
        for (int key = 0; key < 5; ++key)
            track->createNodeKeyFrame(kWalkSeconds * static_cast<float>(key) / 4)
                ->setRotation(Ogre::Quaternion(Ogre::Degree(angles[key]), Ogre::Vector3::UNIT_X));
    }
    return skeleton;
}

/// One box per bone, each vertex bound to its bone.
void writeMesh(const std::filesystem::path& file, const std::string& skeletonName, const Ogre::SkeletonPtr& skeleton) {
    // Only a vehicle for the export: the benchmarks use the file written from it, never this
    // object, which is removed at the end under its own name.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("crowd export", Ogre::RGN_DEFAULT);
    // Loaded, so that removing it frees what it holds.
    mesh->load();
    // The name stored in the mesh file is that of the exported skeleton file, not of the skeleton
    // passed in, because whoever loads the mesh looks the skeleton up by this name.
    mesh->setSkeletonName(skeletonName);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->setMaterialName("Crowd/Cloth");
    sub->useSharedVertices = false;
    // The submesh takes ownership and frees this together with itself, as it does not use the
    // shared vertices.
    sub->vertexData = new Ogre::VertexData();
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    // The normal starts at byte 12, right after the three position floats. A vertex is thus 24
    // bytes or six floats, which is the 24 given to the vertex buffer and the 6 that
    // vertices.size() is divided by.
    declaration->addElement(0, 12, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    std::vector<float> vertices;
    std::vector<Ogre::uint16> indices;
    Ogre::AxisAlignedBox bounds;
    const Ogre::Vector3 normals[6] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                      Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                      Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
    for (unsigned short handle = 0; handle < kBones; ++handle) {
        // The skeleton still stands in its binding pose, as no animation has been applied to it,
        // so this is the bone's place in model space. Called on a posed skeleton it would build
        // the boxes in the wrong places.
        const Ogre::Vector3 centre = skeleton->getBone(handle)->_getDerivedPosition();
        for (const Ogre::Vector3& n : normals) {
            // u and v span the face, and u x v equals n. The corners therefore run anticlockwise
            // seen from outside, the winding Ogre keeps under its default culling.
            const Ogre::Vector3 u = n.perpendicular();
            const Ogre::Vector3 v = n.crossProduct(u);
            // Index of the face's first vertex, taken before its corners are added. Thirty bones
            // with six faces of four corners make 720 vertices, well within 16-bit indices.
            const auto base = static_cast<Ogre::uint16>(vertices.size() / 6);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                // The offset along n puts the face 0.05 from the centre and the corners reach 0.05
                // to each side, so the boxes are 0.1 wide.
                const Ogre::Vector3 p = centre + (n + u * c[0] + v * c[1]) * 0.05f;
                vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
                // The vertex has just been appended, so its index is the count less one: after the
                // first insert 6 / 6 - 1 = 0. One assignment of weight 1 lets the vertex follow
                // its bone rigidly.
                sub->addBoneAssignment(
                    Ogre::VertexBoneAssignment{static_cast<unsigned int>(vertices.size() / 6 - 1), handle, 1.0f});
                bounds.merge(p);
            }
            // Two triangles sharing the diagonal from corner 0 to corner 2; for base 4 the indices
            // are 4, 5, 6 and 4, 6, 7.
            indices.insert(indices.end(),
                           {base, static_cast<Ogre::uint16>(base + 1), static_cast<Ogre::uint16>(base + 2), base,
                            static_cast<Ogre::uint16>(base + 2), static_cast<Ogre::uint16>(base + 3)});
        }
    }
    sub->vertexData->vertexCount = vertices.size() / 6;
    // The last argument asks for a shadow copy in main memory. The exporter reads the buffers
    // back, which a write-only buffer does not allow without one; the index buffer below needs it
    // for the same reason.
    auto vertexBuffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        24, sub->vertexData->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), vertices.data());
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);
    auto indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data());
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexCount = indices.size();
    // Ogre does not work bounds out from hand-filled buffers, and it culls by them, so they are
    // set before the export and travel in the file.
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(bounds.getHalfSize().length());
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.string());
    Ogre::MeshManager::getSingleton().remove(mesh);
}

// File name and content of each table. They are tied together by names and ids: the avatar name
// joins character, appearance and motion, and the File entries have to match the mesh and skeleton
// that writeContent() exports.
constexpr const char* kTables[][2] = {
    {"Characters.xml", R"(<?xml version="1.0" encoding="GB2312" ?>
<Characters><Character Id="1" AvatarName="crowd" AppearanceID="1" /></Characters>
)"},
    {"AvatarAppearances.xml", R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarAppearances><Avatar Name="crowd"><AppearanceGroup Name="all" SuitID="-1"><Appearance Id="1" Name="walker">
<Skins><Skin Channel="0" File="crowd_body.mdl" /></Skins></Appearance></AppearanceGroup></Avatar></AvatarAppearances>
)"},
    {"AvatarMotions.xml", R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarMotions Version="1"><Avatar Name="crowd"><Motion Id="1" Name="walk"><Animations>
<Animation Name="walk" File="crowd.skl" /></Animations></Motion></Avatar></AvatarMotions>
)"},
    {"AvatarMotionEvent.xml", R"(<?xml version="1.0" encoding="GB2312" ?>
<AvatarMotionEvent Version="1"><Event CharId="1"><Motion Id="1"><Events>
<Event ID="1" Type="13" ActionFrame="6" RndSoundFile="step.wav" /><Event ID="2" Type="13" ActionFrame="21" RndSoundFile="step.wav" />
<Event ID="3" Type="2" ActionFrame="3" Visible="1" SlashID="1" /><Event ID="4" Type="2" ActionFrame="24" Visible="0" SlashID="1" />
</Events></Motion></Event></AvatarMotionEvent>
)"},
};

/// Counts the events it hears, as a host's listener would react to them.
class CountingListener : public OvCharacterMotionEventListener {
public:
    void onMotionEvent(OvCharacter*, OvCharacterMotionEvent*, Ogre::AnimationState*, float) override { ++heard; }
    long heard = 0;
};

/// One engine on a window with a scene, the renderer, the crowd's content and tables, for the whole run.
struct World {
    // The members are initialised before this body runs, so the engine and its singletons are
    // already up when the content is written and loaded.
    World() {
        writeContent();
        scene = std::make_unique<OvScene>("crowd", "", nullptr);
        camera = scene->createCamera("crowd camera", /*makeDefault=*/true);
        render = std::make_unique<RkRender>(scene->getSceneMgr(), camera);
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.setScene(scene.get());
        characters.setMotionEventListener(&listener);
        render->SetRolePosition(Ogre::Vector3::ZERO);
    }
    ~World() {
        // The characters go first, while their scene is still there, and the manager then drops
        // its pointers to the scene and the listener. Both die with this World, and the listener
        // does so before the engine, which is declared ahead of it.
        if (auto* characters = OvCharacterManager::getSingletonPtr()) {
            characters->destroyAllChars();
            characters->setScene(nullptr);
            characters->setMotionEventListener(nullptr);
        }
        scene.reset();
        render.reset();
    }

    void writeContent() {
        // Made under the name that writeMesh() gives the submesh, so that the boxes find their
        // material.
        Ogre::MaterialPtr cloth = Ogre::MaterialManager::getSingleton().create("Crowd/Cloth", Ogre::RGN_DEFAULT);
        cloth->getTechnique(0)->getPass(0)->setDiffuse(0.7f, 0.4f, 0.3f, 1.0f);
        // Named apart from the file crowd.skl, so that the copy in memory and the one later loaded
        // from disk cannot clash in the skeleton manager.
        Ogre::SkeletonPtr skeleton = makeSkeleton("crowd export.skl");
        Ogre::SkeletonSerializer().exportSkeleton(skeleton.get(), (content.path() / "crowd.skl").string());
        writeMesh(content.path() / "crowd_body.mdl", "crowd.skl", skeleton);
        // Released only now, because writeMesh() still reads the bone positions from it.
        Ogre::SkeletonManager::getSingleton().remove(skeleton);
        for (const auto& [name, text] : kTables)
            content.write(name, text);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Ogre lists a folder's files when the location is added, so all files have to be written
        // before this line to be found by name.
        groups.addResourceLocation(content.path().string(), "FileSystem", Ogre::RGN_DEFAULT);
        groups.initialiseResourceGroup(Ogre::RGN_DEFAULT);
        OvAvatarAppearanceManager::getSingleton().loadXMLFile("AvatarAppearances.xml");
        OvCharacterMotionManager::getSingleton().loadXMLFile("AvatarMotions.xml");
        OvCharacterMotionManager::getSingleton().loadXMLFile_Event("AvatarMotionEvent.xml");
        OvCharacterManager::getSingleton().loadXMLFile("Characters.xml");
    }

    /// Exactly `count` walking characters in rows in front of the player, their looks applied.
    void crowd(int count) {
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        // The benchmark library may call a benchmark function several times to settle the
        // iteration count. A crowd of the right size is kept as it is, still walking, instead of
        // being built and loaded again.
        if (characters.getCharMapSize() == count)
            return;
        characters.destroyAllChars();
        // The pointers are not owned here; the manager has just destroyed the characters they
        // named.
        walkers.clear();
        for (int i = 0; i < count; ++i) {
            OvCharacter* walker = characters.createChar(static_cast<unsigned int>(i + 1), kKind);
            const Ogre::Vector3 at(static_cast<float>(i % kRowLength) * kSpacing, 0.0f,
                                   -static_cast<float>(i / kRowLength) * kSpacing);
            walker->setPosition(at, true);
            walkers.push_back(walker);
        }
        // Models arrive over several loader updates, so the loader is pumped until each one is
        // there. Waiting here keeps loading out of the timed loops.
        for (int pass = 0; pass < kLoadPasses && !allLoaded(); ++pass) {
            OvAvatarLoader::getSingleton().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (OvCharacter* walker : walkers) {
            walker->setMotion(kWalk, /*loop=*/true, false, false, false);
            walker->setMoveSpeed(0.5f);
            // Each walker gets a target straight ahead of its own place, so the rows keep their
            // shape.
            walker->moveTo(walker->getPosition() + Ogre::Vector3(0.0f, 0.0f, -kTargetDistance), false);
        }
    }

    bool allLoaded() const {
        for (OvCharacter* walker : walkers)
            if (!walker->getAvatar() || !walker->getAvatar()->isLoaded())
                return false;
        return true;
    }

    /// Looking over the crowd, or away from it (nothing seen, nothing posed).
    void look(bool atCrowd) {
        // The viewport is set each time because BM_PlainFrame puts a camera of its own there.
        engine.host->getRenderDevice()->getViewport()->setCamera(camera);
        // Half a row is 50 * 1.5 / 2 = 37.5, which centres the view on the rows. The crowd stands
        // at z = 0 and below, so the second target, at z = 200 and level with the camera, turns it
        // the other way.
        camera->setPosition(kRowLength * kSpacing / 2, 25.0f, 30.0f);
        if (atCrowd)
            camera->lookAt(kRowLength * kSpacing / 2, 0.0f, -10.0f);
        else
            camera->lookAt(kRowLength * kSpacing / 2, 25.0f, 200.0f);
    }

    /// The engine's per-frame entry points that a host calls for its characters.
    void characterFrame() {
        OvCharacterManager& characters = OvCharacterManager::getSingleton();
        characters.updateFrame(kFrameSeconds);
        characters.checkEvent(kFrameSeconds);
        characters.sortAvatarByPos();
        scene->advanceAnimationTime(kFrameSeconds);
    }

    static constexpr int kSide = 256;
    // Declared before the engine, so that it is destroyed after it and the folder outlives
    // whatever still uses its files.
    rktest::ScratchDir content;
    rktest::StartedHost engine{kSide, "crowd bench"};
    std::unique_ptr<OvScene> scene;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<RkRender> render;
    CountingListener listener;
    std::vector<OvCharacter*> walkers;
};

World& world() {
    static World instance;
    return instance;
}

/// The engine's work for each character and frame: the camera looks away, so that no model is posed or drawn; the
/// models' cull marks are put back between frames (untimed) so that the render sort sees every one.
void BM_CrowdLogic(benchmark::State& state) {
    World& w = world();
    const auto count = static_cast<int>(state.range(0));
    w.crowd(count);
    w.look(/*atCrowd=*/false);
    // A few untimed frames let one-off work after a new crowd settle before the measurement.
    for (int warm = 0; warm < 3; ++warm)
        w.characterFrame();
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (OvCharacter* walker : w.walkers)
            walker->getAvatar()->getOgreAvatar()->getRkAvatar()->SetCullOut(false);
        // Read after the cull marks are put back, so that only the frame itself is counted. The
        // counter covers the whole process, so allocations by other threads during the frame are
        // in the figure too.
        const long before = crowdbench::allocationCount();
        state.ResumeTiming();
        w.characterFrame();
        allocations += crowdbench::allocationCount() - before;
    }
    state.counters[rkbench::kUnitsCounter] = count;
    // kAvgIterations divides the sum by the number of iterations: 1,200 allocations over 400
    // frames are reported as 3.
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CrowdLogic)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Imports the crowd's mesh under a name of its own; the caller removes it.
Ogre::MeshPtr importCrowdMesh(const std::string& name) {
    // World must exist already, since it writes the file and registers its folder. The name has to
    // be free as well: Ogre refuses a second resource of the same name, which is why callers
    // remove the mesh after each run.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    mesh->load();
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource("crowd_body.mdl");
    Ogre::MeshSerializer().importMesh(stream, mesh.get());
    return mesh;
}

/// A plain Ogre walker: an entity of the crowd's mesh on a node of its own, its walk playing.
struct PlainWalker {
    // Both pointers belong to the scene manager's objects and are dead once it is destroyed.
    Ogre::SceneNode* node;
    Ogre::AnimationState* walk;
};

/// `count` walkers in the engine crowd's rows.
std::vector<PlainWalker> plainCrowd(Ogre::SceneManager& plain, const Ogre::MeshPtr& mesh, int count) {
    std::vector<PlainWalker> walkers;
    for (int i = 0; i < count; ++i) {
        Ogre::Entity* entity = plain.createEntity(mesh);
        Ogre::SceneNode* node = plain.getRootSceneNode()->createChildSceneNode(Ogre::Vector3(
            static_cast<float>(i % kRowLength) * kSpacing, 0.0f, -static_cast<float>(i / kRowLength) * kSpacing));
        node->attachObject(entity);
        // Each entity has its own set of animation states, so walkers sharing the mesh still
        // advance separately.
        Ogre::AnimationState* walk = entity->getAnimationState("walk");
        walk->setEnabled(true);
        walk->setLoop(true);
        walkers.push_back({node, walk});
    }
    return walkers;
}

/// Plain Ogre doing the least a crowd needs each frame, on the same model and the same rows as the engine's crowd:
/// each node moved, each walk advanced, the walkers sorted by distance to the camera and the scene graph updated.
/// Nothing is drawn or posed.
void BM_PlainCrowdLogic(benchmark::State& state) {
    // Called for its effect: it starts the engine, and with it the Ogre root used below, and
    // writes the mesh file.
    world();
    const auto count = static_cast<int>(state.range(0));
    Ogre::Root& root = Ogre::Root::getSingleton();
    Ogre::SceneManager* plain = root.createSceneManager();
    Ogre::Camera* camera = plain->createCamera("plain logic camera");
    Ogre::SceneNode* eye =
        plain->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(kRowLength * kSpacing / 2, 25.0f, 30.0f));
    eye->attachObject(camera);
    Ogre::MeshPtr mesh = importCrowdMesh("crowd plain logic");
    const std::vector<PlainWalker> walkers = plainCrowd(*plain, mesh, count);
    // Uses the 0.5 that crowd() passes to setMoveSpeed(), so one frame moves a walker by 0.5 / 30,
    // about 0.017.
    const Ogre::Vector3 step(0.0f, 0.0f, -0.5f * kFrameSeconds);
    // Sized once outside the loop and overwritten each frame, so the sort costs no allocation for
    // the list.
    std::vector<std::pair<float, Ogre::SceneNode*>> order(walkers.size());
    for (auto _ : state) {
        for (const PlainWalker& walker : walkers) {
            walker.node->translate(step);
            walker.walk->addTime(kFrameSeconds);
        }
        const Ogre::Vector3& from = eye->_getDerivedPosition();
        // Asking for the derived position brings a moved node up to date, so the order is that of
        // this frame. Squared distances sort the same as distances and save the root.
        for (std::size_t i = 0; i < walkers.size(); ++i)
            order[i] = {walkers[i].node->_getDerivedPosition().squaredDistance(from), walkers[i].node};
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        plain->getRootSceneNode()->_update(/*updateChildren=*/true, /*parentHasChanged=*/false);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters[rkbench::kUnitsCounter] = count;
    // The entities hold on to the mesh, so their scene manager goes first. Removing the mesh then
    // frees its name for the next call.
    root.destroySceneManager(plain);
    Ogre::MeshManager::getSingleton().remove(mesh);
}
BENCHMARK(BM_PlainCrowdLogic)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// Plain Ogre posing the same skeleton once: the animation moved on, applied and the bone matrices made.
void BM_PoseSkeleton(benchmark::State& state) {
    world();
    auto skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().load("crowd.skl", Ogre::RGN_DEFAULT));
    Ogre::AnimationStateSet states;
    skeleton->_initAnimationState(&states);
    Ogre::AnimationState* walk = states.getAnimationState("walk");
    walk->setEnabled(true);
    walk->setLoop(true);
    // _getBoneMatrices() writes one matrix for each bone without checking the room, so the buffer
    // must hold getNumBones() entries.
    std::vector<Ogre::Affine3> matrices(skeleton->getNumBones());
    for (auto _ : state) {
        walk->addTime(kFrameSeconds);
        // Resets the bones and applies the enabled states; without it the matrices would stay at
        // the old pose although the time moved on.
        skeleton->setAnimationState(states);
        skeleton->_getBoneMatrices(matrices.data());
        benchmark::DoNotOptimize(matrices.data());
    }
}
BENCHMARK(BM_PoseSkeleton)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// A whole drawn frame of the crowd in view: the character entry points, the renderer's update and the drawing.
void BM_CrowdFrame(benchmark::State& state) {
    World& w = world();
    const auto count = static_cast<int>(state.range(0));
    w.crowd(count);
    w.look(/*atCrowd=*/true);
    for (auto _ : state) {
        w.characterFrame();
        // A host's frame also pumps the loader, so its cost is part of the frame even when nothing
        // is waiting.
        OvAvatarLoader::getSingleton().update();
        w.render->Update(kFrameSeconds);
        Ogre::Root::getSingleton().renderOneFrame();
    }
    state.counters[rkbench::kUnitsCounter] = count;
}
BENCHMARK(BM_CrowdFrame)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same frame drawn by plain Ogre: entities of the same mesh, each walking on its own animation state.
void BM_PlainFrame(benchmark::State& state) {
    World& w = world();
    const auto count = static_cast<int>(state.range(0));
    Ogre::Root& root = Ogre::Root::getSingleton();
    Ogre::SceneManager* plain = root.createSceneManager();
    // Light, near distance, aspect ratio and the camera's place are matched to the engine's view,
    // so that both frames show the crowd alike.
    plain->setAmbientLight(w.scene->getSceneMgr()->getAmbientLight());
    Ogre::Camera* camera = plain->createCamera("plain camera");
    camera->setNearClipDistance(w.camera->getNearClipDistance());
    camera->setAspectRatio(w.camera->getAspectRatio());
    Ogre::Viewport* viewport = w.engine.host->getRenderDevice()->getViewport();
    viewport->setCamera(camera);
    camera->setPosition(kRowLength * kSpacing / 2, 25.0f, 30.0f);
    camera->lookAt(kRowLength * kSpacing / 2, 0.0f, -10.0f);
    Ogre::MeshPtr mesh = importCrowdMesh("crowd plain");
    const std::vector<PlainWalker> walkers = plainCrowd(*plain, mesh, count);
    for (auto _ : state) {
        // Only the animation advances here; unlike in BM_PlainCrowdLogic the nodes stay where they
        // are.
        for (const PlainWalker& walker : walkers)
            walker.walk->addTime(kFrameSeconds);
        root.renderOneFrame();
    }
    state.counters[rkbench::kUnitsCounter] = count;
    // The viewport must let go of the plain camera before the scene manager destroys it.
    viewport->setCamera(w.camera);
    root.destroySceneManager(plain);
    Ogre::MeshManager::getSingleton().remove(mesh);
}
BENCHMARK(BM_PlainFrame)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs during static initialisation, before main. The names must match what the library builds
// from the registrations: function, argument, and the real_time suffix that UseRealTime() adds.
// Changing an Arg above means changing it here too.
const bool registered = [] {
    rkbench::addRatio("crowd_logic", "BM_CrowdLogic/1000/real_time", "BM_PoseSkeleton/real_time", 0.5);
    rkbench::addRatio("crowd_frame", "BM_CrowdFrame/200/real_time", "BM_PlainFrame/200/real_time", 1.15);
    rkbench::addRatio("crowd_scaling", "BM_CrowdLogic/5000/real_time", "BM_CrowdLogic/500/real_time", 1.6);
    rkbench::addRatio("crowd_vs_ogre", "BM_CrowdLogic/5000/real_time", "BM_PlainCrowdLogic/5000/real_time", 2.0);
    return true;
}();

} // namespace

RK_BENCHMARK_MAIN()
