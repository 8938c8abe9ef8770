// Group files over hand-written byte streams: the header, the three records, short streams and long names.
#include "TestSupport.h"

#include <OrvelEngine/scene/group/OvGroupBinarySerializer.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

using namespace OrvelEngine;

namespace {

/// Builds a byte stream in the file's encodings.
class Bytes {
public:
    // Ends the text with a newline, which is how the format marks the end of such a string, so the
    // value itself must not hold one.
    Bytes& text(const std::string& value) {
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        m_bytes.push_back('\n');
        return *this;
    }
    Bytes& flag(bool value) { return raw(static_cast<unsigned char>(value ? 1 : 0)); }
    Bytes& u16(std::uint16_t value) { return raw(value); }
    Bytes& u32(std::uint32_t value) { return raw(value); }
    Bytes& real(float value) { return raw(value); }
    Bytes& vec(float x, float y, float z) { return real(x).real(y).real(z); }
    // The order in the file is x, y, z, w, while Ogre's constructor takes w first: quat(0, 1, 0,
    // 0) is read as Ogre::Quaternion(0, 0, 1, 0).
    Bytes& quat(float x, float y, float z, float w) { return real(x).real(y).real(z).real(w); }
    Bytes& chars(const std::string& value) {
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        return *this;
    }
    Bytes& append(const Bytes& other) {
        m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
        return *this;
    }

    std::size_t size() const { return m_bytes.size(); }
    /// A stream of the first `length` bytes (all when omitted).
    Ogre::DataStreamPtr stream(std::size_t length = std::string::npos) const {
        // The clamp turns the default npos into the whole size. For an empty stream one byte is
        // allocated and none copied, so the stream still gets a real buffer.
        length = std::min(length, m_bytes.size());
        auto* copy = new unsigned char[length > 0 ? length : 1];
        std::memcpy(copy, m_bytes.data(), length);
        return Ogre::DataStreamPtr(new Ogre::MemoryDataStream(copy, length, /*freeOnClose=*/true));
    }
    std::string str() const { return std::string(m_bytes.begin(), m_bytes.end()); }

private:
    // Appends the value as it lies in memory, with the size and byte order of the machine. The
    // parameter type fixes the width, which is why callers go through u16 and u32: a plain int
    // would add four bytes where two are meant.
    template <class T>
    Bytes& raw(T value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof value);
        return *this;
    }

    std::vector<unsigned char> m_bytes;
};

// A record is 26 bytes plus the name: 12 for the offset, 8 for width and height, 2 for the kind
// and 4 for the length. With "Glow" that makes 30.
Bytes boardRecord(const std::string& material) {
    Bytes bytes;
    bytes.vec(1, 2, 3).real(4).real(5).u16(7).u32(static_cast<std::uint32_t>(material.size())).chars(material);
    return bytes;
}

/// A node "Lamp" under "Post" with a hidden particle system, an unknown type (no body) and a billboard set.
Bytes lampRecord() {
    // 97 bytes in all: 52 for the names, the transform and the object count, 9 for the particle
    // system, 3 for the unknown type and 33 for the billboard set. The flag before each type means
    // hidden, the opposite of the resource's `active`. The unknown type stands between two known
    // ones, so the billboard is read correctly only if the reader goes on right after the type
    // number.
    Bytes bytes;
    bytes.text("Lamp").text("Post").vec(1, 2, 3).quat(0, 1, 0, 0).vec(2, 2, 2).u16(3);
    bytes.flag(true).u16(OvGroupBinarySerializer::kParticleSystemObject).text("Smoke");
    bytes.flag(false).u16(0x2000);
    bytes.flag(false).u16(OvGroupBinarySerializer::kBillboardSetObject).append(boardRecord("Glow"));
    return bytes;
}

/// Lights make no object of their own; the reader only fills the fields.
class Light : public OvLightResource {
public:
    Ogre::MovableObject* createMovableObject(OvScene*) override { return nullptr; }
};

