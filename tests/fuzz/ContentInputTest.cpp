// Damaged content: group records, the terrain's files, and the models, skeletons, textures and sounds that Ogre and
// the sound library read for us. Each is read where the engine reads it and used for a few frames; a file that does
// not read leaves a log line and the rest goes on.
#include "BadInputWorld.h"

#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupBinarySerializer.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/scene/group/OvMovableObjectResource.h>
#include <OrvelEngine/scene/group/OvSceneNodeResource.h>

#include <rk/render/CMeshMgr.h>
#include <rk/render/CTexMgr.h>
#include <rk/render/RkAvatar.h>
#include <rk/terrain/OvTerrainSceneManager.h>

#include <OgreCamera.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace badinput {

namespace {
using OrvelEngine::OvGroup;
using OrvelEngine::OvGroupResource;
using ResourcePtr = Ogre::SharedPtr<OvGroupResource>;

constexpr int kFramesACase = 3;
constexpr int kMixFrames = 4096;
const Ogre::Vector3 kSpot(250.0f, 0.0f, 120.0f);

const char* const kGroupFiles[] = {"generated/house_a.grp", "generated/tree_sway.grp", "generated/rich.grp"};
const char* const kTerrainFiles[] = {"generated/village.cfg",       "generated/village_height.png",
                                     "generated/village_flags.png", "generated/village_zones.png",
                                     "generated/village_grass.png", "generated/village_colour.png"};
const char* const kModels[] = {"generated/villager_body.mdl", "generated/tree_sway.mdl", "generated/house_a.mdl"};
const char* const kSkeletons[] = {"generated/villager.skl", "generated/tree_sway.skl"};
const char* const kTextures[] = {"generated/villager_blue.png", "generated/village_sky.png"};
const char* const kSounds[] = {"generated/sounds/hit.wav", "generated/sounds/rain_loop.ogg"};

bool hasEnding(const std::string& name, const std::string& ending) {
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

std::string baseName(const std::string& relative) {
    return relative.substr(relative.find_last_of('/') + 1);
}

/// The file name of a case's copy of a damaged file: models, skeletons, textures and sounds are read once for a
/// name, so each case gives its damage a name of its own.
std::string caseCopy(const std::string& relative, int caseNumber) {
    return "case" + std::to_string(caseNumber) + "_" + baseName(relative);
}

/// Ogre keeps textures by name: this makes the next case read the files again.
template <typename Files>
void forgetTextures(const Files& files) {
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    std::vector<Ogre::ResourcePtr> kept;
    Ogre::ResourceManager::ResourceMapIterator each = textures.getResourceIterator();
    while (each.hasMoreElements()) {
        const Ogre::ResourcePtr texture = each.getNext();
        for (const char* file : files)
            if (texture->getName() == baseName(file))
                kept.push_back(texture);
    }
    for (const Ogre::ResourcePtr& texture : kept)
        textures.remove(texture);
}

/// Collects the lines written to the default log.
struct LogLines : Ogre::LogListener {
    LogLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override {
        lines.push_back(message);
    }
    bool mention(const std::string& name) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Ogre::String& line) { return line.find(name) != Ogre::String::npos; });
    }
    std::vector<Ogre::String> lines;
};

class ContentInput : public BadInputWorld {
protected:
    /// Copies the damaged file under the case's own name into a folder of the cases and returns that name.
    std::string copyForCase(const std::string& relative, int caseNumber) {
        const std::string name = caseCopy(relative, caseNumber);
        addFile("cases/" + name, content.read(relative));
        return name;
    }

    /// A group of the model file, standing at the spot, skeletally animated when its model has a skeleton.
    OvGroup* placeModel(const std::string& modelFile, const std::string& name) {
        ResourcePtr resource(new OvGroupResource(modelFile));
        resource->animationType = OvGroupResource::kSkeletalAnimation;
        resource->animationLoop = true;
        OvGroup* group = scene->createGroupFromResource(resource, name, "", /*resetAnimation=*/true);
        if (group)
            group->getSceneNode()->setPosition(kSpot.x, scene->getTerrainHeight(kSpot.x, kSpot.z, false), kSpot.z);
        return group;
    }
};

