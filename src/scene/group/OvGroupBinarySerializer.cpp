/*
 * Saves a group resource to a binary stream and loads it back: the header, the group's settings,
 * the node tree with each parent before its children, then the effects. The fields carry no tags,
 * so the reading and writing methods must name them in the same order and widths, and a change to
 * one side needs the same change to the other. A loaded number outside its meaning is logged and
 * replaced by a default. A short stream makes the import return false, with the part read so far
 * left in the resource.
 */
#include "OrvelEngine/scene/group/OvGroupBinarySerializer.h"

#include "OrvelEngine/scene/group/OvGroupResource.h"
#include "OrvelEngine/scene/group/OvMovableObjectResource.h"
#include "OrvelEngine/scene/group/OvSceneNodeResource.h"
#include "data/DataLog.h"
#include "data/ResourceLookup.h"
#include "data/ValueBounds.h"

#include <OgreDataStream.h>
#include <OgreStringConverter.h>

#include <fstream>

namespace OrvelEngine {

namespace {
// Written at the head of the file and compared on import, so changing this text makes existing
// files unreadable.
constexpr const char* kVersionText = "OgreGroup";
/// Deeper node trees are refused, so that a damaged file cannot exhaust the stack.
constexpr int kMaxNodeDepth = 64;

// Ogre stops the program on a bounding box that is not finite, so a number of a record outside its meaning takes
// its default, with one line that names the file, the record and the field.

String nameOf(const Ogre::DataStreamPtr& stream) {
    return stream ? stream->getName() : String();
}

void logOutside(const Ogre::DataStreamPtr& stream, const char* record, const char* field, const String& text,
                const char* meaningText) {
    data::logOutOfBounds(nameOf(stream), 0, record, field, text, meaningText);
}

// Replaces a value outside its meaning with the fallback and logs the original text first, while
// it is still known.
template <class T>
void keepWithin(const Ogre::DataStreamPtr& stream, const char* record, const char* field, data::Meaning meaning,
                T& value, const T& fallback) {
    if (data::isWithin(meaning, value))
        return;
    logOutside(stream, record, field, Ogre::StringConverter::toString(value), data::describe(meaning));
    value = fallback;
}

/// A node whose place, turn or scale is outside its meaning stands at its parent's place, unturned or unscaled.
void keepTransformWithin(const Ogre::DataStreamPtr& stream, OvSceneNodeResource& node) {
    keepWithin(stream, "node", "position", data::Meaning::Position, node.position, Ogre::Vector3::ZERO);
    keepWithin(stream, "node", "scale", data::Meaning::Scale, node.scale, Ogre::Vector3::UNIT_SCALE);
    // An accepted rotation is also brought to unit length, so a stored (0, 0, 0, 2) becomes (0, 0,
    // 0, 1).
    if (data::isRotation(node.orientation)) {
        node.orientation.normalise();
        return;
    }
    logOutside(stream, "node", "orientation", Ogre::StringConverter::toString(node.orientation),
               "a rotation of some length");
    node.orientation = Ogre::Quaternion::IDENTITY;
}

/// A billboard whose offset or size is outside its meaning takes the default of that field.
void keepBoardWithin(const Ogre::DataStreamPtr& stream, OvBoardResource& board) {
    // A freshly built board supplies the defaults, so they are stated only in the resource type.
    const OvBoardResource defaults;
    keepWithin(stream, "billboard", "offset", data::Meaning::Position, board.offset, defaults.offset);
    keepWithin(stream, "billboard", "width", data::Meaning::Length, board.width, defaults.width);
    keepWithin(stream, "billboard", "height", data::Meaning::Length, board.height, defaults.height);
}

// Counts are stored in 16 bits. 70000 items give 65535, where a plain cast would wrap to 4464. The
// writers loop up to this same count, so the number in the file agrees with the entries that
// follow it.
template <class Items>
std::uint16_t countOf(const Items& items) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(items.size(), UINT16_MAX));
}
} // namespace

OvGroupBinarySerializer::OvGroupBinarySerializer() {
    mVersion = kVersionText;
    writeVersion = kVersion;
    // Only a starting value: readFileHeader replaces it with the number found in the stream.
    readVersion = kVersion;
}