/// Reaches the readers and the stream of the writers.
class Serializer : public OvGroupBinarySerializer {
public:
    using OvGroupBinarySerializer::readBoardResource;
    using OvGroupBinarySerializer::readLightResource;
    using OvGroupBinarySerializer::readSceneNode;

    /// The stream that `written` hands to the writers.
    const Ogre::DataStreamPtr& writeStream() const { return mStream; }

    // Runs `write` with the serializer's stream set to a fresh memory buffer and returns the bytes
    // written. The stream is set just for the call, so writeStream() is meant to be used inside
    // `write`.
    std::string written(const std::function<void()>& write) {
        auto stream = Ogre::DataStreamPtr(new Ogre::MemoryDataStream(kCapacity));
        setWriteStream(stream);
        write();
        // The position after writing is the length of the output; the stream's own size is the
        // full capacity.
        const std::size_t length = stream->tell();
        setWriteStream(Ogre::DataStreamPtr());
        stream->seek(0);
        std::string bytes(length, '\0');
        stream->read(bytes.data(), length);
        return bytes;
    }

private:
    static constexpr std::size_t kCapacity = 4096;
};

} // namespace

TEST(GroupFileHeader, IsTheVersionTextAndNumber) {
    Serializer serializer;
    // The length 14 is given because the literal holds zero bytes and would otherwise end after
    // the 0x80. It is 10 characters of text with the newline and 4 bytes for 128, lowest byte
    // first.
    EXPECT_EQ(serializer.written([&] { serializer.writeFileHeader(); }), std::string("OgreGroup\n\x80\0\0\0", 14));
}

TEST(GroupFileHeader, ReadsTheNumberOnlyAfterTheVersionText) {
    Serializer serializer;
    serializer.readVersion = 0;
    Ogre::DataStreamPtr other = Bytes().text("OgreMesh").u32(300).stream();
    EXPECT_FALSE(serializer.readFileHeader(other));
    EXPECT_EQ(serializer.readVersion, 0u);
    EXPECT_EQ(other->tell(), 9u) << "nothing is read past a foreign version text";

    Ogre::DataStreamPtr ours = Bytes().text("OgreGroup").u32(300).stream();
    EXPECT_TRUE(serializer.readFileHeader(ours));
    EXPECT_EQ(serializer.readVersion, 300u) << "the number is not checked against the written one";

    // Two of the number's four bytes: the read fails, and the 300 from the stream before stays.
    Ogre::DataStreamPtr cut = Bytes().text("OgreGroup").u16(1).stream();
    EXPECT_FALSE(serializer.readFileHeader(cut));
    EXPECT_EQ(serializer.readVersion, 300u);
}

TEST(GroupFileRecords, NodeRecordFillsTheNodeAndMakesTheKnownObjects) {
    Serializer serializer;
    OvSceneNodeResource node;
    // The two bytes after the record serve as a marker: reading them back unchanged at the end
    // shows that the reader took neither too much nor too little.
    Ogre::DataStreamPtr stream = lampRecord().append(Bytes().u16(0xBEEF)).stream();
    ASSERT_TRUE(serializer.readSceneNode(&node, stream));

    EXPECT_EQ(node.name, "Lamp");
    EXPECT_EQ(node.parentName, "Post");
    EXPECT_EQ(node.position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(node.orientation, Ogre::Quaternion(0, 0, 1, 0)) << "stored x, y, z, w";
    EXPECT_EQ(node.scale, Ogre::Vector3(2, 2, 2));
    ASSERT_EQ(node.movableObjects.size(), 2u) << "the unknown type makes nothing";

    auto* particle = dynamic_cast<OvParticleResource*>(node.movableObjects[0].get());
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->templateName, "Smoke");
    EXPECT_EQ(particle->name, "Lamp");
    EXPECT_FALSE(particle->active);

    auto* board = dynamic_cast<OvBoardResource*>(node.movableObjects[1].get());
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->active);
    EXPECT_EQ(board->typeName, "BillboardSet");
    EXPECT_EQ(board->offset, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(board->width, 4.0f);
    EXPECT_EQ(board->height, 5.0f);
    EXPECT_EQ(board->kind, 7);
    EXPECT_EQ(board->materialName, "Glow");

    std::uint16_t next = 0;
    stream->read(&next, sizeof next);
    EXPECT_EQ(next, 0xBEEF) << "the record ends where its last field does";
}