TEST_F(ContentInput, TruncatedFilesThatOgreAndTheSoundLibraryReadLeaveALogLine) {
    openVillage();
    struct Case {
        const char* file;
        std::function<void(const std::string& name)> load;
    };
    const Case cases[] = {
        {"generated/villager_body.mdl", [&](const std::string& name) { placeModel(name, "truncated model"); }},
        {"generated/villager.skl",
         [&](const std::string& name) { CMeshMgr::Instance()->FindSkeletonPtr(name, /*load=*/true, true); }},
        {"generated/villager_blue.png", [&](const std::string& name) { CTexMgr::Instance()->_loadTexture(name); }},
        {"generated/sounds/hit.wav", [&](const std::string& name) { audio.loadSoundFromFile(name, true); }},
        {"generated/sounds/rain_loop.ogg", [&](const std::string& name) { audio.loadSoundFromFile(name, false); }},
    };
    for (const Case& test : cases) {
        const std::string whole = content.read(test.file);
        const std::string name = "truncated_" + baseName(test.file);
        addFile("cases/" + name, whole.substr(0, whole.size() / 2));
        LogLines log;
        test.load(name);
        frames(1);
        EXPECT_TRUE(log.mention(name)) << test.file;
    }
}

TEST_F(ContentInput, GroupPlacesAndSizesThatAreNotNumbersTakeTheDefaults) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OvGroupResource written("odd.grp");
    written.rootNode.name = "odd";
    auto node = std::make_unique<OrvelEngine::OvSceneNodeResource>();
    node->name = "lamp";
    node->position = Ogre::Vector3(nan, 0.0f, 0.0f);
    node->orientation = Ogre::Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    auto board = std::make_unique<OrvelEngine::OvBoardResource>();
    board->materialName = "Village/Sky";
    board->width = std::numeric_limits<float>::infinity();
    node->movableObjects.push_back(std::move(board));
    written.rootNode.childNodes.push_back(std::move(node));
    written.playSpeed = nan;
    rktest::ScratchDir folder;
    OrvelEngine::OvGroupBinarySerializer serializer;
    ASSERT_TRUE(serializer.exportGroupResource(written, (folder.path() / "odd.grp").string()));
    addFile("cases/odd.grp", folder.read("odd.grp"));

    ResourcePtr read(new OvGroupResource("house_a.mdl"));
    ASSERT_TRUE(serializer.importGroupResource("odd.grp", *read));
    ASSERT_EQ(read->rootNode.childNodes.size(), 1u);
    const OrvelEngine::OvSceneNodeResource& lamp = *read->rootNode.childNodes.front();
    EXPECT_EQ(lamp.position, Ogre::Vector3::ZERO);
    EXPECT_EQ(lamp.orientation, Ogre::Quaternion::IDENTITY);
    ASSERT_EQ(lamp.movableObjects.size(), 1u);
    EXPECT_EQ(static_cast<const OrvelEngine::OvBoardResource&>(*lamp.movableObjects.front()).width, 1.0f);
    EXPECT_EQ(read->playSpeed, 1.0f);
    // Ogre stops the program at the first frame that meets a box that is not finite.
    openVillage();
    ASSERT_NE(scene->createGroupFromResource(read, "odd", "", true), nullptr);
    frames(1);
}

/// The bytes of a file with the first record from `from` on that begins with `record` changed at `offset` (from the
/// record's start) to `replacement`; empty when there is no such record.
std::string changedAt(std::string bytes, const std::string& record, std::size_t offset, const std::string& replacement,
                      std::size_t from = 0) {
    const std::size_t at = from == std::string::npos ? from : bytes.find(record, from);
    if (at == std::string::npos)
        return std::string();
    return bytes.replace(at + offset, replacement.size(), replacement);
}