// Reads one node with its attached objects but not its children, which readNodeTree handles. On
// failure the node keeps the fields and the complete objects read up to that point.
bool OvGroupBinarySerializer::readSceneNode(OvSceneNodeResource* node, Ogre::DataStreamPtr& stream) {
    std::uint16_t objectCount = 0;
    if (!node || !readText(stream, node->name) || !readText(stream, node->parentName))
        return false;
    // A node cut short inside its place stays in the tree: its place is made sound whether it was read whole or not.
    const bool placed = readVector(stream, node->position) && readQuaternion(stream, node->orientation) &&
                        readVector(stream, node->scale);
    keepTransformWithin(stream, *node);
    if (!placed || !readUInt16(stream, objectCount))
        return false;
    for (std::uint16_t i = 0; i < objectCount; ++i) {
        // The stream stores "hidden", the reverse of the resource's active flag; it is turned
        // round below, and again in writeSceneNode.
        bool hidden = false;
        std::uint16_t type = 0;
        if (!readBool(stream, hidden) || !readUInt16(stream, type))
            return false;
        std::unique_ptr<OvMovableObjectResource> object;
        if (type == kParticleSystemObject) {
            auto particle = std::make_unique<OvParticleResource>();
            if (!readText(stream, particle->templateName))
                return false;
            object = std::move(particle);
        } else if (type == kBillboardSetObject) {
            auto board = std::make_unique<OvBoardResource>();
            if (!readBoardResource(stream, *board))
                return false;
            object = std::move(board);
        } else {
            // The body's length of an unknown type is unknown: the next bytes are read as the next entry.
            continue;
        }
        // Objects have no name of their own in the stream and take the node's.
        object->name = node->name;
        object->active = !hidden;
        node->movableObjects.push_back(std::move(object));
    }
    return true;
}

// The light type is read only to move past its two bytes. The colour goes straight into the light,
// so it may already have changed when the range cannot be read.
bool OvGroupBinarySerializer::readLightResource(Ogre::DataStreamPtr& stream, OvLightResource& light) {
    std::uint16_t lightType = 0;
    // Read into a copy, because the light's own range is the fallback and must not be overwritten
    // first.
    float range = light.range;
    if (!readUInt16(stream, lightType) || !readColour(stream, light.diffuseColour) || !readFloat(stream, range))
        return false;
    // A range outside its meaning leaves the light's own.
    keepWithin(stream, "light", "range", data::Meaning::Length, range, light.range);
    light.range = range;
    return true;
}

// The material name has a length in front instead of a newline at the end. Characters beyond
// kMaxMaterialName are skipped in the stream, so the next entry is still read from its proper
// start.
bool OvGroupBinarySerializer::readBoardResource(Ogre::DataStreamPtr& stream, OvBoardResource& board) {
    std::uint32_t nameLength = 0;
    if (!readVector(stream, board.offset) || !readFloat(stream, board.width) || !readFloat(stream, board.height) ||
        !readUInt16(stream, board.kind) || !readUInt32(stream, nameLength) ||
        !readSizedText(stream, nameLength, OvBoardResource::kMaxMaterialName, board.materialName))
        return false;
    keepBoardWithin(stream, board);
    return true;
}

void OvGroupBinarySerializer::writeSceneNode(const OvSceneNodeResource& node) {
    writeString(node.name);
    writeString(node.parentName);
    writeObject(node.position);
    writeObject(node.orientation);
    writeObject(node.scale);
    // Only the two kinds that readSceneNode knows are collected, before the count is written.
    // Writing or counting another kind would put the reader out of step, since it cannot tell how
    // long an unknown body is.
    std::vector<const OvMovableObjectResource*> written;
    for (const auto& object : node.movableObjects)
        if (dynamic_cast<const OvParticleResource*>(object.get()) || dynamic_cast<const OvBoardResource*>(object.get()))
            written.push_back(object.get());
    const std::uint16_t count = countOf(written);
    writeUInt16(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        writeBool(!written[i]->active);
        if (const auto* particle = dynamic_cast<const OvParticleResource*>(written[i])) {
            writeUInt16(kParticleSystemObject);
            writeString(particle->templateName);
        } else {
            // What is not a particle system must be a billboard here, because the list was
            // filtered above; the static cast relies on that.
            writeUInt16(kBillboardSetObject);
            writeBoardResource(static_cast<const OvBoardResource&>(*written[i]));
        }
    }
}

void OvGroupBinarySerializer::writeBoardResource(const OvBoardResource& board) {
    writeObject(board.offset);
    writeFloat(board.width);
    writeFloat(board.height);
    writeUInt16(board.kind);
    // Cut to the reader's limit, and the cut length is what gets written, so the length and the
    // characters agree. No terminator follows them.
    const std::size_t length = std::min(board.materialName.size(), OvBoardResource::kMaxMaterialName);
    writeUInt32(static_cast<std::uint32_t>(length));
    writeData(board.materialName.data(), 1, length);
}

// A node is followed by its child count and then by each child's whole subtree. A root with
// children A and C, where A holds B, gives: root, 2, A, 1, B, 0, C, 0.
void OvGroupBinarySerializer::writeNodeTree(const OvSceneNodeResource& node) {
    writeSceneNode(node);
    const std::uint16_t count = countOf(node.childNodes);
    writeUInt16(count);
    for (std::uint16_t i = 0; i < count; ++i)
        writeNodeTree(*node.childNodes[i]);
}

