#pragma once
// Ogre's serializer with a versioned file header, unique node names and node transforms.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreDataStream.h>
#include <OgreSerializer.h>

#include <cstdint>

namespace OrvelEngine {

/// Base of the engine's binary files. A file starts with the version text (ended by a line feed) and a 32-bit
/// version number; numbers are little-endian, texts end with a line feed, vectors are three floats and quaternions
/// four (x, y, z, w). Readers check every read: at the end of a short stream they stop and return false, keeping
/// what they read before. Not thread-safe; one stream at a time.
class OV_EXPORT OvBinarySerializer : public Ogre::Serializer {
public:
    OvBinarySerializer() = default;
    virtual ~OvBinarySerializer() = default;

    /// Makes `stream` the one that the write operations write to.
    void setWriteStream(const Ogre::DataStreamPtr& stream) { mStream = stream; }

    /// Writes the version text and writeVersion.
    virtual void writeFileHeader();
    /// Reads one text; when it is the version text, reads the number into readVersion (not compared with
    /// writeVersion). False when the text differs (nothing more is read) or the stream ends first.
    virtual bool readFileHeader(Ogre::DataStreamPtr& stream);
    /// The first of name-1, name-2, ... that names no scene node of the manager; never the bare name.
    virtual String makeUniqueName(const String& name, Ogre::SceneManager* sceneManager);
    /// Reads position, orientation and scale (40 bytes) and, when `node` is given, sets them on it. A short stream
    /// leaves the node as it was and gives false.
    virtual bool readTransform(Ogre::DataStreamPtr& stream, Ogre::SceneNode* node);
    /// Writes the node's position, orientation and scale.
    virtual void writeTransform(Ogre::SceneNode* node);

    /// The number written after the version text.
    std::uint32_t writeVersion = 0;
    /// The number read from a file whose version text matched.
    std::uint32_t readVersion = 0;

protected:
    // Checked readers of the encodings: false, with the target untouched, when the stream ends first.
    bool readBytes(Ogre::DataStreamPtr& stream, void* target, std::size_t size);
    bool readBool(Ogre::DataStreamPtr& stream, bool& value);
    bool readUInt16(Ogre::DataStreamPtr& stream, std::uint16_t& value);
    bool readUInt32(Ogre::DataStreamPtr& stream, std::uint32_t& value);
    bool readFloat(Ogre::DataStreamPtr& stream, float& value);
    bool readVector(Ogre::DataStreamPtr& stream, Ogre::Vector3& value);
    bool readQuaternion(Ogre::DataStreamPtr& stream, Ogre::Quaternion& value);
    /// Three floats r, g, b; alpha 1.
    bool readColour(Ogre::DataStreamPtr& stream, Ogre::ColourValue& value);
    /// The bytes up to the next line feed, which is consumed; false when no line feed comes.
    bool readText(Ogre::DataStreamPtr& stream, String& value);
    /// `length` bytes, of which at most `keep` are kept and the rest skipped.
    bool readSizedText(Ogre::DataStreamPtr& stream, std::size_t length, std::size_t keep, String& value);

    void writeBool(bool value);
    void writeUInt16(std::uint16_t value);
    void writeUInt32(std::uint32_t value);
    void writeFloat(float value);

private:
    template <class Number>
    bool readNumber(Ogre::DataStreamPtr& stream, Number& value);
};

} // namespace OrvelEngine