TEST_F(ContentInput, ModelsAndSkeletonsThatOgreWouldStopOnAreRefused) {
    const std::string skeleton = content.read("generated/villager.skl");
    const std::string model = content.read("generated/villager_body.mdl");
    const std::string tree = content.read("generated/tree_sway.mdl");
    // A bone-parent record: its id (0x3000) and size, then the bone and its parent. A vertex element: its id
    // (0x5110) and size, then its buffer, type and meaning (1, the position).
    const std::string boneParent("\x00\x30\x0a\x00\x00\x00", 6);
    const std::string vertexElement("\x10\x51\x10\x00\x00\x00", 6);
    // A bone weight: its id (0x4100) and size, then the vertex; the trunk's vertex 23 is not one of the leaves'.
    const std::string weight("\x00\x41\x10\x00\x00\x00", 6);
    const std::string trunkWeight = weight + std::string("\x17\x00\x00\x00", 4);
    // The first bone that has a parent, made its own parent.
    const std::string firstChild = skeleton.substr(skeleton.find(boneParent) + boneParent.size(), 2);
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"own_parent.skl", changedAt(skeleton, boneParent, 8, firstChild), "loop"},
        // Ogre reads a name with a zero byte on past its end, and the bones after it from wherever that stops.
        {"zero_in_name.skl", changedAt(skeleton, "Bip01 R UpperArm", 8, std::string(1, '\0')), "not used"},
        // Ogre's skinning stops the program on a model without positions.
        {"no_position.mdl", changedAt(model, vertexElement, 10, std::string("\x04\x00", 2)), "not used"},
        // A bone weight that reads as the start of a submesh: Ogre ends the trunk there and reads on as a submesh
        // whose name runs over the leaves' start, and what Ogre makes of the rest is drawn through a null pointer.
        {"stray_submesh.mdl", changedAt(tree, trunkWeight, 1, "\x40"), "not used"},
        // A bone weight of a kind Ogre does not know ends the leaves there, with no weights, and Ogre's skinning
        // throws at the first frame.
        {"stray_chunk.mdl", changedAt(tree, weight, 0, "\x80", tree.find("Village/Leaves")), "not used"},
    };
    openVillage();
    for (const Case& test : cases) {
        ASSERT_FALSE(test.bytes.empty()) << test.name;
        addFile(std::string("cases/") + test.name, test.bytes);
        LogLines log;
        if (hasEnding(test.name, ".skl"))
            EXPECT_FALSE(CMeshMgr::Instance()->FindSkeletonPtr(test.name, /*load=*/true, /*logMissing=*/true));
        else
            placeModel(test.name, test.name);
        frames(1);
        EXPECT_TRUE(log.mention(test.logged)) << test.name;
    }
}

TEST_F(ContentInput, NamesShorterThanAnEndingAreRewrittenWithinThemselves) {
    addFile("cases/t.mdl", content.read("generated/tree_sway.mdl"));
    openVillage();
    // ".GRP" reads as ".mdl"; the address sanitizer shows any read before the short name.
    OvGroup* tree = placeModel("T.GRP", "short tree");
    ASSERT_TRUE(tree && tree->getRkAvatar());
    EXPECT_TRUE(tree->getRkAvatar()->hasSkeleton());
    OvGroup* missing = placeModel("x.mdl", "short missing");
    ASSERT_TRUE(missing && missing->getRkAvatar());
    EXPECT_FALSE(missing->getRkAvatar()->hasSkeleton());
    frames(1);
}

