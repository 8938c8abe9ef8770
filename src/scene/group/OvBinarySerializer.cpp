/*
 * Reads and writes the basic values from which the binary scene formats are built: numbers, flags,
 * vectors, rotations, colours and two forms of text. The fixed-size readers go through readBytes,
 * which reads aside and copies only after a full read, so a value stays unchanged when its read
 * fails. The stream itself is not wound back, so after a false result the caller should give up on
 * it. Multi-byte numbers are converted from little-endian order.
 */
#include "OrvelEngine/scene/group/OvBinarySerializer.h"

#include "scene/NodePlacement.h"

#include <OgreColourValue.h>
#include <OgreDataStream.h>
#include <OgreQuaternion.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreVector.h>

#include <array>

namespace OrvelEngine {

namespace {
constexpr char kTextEnd = '\n';
/// Bytes skipped at a time past the kept part of a sized text.
constexpr std::size_t kSkipChunk = 256;
} // namespace

void OvBinarySerializer::writeFileHeader() {
    writeString(mVersion);
    writeUInt32(writeVersion);
}

// The version text must match exactly, while the number is only stored in readVersion and not
// compared here.
bool OvBinarySerializer::readFileHeader(Ogre::DataStreamPtr& stream) {
    String text;
    if (!readText(stream, text) || text != mVersion)
        return false;
    return readUInt32(stream, readVersion);
}

// Tries "lamp-1", "lamp-2" and so on until no scene node has the name; without a scene manager the
// first candidate is returned. The name is not reserved, so the node must be created before the
// same name is asked for again.
String OvBinarySerializer::makeUniqueName(const String& name, Ogre::SceneManager* sceneManager) {
    for (unsigned long counter = 1;; ++counter) {
        String candidate = name + "-" + std::to_string(counter);
        if (!sceneManager || !sceneManager->hasSceneNode(candidate))
            return candidate;
    }
}

// All three parts are read before the node is touched, so a short stream cannot leave it half
// moved. A null node still consumes the record, which keeps the stream at the next one.
bool OvBinarySerializer::readTransform(Ogre::DataStreamPtr& stream, Ogre::SceneNode* node) {
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    Ogre::Vector3 scale;
    if (!readVector(stream, position) || !readQuaternion(stream, orientation) || !readVector(stream, scale))
        return false;
    // Each part outside its meaning leaves the node's own.
    if (node)
        scene::transformNode(*node, position, orientation, scale);
    return true;
}

void OvBinarySerializer::writeTransform(Ogre::SceneNode* node) {
    writeObject(node->getPosition());
    writeObject(node->getOrientation());
    writeObject(node->getScale());
}

// Handles at most 16 bytes, the size of four floats; a larger request fails without reading.
bool OvBinarySerializer::readBytes(Ogre::DataStreamPtr& stream, void* target, std::size_t size) {
    if (!stream)
        return false;
    // Read aside first, so that a short read leaves the target as it was.
    std::array<unsigned char, sizeof(float) * 4> buffer{};
    if (size > buffer.size() || stream->read(buffer.data(), size) != size)
        return false;
    std::copy_n(buffer.data(), size, static_cast<unsigned char*>(target));
    return true;
}

template <class Number>
bool OvBinarySerializer::readNumber(Ogre::DataStreamPtr& stream, Number& value) {
    Number read{};
    if (!readBytes(stream, &read, sizeof read))
        return false;
    flipFromLittleEndian(&read, sizeof read);
    value = read;
    return true;
}

bool OvBinarySerializer::readBool(Ogre::DataStreamPtr& stream, bool& value) {
    // One byte in the stream; a value other than 0 counts as true.
    unsigned char byte = 0;
    if (!readBytes(stream, &byte, 1))
        return false;
    value = byte != 0;
    return true;
}

bool OvBinarySerializer::readUInt16(Ogre::DataStreamPtr& stream, std::uint16_t& value) {
    return readNumber(stream, value);
}

bool OvBinarySerializer::readUInt32(Ogre::DataStreamPtr& stream, std::uint32_t& value) {
    return readNumber(stream, value);
}

bool OvBinarySerializer::readFloat(Ogre::DataStreamPtr& stream, float& value) {
    return readNumber(stream, value);
}

bool OvBinarySerializer::readVector(Ogre::DataStreamPtr& stream, Ogre::Vector3& value) {
    std::array<float, 3> read{};
    if (!readBytes(stream, read.data(), sizeof read))
        return false;
    flipFromLittleEndian(read.data(), sizeof(float), read.size());
    value = Ogre::Vector3(read[0], read[1], read[2]);
    return true;
}

bool OvBinarySerializer::readQuaternion(Ogre::DataStreamPtr& stream, Ogre::Quaternion& value) {
    std::array<float, 4> read{};
    if (!readBytes(stream, read.data(), sizeof read))
        return false;
    flipFromLittleEndian(read.data(), sizeof(float), read.size());
    // The stream holds x, y, z, w, but Ogre's constructor takes w first: 0, 0, 0, 1 becomes the
    // identity (1, 0, 0, 0).
    value = Ogre::Quaternion(read[3], read[0], read[1], read[2]);
    return true;
}

bool OvBinarySerializer::readColour(Ogre::DataStreamPtr& stream, Ogre::ColourValue& value) {
    Ogre::Vector3 rgb;
    if (!readVector(stream, rgb))
        return false;
    // Only three channels are stored, so alpha is set to opaque.
    value = Ogre::ColourValue(rgb.x, rgb.y, rgb.z, 1.0f);
    return true;
}

// The text runs up to a newline, which is consumed but not kept, so a text cannot contain one. A
// stream that ends before the newline is a failure, even if characters were read.
bool OvBinarySerializer::readText(Ogre::DataStreamPtr& stream, String& value) {
    String read;
    char byte = 0;
    while (readBytes(stream, &byte, 1)) {
        if (byte == kTextEnd) {
            value = std::move(read);
            return true;
        }
        read.push_back(byte);
    }
    return false;
}

bool OvBinarySerializer::readSizedText(Ogre::DataStreamPtr& stream, std::size_t length, std::size_t keep,
                                       String& value) {
    if (!stream)
        return false;
    // Only the kept part is allocated, so a damaged length cannot demand a huge buffer.
    String read(std::min(length, keep), '\0');
    if (stream->read(read.data(), read.size()) != read.size())
        return false;
    std::array<char, kSkipChunk> skipped{};
    // The rest is read and dropped so that the stream stands at the next field. With length 700
    // and keep 128, the 572 bytes left go in steps of 256, 256 and 60.
    for (std::size_t left = length - read.size(); left > 0;) {
        const std::size_t step = std::min(left, skipped.size());
        if (stream->read(skipped.data(), step) != step)
            return false;
        left -= step;
    }
    value = std::move(read);
    return true;
}

void OvBinarySerializer::writeBool(bool value) {
    writeBools(&value, 1);
}

void OvBinarySerializer::writeUInt16(std::uint16_t value) {
    writeShorts(&value, 1);
}

void OvBinarySerializer::writeUInt32(std::uint32_t value) {
    writeInts(&value, 1);
}

void OvBinarySerializer::writeFloat(float value) {
    writeFloats(&value, 1);
}

} // namespace OrvelEngine