void OvGroupBinarySerializer::exportGroupResource(const OvGroupResource& resource, const Ogre::DataStreamPtr& stream) {
    setWriteStream(stream);
    writeFileHeader();
    writeUInt16(resource.animationType);
    writeBool(resource.randomStart);
    writeBool(resource.animationLoop);
    writeFloat(resource.playSpeed);
    writeBool(resource.hideInGame);
    writeBool(resource.receiveShadow);
    writeBool(resource.entityTransparentEnabled);
    writeString(resource.note);
    writeNodeTree(resource.rootNode);
    const std::uint16_t count = countOf(resource.effects);
    writeUInt16(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const OvEffectResource& effect = resource.effects[i];
        writeString(effect.fileName);
        writeString(effect.nodeName);
        writeString(effect.boneName);
        writeBool(effect.flag);
        writeFloat(effect.scale);
        writeFloat(effect.depthBias);
    }
    // Lets go of the caller's stream, so that the serializer does not hold it open after the
    // export.
    setWriteStream(Ogre::DataStreamPtr());
}

// The file is emptied on opening, so a failed export does not leave the former contents in place.
bool OvGroupBinarySerializer::exportGroupResource(const OvGroupResource& resource, const String& path) {
    auto* file = new std::fstream(path, std::ios::out | std::ios::binary | std::ios::trunc);
    // The data stream owns and closes the file.
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(file, true));
    // Tested only after the stream has taken the file over, so the early return releases it too.
    if (!*file)
        return false;
    exportGroupResource(resource, stream);
    // Buffered data may fail only when it reaches the disk, so the file is flushed before its
    // state is tested. The result must be taken before close, which deletes the file object.
    file->flush();
    const bool written = static_cast<bool>(*file);
    stream->close();
    return written;
}

// The root is at depth 0, so a node at depth 64 is still read and one at 65 makes the import fail.
bool OvGroupBinarySerializer::readNodeTree(Ogre::DataStreamPtr& stream, OvSceneNodeResource& node, int depth) {
    std::uint16_t childCount = 0;
    if (depth > kMaxNodeDepth || !readSceneNode(&node, stream) || !readUInt16(stream, childCount))
        return false;
    for (std::uint16_t i = 0; i < childCount; ++i) {
        // The child joins the tree before it is read, so one that is cut short stays there as a
        // partly filled last child.
        node.childNodes.push_back(std::make_unique<OvSceneNodeResource>());
        if (!readNodeTree(stream, *node.childNodes.back(), depth + 1))
            return false;
    }
    return true;
}

// Nodes and effects are appended, so the resource should be a fresh one: reading into a used one
// adds to what it holds.
bool OvGroupBinarySerializer::importGroupResource(Ogre::DataStreamPtr& stream, OvGroupResource& resource) {
    std::uint16_t effectCount = 0;
    // The conditions run from left to right and stop at the first failure, so their order is the
    // order of the fields in the file.
    if (!readFileHeader(stream) || !readUInt16(stream, resource.animationType) ||
        !readBool(stream, resource.randomStart) || !readBool(stream, resource.animationLoop) ||
        !readFloat(stream, resource.playSpeed) || !readBool(stream, resource.hideInGame) ||
        !readBool(stream, resource.receiveShadow) || !readBool(stream, resource.entityTransparentEnabled) ||
        !readText(stream, resource.note) || !readNodeTree(stream, resource.rootNode, 0) ||
        !readUInt16(stream, effectCount))
        return false;
    keepWithin(stream, "group", "play speed", data::Meaning::Factor, resource.playSpeed, 1.0f);
    for (std::uint16_t i = 0; i < effectCount; ++i) {
        // Read into a local and appended only when complete, so a cut-short effect, unlike a
        // cut-short node, leaves no entry.
        OvEffectResource effect;
        if (!readText(stream, effect.fileName) || !readText(stream, effect.nodeName) ||
            !readText(stream, effect.boneName) || !readBool(stream, effect.flag) || !readFloat(stream, effect.scale) ||
            !readFloat(stream, effect.depthBias))
            return false;
        keepWithin(stream, "effect", "scale", data::Meaning::Scale, effect.scale, 1.0f);
        keepWithin(stream, "effect", "depth bias", data::Meaning::Factor, effect.depthBias, 0.0f);
        resource.effects.push_back(std::move(effect));
    }
    return true;
}

bool OvGroupBinarySerializer::importGroupResource(const String& fileName, OvGroupResource& resource) {
    Ogre::DataStreamPtr stream = data::openDataResource(fileName);
    // A file that cannot be opened gives a null stream and returns false, with the resource
    // untouched.
    return stream && importGroupResource(stream, resource);
}

} // namespace OrvelEngine