TEST(GroupFileRecords, NodeWithoutObjectsAndBoardWithoutName) {
    Serializer serializer;
    OvSceneNodeResource node;
    Ogre::DataStreamPtr stream = Bytes().text("").text("").vec(0, 0, 0).quat(0, 0, 0, 1).vec(1, 1, 1).u16(0).stream();
    ASSERT_TRUE(serializer.readSceneNode(&node, stream));
    EXPECT_TRUE(node.movableObjects.empty());

    OvBoardResource board;
    board.materialName = "before";
    Ogre::DataStreamPtr unnamed = boardRecord("").stream();
    ASSERT_TRUE(serializer.readBoardResource(unnamed, board));
    EXPECT_EQ(board.materialName, "");
}

TEST(GroupFileRecords, LongMaterialNameIsCutAndTheRestSkipped) {
    Serializer serializer;
    const std::string longName(300, 'm');
    // The first record announces 300 characters, more than are kept. The reader has to step over
    // the rest, or the second record would begin in the middle of the name and its fields would be
    // made of letters.
    Ogre::DataStreamPtr stream = boardRecord(longName).append(boardRecord("Next")).stream();
    OvBoardResource first;
    OvBoardResource second;
    ASSERT_TRUE(serializer.readBoardResource(stream, first));
    EXPECT_EQ(first.materialName, std::string(OvBoardResource::kMaxMaterialName, 'm'));
    ASSERT_TRUE(serializer.readBoardResource(stream, second));
    EXPECT_EQ(second.materialName, "Next");
}