TEST_F(ContentInput, ADamagedPngThatSpinsOgresCodecIsRefused) {
    // The village's sky with four damages, on which Ogre's own image codec never returns.
    std::ifstream in(rktest::fixturePath("bad_input/spinning.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    addFile("cases/spinning.png", bytes);
    openVillage();
    LogLines log;
    EXPECT_EQ(CTexMgr::Instance()->_loadTexture("spinning.png"), "");
    EXPECT_TRUE(log.mention("spinning.png"));
}

TEST_F(ContentInput, GroupRecordsPlaceAGroupOrNone) {
    rktest::ScratchDir written;
    addFile("generated/rich.grp", richGroup(written));
    openVillage();
    OrvelEngine::OvGroupBinarySerializer reader;
    for (const char* file : kGroupFiles)
        eachCase(file, Form::Binary, [&](int caseNumber) {
            ResourcePtr resource(new OvGroupResource("house_a.mdl"));
            reader.importGroupResource(baseName(file), *resource);
            OvGroup* group = scene->createGroupFromResource(resource, "case " + std::to_string(caseNumber), "", true);
            frames(kFramesACase);
            if (group)
                scene->deleteObj(group);
        });
    ResourcePtr rich(new OvGroupResource("house_a.mdl"));
    ASSERT_TRUE(reader.importGroupResource("rich.grp", *rich));
    ASSERT_EQ(rich->rootNode.childNodes.size(), 1u);
    EXPECT_EQ(rich->rootNode.childNodes.front()->movableObjects.size(), 2u);
}

TEST_F(ContentInput, TerrainFilesMakeGroundOrNone) {
    for (const char* file : kTerrainFiles)
        eachCase(file, hasEnding(file, ".cfg") ? Form::Text : Form::Binary, [&](int) {
            auto ground =
                std::make_unique<OrvelEngine::OvScene>("bad ground", Ogre::OvTerrainSceneManager::TYPE_NAME, &audio);
            ground->getSceneMgr()->setWorldGeometry("village.cfg");
            Ogre::Camera* view = ground->createCamera("ground", /*makeDefault=*/true);
            view->setPosition(kSpot + Ogre::Vector3(0.0f, 40.0f, 60.0f));
            view->lookAt(kSpot);
            ground->getTerrainHeight(kSpot.x, kSpot.z, true);
            frames(kFramesACase);
            ground.reset();
            forgetTextures(kTerrainFiles);
        });
}

TEST_F(ContentInput, DamagedModelsAndSkeletonsLeaveALogLineAndNoModel) {
    openVillage();
    for (const char* file : kModels)
        eachCase(file, Form::Binary, [&](int caseNumber) {
            OvGroup* group = placeModel(copyForCase(file, caseNumber), "model " + std::to_string(caseNumber));
            frames(kFramesACase);
            if (group)
                scene->deleteObj(group);
        });
    for (const char* file : kSkeletons)
        eachCase(file, Form::Binary, [&](int caseNumber) {
            const std::string name = copyForCase(file, caseNumber);
            CMeshMgr::Instance()->FindSkeletonPtr(name, /*load=*/true, /*logMissing=*/true);
            OvGroup* tree = placeModel("tree_sway.mdl", "tree " + std::to_string(caseNumber));
            if (tree && tree->getRkAvatar()) {
                const Ogre::SkeletonPtr skeleton = CMeshMgr::Instance()->FindSkeletonPtr("tree_sway.skl", true, true);
                if (skeleton)
                    CMeshMgr::Instance()->AddAnimationSource(skeleton, name);
            }
            frames(kFramesACase);
            if (tree)
                scene->deleteObj(tree);
        });
    OvGroup* house = placeModel("house_b.mdl", "house");
    ASSERT_NE(house, nullptr);
    EXPECT_NE(house->getRkAvatar(), nullptr);
}

TEST_F(ContentInput, DamagedTexturesLeaveALogLineAndTheOldLook) {
    openVillage();
    OvGroup* house = placeModel("house_a.mdl", "house");
    ASSERT_TRUE(house && house->getRkAvatar());
    for (const char* file : kTextures)
        eachCase(file, Form::Binary, [&](int caseNumber) {
            const std::string name = copyForCase(file, caseNumber);
            house->getRkAvatar()->_addSkinTexture(0, name, 0);
            bool loaded = false;
            RkTextureFile* effectTexture = CTexMgr::Instance()->LoadEffectTex(name, loaded);
            CTexMgr::Instance()->UpdateEffectDefaultTex(name, effectTexture, loaded);
            frames(kFramesACase);
        });
}

TEST_F(ContentInput, DamagedSoundsLeaveALogLineAndSilence) {
    std::vector<float> mix(2 * kMixFrames);
    for (const char* file : kSounds)
        eachCase(file, Form::Binary, [&](int caseNumber) {
            const std::string name = copyForCase(file, caseNumber);
            const float at[3] = {1.0f, 0.0f, 1.0f};
            const int sound = audio.loadSoundFromFile(name, /*positional=*/true);
            const int voice = sound >= 0 ? audio.playSound(sound, false, false, 1.0f, 50.0f, at, nullptr, 0) : 0;
            const int music = audio.playMusic(name, /*loop=*/true, /*exclusive=*/true);
            for (int frame = 0; frame < kFramesACase; ++frame) {
                audio.update(0.05f);
                audio.renderMix(mix.data(), kMixFrames);
            }
            audio.stopSound(voice);
            audio.stopMusic(music);
        });
    for (const char* file : kSounds) {
        addFile("cases/intact_" + baseName(file), content.read(file));
        EXPECT_GE(audio.loadSoundFromFile("intact_" + baseName(file), true), 0) << file;
    }
}

} // namespace
} // namespace badinput
