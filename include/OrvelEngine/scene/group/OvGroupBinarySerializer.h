#pragma once
// Group files (".grp"): group resources in the engine's binary encoding.

#include "OrvelEngine/scene/group/OvBinarySerializer.h"
#include "OrvelEngine/scene/group/OvGroupResourceSerializer.h"

namespace OrvelEngine {

class OvBoardResource;
class OvGroupResource;
class OvLightResource;
class OvSceneNodeResource;

/// Reads and writes group files. A file is the header ("OgreGroup", version 128), a settings record, the node tree
/// and the effect list:
///
///   settings: animationType u16, randomStart bool, animationLoop bool, playSpeed float, hideInGame bool,
///             receiveShadow bool, entityTransparentEnabled bool, note text
///   node:     node record (below), child count u16, the child nodes in tree order, each a node
///   effects:  count u16, then each: fileName text, nodeName text, boneName text, flag bool, scale float,
///             depthBias float
///
/// A node record is name text, parent name text, position vector, orientation quaternion, scale vector, object
/// count u16 and the objects. An object is a hidden flag (bool), a type (u16) and its body: 0x1005 a particle system
/// (template name text), 0x1006 a billboard set (billboard record); other types have no body and make no object. A
/// billboard record is offset vector, width float, height float, kind u16, material-name length u32 and that many
/// bytes (no terminator). A light record is a light type u16 (not kept), diffuse colour (r, g, b) and range float.
///
/// Not thread-safe; host thread when files are opened through the resource groups.
class OV_EXPORT OvGroupBinarySerializer : public OvGroupResourceSerializer, public OvBinarySerializer {
public:
    static constexpr std::uint32_t kVersion = 128;
    static constexpr std::uint16_t kParticleSystemObject = 0x1005;
    static constexpr std::uint16_t kBillboardSetObject = 0x1006;

    OvGroupBinarySerializer();

    /// Writes a whole group file of the resource to the stream. Objects other than particle systems and billboard
    /// sets are not written.
    void exportGroupResource(const OvGroupResource& resource, const Ogre::DataStreamPtr& stream);
    /// Writes a whole group file to a path of the file system; false when it cannot be written.
    bool exportGroupResource(const OvGroupResource& resource, const String& path);
    /// Reads a whole group file into the resource, adding to its node tree and effects. False when the header is
    /// not a group file's or the stream ends early; what was read before stays. A place, turn, scale, size or speed
    /// that is not a finite number (or a turn of no length) is read as its default, with a log line.
    bool importGroupResource(Ogre::DataStreamPtr& stream, OvGroupResource& resource);
    /// Opens the file through the resource groups, whatever its letter case, and reads it. False when it is missing.
    bool importGroupResource(const String& fileName, OvGroupResource& resource);

protected:
    /// Reads one node record into the node: its fields and the objects, appended to movableObjects. A short stream
    /// stops the record (an object cut short is not appended) and gives false.
    bool readSceneNode(OvSceneNodeResource* node, Ogre::DataStreamPtr& stream);
    bool readLightResource(Ogre::DataStreamPtr& stream, OvLightResource& light);
    /// A material name longer than OvBoardResource::kMaxMaterialName bytes is cut to that length and the rest is
    /// skipped.
    bool readBoardResource(Ogre::DataStreamPtr& stream, OvBoardResource& board);

    void writeSceneNode(const OvSceneNodeResource& node);
    void writeBoardResource(const OvBoardResource& board);

private:
    bool readNodeTree(Ogre::DataStreamPtr& stream, OvSceneNodeResource& node, int depth);
    void writeNodeTree(const OvSceneNodeResource& node);
};

} // namespace OrvelEngine