TEST(GroupFileRecords, LightRecordKeepsColourAndRange) {
    Serializer serializer;
    Light light;
    // The record has three colour components and no alpha, for which 1 is expected. It holds no
    // specular colour either, so that is expected to be black.
    Ogre::DataStreamPtr stream = Bytes().u16(2).vec(0.5f, 0.25f, 1).real(40).stream();
    ASSERT_TRUE(serializer.readLightResource(stream, light));
    EXPECT_EQ(light.diffuseColour, Ogre::ColourValue(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(light.range, 40.0f);
    EXPECT_EQ(light.specularColour, Ogre::ColourValue::Black);
}

TEST(GroupFileRecords, NumbersOutsideTheirMeaningTakeTheirDefaultsOneByOne) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Serializer serializer;
    // Position, orientation and scale are judged apart: in the first row 3e38 sets the position to
    // zero, while rotation and scale are kept. A finite number can be refused too, as 3e38 is,
    // whose square is beyond a float. At the other end the square of 1e-30 vanishes, so a
    // quaternion of such parts has no usable length and becomes the identity. A scale with a 0 or
    // 1e-30 in it becomes 1, 1, 1, but -2 stays, so mirrored nodes survive.
    const struct {
        Ogre::Vector3 position;
        Ogre::Quaternion orientation; // w, x, y, z
        Ogre::Vector3 scale;
        Ogre::Vector3 keptPosition;
        Ogre::Quaternion keptOrientation;
        Ogre::Vector3 keptScale;
    } cases[] = {
        {{3e38f, 0, 0}, {0, 0, 1, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 1, 0}, {2, 2, 2}},
        {{1, 2, 3}, {0, 0, 0, 0}, {-2, 1, 1}, {1, 2, 3}, Ogre::Quaternion::IDENTITY, {-2, 1, 1}},
        {{1, 2, 3}, {1e-30f, 1e-30f, 1e-30f, 1e-30f}, {0, 1, 1}, {1, 2, 3}, Ogre::Quaternion::IDENTITY, {1, 1, 1}},
        {{nan, 0, 0}, {2, 0, 0, 0}, {1e-30f, 1, 1}, {0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 1, 1}},
        {{0, -kInf, 0}, {kInf, 0, 0, 0}, {3e38f, 1, 1}, {0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        OvSceneNodeResource node;
        const Ogre::Quaternion& q = c.orientation;
        // The table lists quaternions w first, as Ogre's constructor does, so the parts are passed
        // by name to match the file's order.
        Ogre::DataStreamPtr stream = Bytes()
                                         .text("n")
                                         .text("")
                                         .vec(c.position.x, c.position.y, c.position.z)
                                         .quat(q.x, q.y, q.z, q.w)
                                         .vec(c.scale.x, c.scale.y, c.scale.z)
                                         .u16(0)
                                         .stream();
        ASSERT_TRUE(serializer.readSceneNode(&node, stream));
        EXPECT_EQ(node.position, c.keptPosition) << c.position;
        EXPECT_EQ(node.orientation, c.keptOrientation) << c.orientation;
        EXPECT_EQ(node.scale, c.keptScale) << c.scale;
    }

    OvBoardResource board;
    // The offset falls back as a whole: the 1s beside 3e38 are dropped with it. The width of -4
    // and the infinite height each become 1.
    Ogre::DataStreamPtr wide = Bytes().vec(1, 3e38f, 1).real(-4).real(kInf).u16(0).u32(0).stream();
    ASSERT_TRUE(serializer.readBoardResource(wide, board));
    EXPECT_EQ(board.offset, Ogre::Vector3::ZERO);
    EXPECT_EQ(board.width, 1.0f);
    EXPECT_EQ(board.height, 1.0f);
    Light light;
    // A range that is refused leaves the field alone; 40 is set first to tell this from a fixed
    // default.
    light.range = 40.0f;
    Ogre::DataStreamPtr far = Bytes().u16(2).vec(1, 1, 1).real(-3e38f).stream();
    ASSERT_TRUE(serializer.readLightResource(far, light));
    EXPECT_EQ(light.range, 40.0f);
}

TEST(GroupFileRecords, ShortStreamsStopEveryReader) {
    const Bytes lamp = lampRecord();
    const Bytes board = boardRecord(std::string(300, 'b'));
    const Bytes light = Bytes().u16(2).vec(1, 1, 1).real(40);
    // Goes through each proper prefix of the record, from 0 to 96 bytes; the loop ends before the
    // full length, at which the read succeeds. A new node for each cut keeps objects of earlier
    // rounds out.
    for (std::size_t cut = 0; cut < lamp.size(); ++cut) {
        Serializer serializer;
        OvSceneNodeResource node;
        Ogre::DataStreamPtr stream = lamp.stream(cut);
        EXPECT_FALSE(serializer.readSceneNode(&node, stream)) << "cut at " << cut;
        // Objects read before the cut may stay in the node. A billboard among them must be
        // complete, and since its name is the last field, a full "Glow" shows that.
        for (const auto& object : node.movableObjects) {
            if (auto* made = dynamic_cast<OvBoardResource*>(object.get())) {
                EXPECT_EQ(made->materialName, "Glow") << "a billboard cut short is not kept, cut at " << cut;
            }
        }
    }
    // The name of 300 is longer than what is kept, so some cuts fall in the part that is only
    // skipped. These must fail as well, and the name must not be set before the whole record is
    // there.
    for (std::size_t cut = 0; cut < board.size(); ++cut) {
        Serializer serializer;
        OvBoardResource target;
        Ogre::DataStreamPtr stream = board.stream(cut);
        EXPECT_FALSE(serializer.readBoardResource(stream, target)) << "cut at " << cut;
        EXPECT_EQ(target.materialName, "") << "cut at " << cut;
    }
    for (std::size_t cut = 0; cut < light.size(); ++cut) {
        Serializer serializer;
        Light target;
        Ogre::DataStreamPtr stream = light.stream(cut);
        EXPECT_FALSE(serializer.readLightResource(stream, target)) << "cut at " << cut;
    }
}

namespace {
// A small tree, mill with sails and sails with tip, plus one effect on a bone, so that an export
// passes through nested nodes, an object and an effect. The billboard is given no name of its own
// here; read back, it bears its node's name, sails.
std::unique_ptr<OvGroupResource> sampleResource() {
    auto resource = std::make_unique<OvGroupResource>("mill.grp");
    resource->animationType = OvGroupResource::kSkeletalAnimation;
    resource->randomStart = false;
    resource->animationLoop = true;
    resource->playSpeed = 0.5f;
    resource->entityTransparentEnabled = true;
    resource->note = "by the pond";
    resource->rootNode.name = "mill";
    auto sails = std::make_unique<OvSceneNodeResource>();
    sails->name = "sails";
    sails->position = Ogre::Vector3(0, 6, 1);
    auto board = std::make_unique<OvBoardResource>();
    board->materialName = "Flag";
    board->active = false;
    sails->movableObjects.push_back(std::move(board));
    auto tip = std::make_unique<OvSceneNodeResource>();
    tip->name = "tip";
    tip->parentName = "sails";
    sails->childNodes.push_back(std::move(tip));
    resource->rootNode.childNodes.push_back(std::move(sails));
    resource->addEffect("dust.efx2", "sails", "Bone01", true, 2.0f, 0.5f);
    return resource;
}
} // namespace

Ogre::DataStreamPtr streamOf(const std::string& bytes, std::size_t length = std::string::npos) {
    length = std::min(length, bytes.size());
    auto* copy = new unsigned char[length > 0 ? length : 1];
    std::memcpy(copy, bytes.data(), length);
    return Ogre::DataStreamPtr(new Ogre::MemoryDataStream(copy, length, /*freeOnClose=*/true));
}

TEST(GroupFile, WholeFileReadsBackWhatWasWritten) {
    Serializer serializer;
    const std::unique_ptr<OvGroupResource> written = sampleResource();
    // The stream is fetched inside the lambda, since `written` sets it just before the call and
    // clears it after.
    const std::string bytes =
        serializer.written([&] { serializer.exportGroupResource(*written, serializer.writeStream()); });
    ASSERT_EQ(bytes.substr(0, 10), "OgreGroup\n");

    OvGroupResource read("mill.grp");
    Ogre::DataStreamPtr stream = streamOf(bytes);
    ASSERT_TRUE(serializer.importGroupResource(stream, read));
    EXPECT_EQ(stream->tell(), bytes.size());
    EXPECT_EQ(read.animationType, OvGroupResource::kSkeletalAnimation);
    EXPECT_FALSE(read.randomStart);
    EXPECT_TRUE(read.animationLoop);
    EXPECT_EQ(read.playSpeed, 0.5f);
    EXPECT_TRUE(read.entityTransparentEnabled);
    EXPECT_EQ(read.note, "by the pond");
    EXPECT_EQ(read.rootNode.name, "mill");
    ASSERT_EQ(read.rootNode.childNodes.size(), 1u);
    const OvSceneNodeResource& sails = *read.rootNode.childNodes[0];
    EXPECT_EQ(sails.position, Ogre::Vector3(0, 6, 1));
    ASSERT_EQ(sails.movableObjects.size(), 1u);
    EXPECT_FALSE(sails.movableObjects[0]->active);
    EXPECT_EQ(sails.movableObjects[0]->name, "sails");
    ASSERT_EQ(sails.childNodes.size(), 1u);
    EXPECT_EQ(sails.childNodes[0]->parentName, "sails");
    ASSERT_EQ(read.effects.size(), 1u);
    EXPECT_EQ(read.effects[0].fileName, "dust.efx2");
    EXPECT_EQ(read.effects[0].boneName, "Bone01");
    EXPECT_TRUE(read.effects[0].flag);
    EXPECT_EQ(read.effects[0].scale, 2.0f);
    EXPECT_EQ(read.effects[0].depthBias, 0.5f);

    // A file cut anywhere is refused, even by one byte at its end. Each cut gets a new resource,
    // so nothing that a failed import filled in carries over.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        OvGroupResource partial("mill.grp");
        Ogre::DataStreamPtr shortStream = streamOf(bytes, cut);
        EXPECT_FALSE(serializer.importGroupResource(shortStream, partial)) << "cut at " << cut;
    }
}

TEST(GroupFile, DeepNodeTreesAreRefused) {
    Bytes bytes;
    bytes.text("OgreGroup").u32(OvGroupBinarySerializer::kVersion).u16(0).flag(true).flag(false).real(1);
    bytes.flag(false).flag(false).flag(false).text("");
    // Each node has no objects and one child, the last u16, so each lies inside the one before and
    // the tree is 1000 levels deep.
    for (int depth = 0; depth < 1000; ++depth)
        bytes.text("n").text("").vec(0, 0, 0).quat(0, 0, 0, 1).vec(1, 1, 1).u16(0).u16(1);
    Serializer serializer;
    OvGroupResource resource("deep.grp");
    Ogre::DataStreamPtr stream = bytes.stream();
    EXPECT_FALSE(serializer.importGroupResource(stream, resource));
}

TEST(GroupFile, IsFoundThroughTheResourceGroupsInAnyLetterCase) {
    rktest::OgreRootOnly ogre;
    rktest::ScratchDir folder;
    Serializer serializer;
    const std::unique_ptr<OvGroupResource> written = sampleResource();
    // Written before the location is added, because OGRE lists the files of a folder at that
    // moment. The name on disk differs in letter case from the name looked up below.
    ASSERT_TRUE(serializer.exportGroupResource(*written, (folder.path() / "Mill.GRP").string()));
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.path().string(), "FileSystem");
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    OvGroupResource read("mill.grp");
    EXPECT_TRUE(serializer.importGroupResource(String("mill.grp"), read));
    EXPECT_EQ(read.note, "by the pond");
    OvGroupResource missing("none.grp");
    EXPECT_FALSE(serializer.importGroupResource(String("none.grp"), missing));
}

TEST(GroupFileNodes, UniqueNamesCountFromOneAndTransformsRoundTrip) {
    rktest::OgreRootOnly ogre;
    Ogre::SceneManager* scene = ogre.root().createSceneManager();
    Serializer serializer;
    // Asking for a name does not take it: the nodes come into being only with the calls below,
    // after which the first free number is 3.
    EXPECT_EQ(serializer.makeUniqueName("Door", scene), "Door-1");
    scene->getRootSceneNode()->createChildSceneNode("Door-1");
    scene->getRootSceneNode()->createChildSceneNode("Door-2");
    EXPECT_EQ(serializer.makeUniqueName("Door", scene), "Door-3");

    Ogre::SceneNode* source = scene->getRootSceneNode()->createChildSceneNode();
    source->setPosition(1, 2, 3);
    source->setOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
    source->setScale(2, 3, 4);
    const std::string bytes = serializer.written([&] { serializer.writeTransform(source); });
    // Ten floats of four bytes: 3 for the position, 4 for the orientation, 3 for the scale.
    EXPECT_EQ(bytes.size(), 40u);

    Ogre::SceneNode* target = scene->getRootSceneNode()->createChildSceneNode();
    // The whole transform has to be read before the node is touched. With 12 to 39 bytes the
    // position is already complete, and still must not be applied.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        Ogre::DataStreamPtr shortStream = streamOf(bytes, cut);
        EXPECT_FALSE(serializer.readTransform(shortStream, target));
        EXPECT_EQ(target->getPosition(), Ogre::Vector3::ZERO) << "a short transform moves nothing";
    }
    Ogre::DataStreamPtr stream = streamOf(bytes);
    ASSERT_TRUE(serializer.readTransform(stream, target));
    EXPECT_EQ(target->getPosition(), source->getPosition());
    EXPECT_TRUE(target->getOrientation().equals(source->getOrientation(), Ogre::Radian(1e-5f)));
    EXPECT_EQ(target->getScale(), source->getScale());
    ogre.root().destroySceneManager(scene);
}
