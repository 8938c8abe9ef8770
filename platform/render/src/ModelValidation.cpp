/*
 * Checks the bytes of mesh and skeleton files before Ogre parses them, since Ogre trusts much of
 * what it reads. checkMesh walks the nested chunks with Reader, confirms that counts, offsets and
 * indices stay within their data, and notes where the skeleton link lies. withoutSkeletonLink uses
 * those notes to cut the link out. checkSkeleton goes through its file in sequence with
 * SkeletonReader, which remembers the bones seen so far.
 */
#include "ModelValidation.h"

#include <OgreMeshFileFormat.h>
#include <OgreSkeletonFileFormat.h>

#include <OgreHardwareVertexBuffer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace rkrender {
namespace {

constexpr size_t kChunkHeaderSize = 6; // uint16 id + uint32 size, the size counting the header
constexpr size_t kMaxHeaderText = 64;
constexpr size_t kVertexElementSize = 10;  // five uint16 fields
constexpr size_t kBoneAssignmentSize = 10; // uint32 vertex, uint16 bone, float weight
constexpr size_t kBoundsSize = 28;         // min, max and radius
constexpr unsigned kMaxBoneHandle = 256;

// Reads little-endian fields inside [pos, end) and remembers the first failure.
class Reader {
public:
    // Readers are passed and copied by value: a copy has its own position and failure flag over
    // the same bytes. A failure in a copy does not reach the original, so each check has to report
    // its result by return value. The byte vector must outlive all copies.
    Reader(const std::vector<unsigned char>& bytes, size_t pos, size_t end) : m_bytes(&bytes), m_pos(pos), m_end(end) {}

    bool ok() const { return m_ok; }
    const std::vector<unsigned char>& bytes() const { return *m_bytes; }
    size_t pos() const { return m_pos; }
    size_t end() const { return m_end; }
    bool atEnd() const { return m_pos >= m_end; }

    template <typename T>
    T read() {
        // After a failure the value is zero and the position stays put, so several fields can be
        // read in a row and ok tested once at the end.
        T value{};
        if (!need(sizeof(T)))
            return value;
        // Copied bytewise because fields in the file need not be aligned for their type.
        std::memcpy(&value, m_bytes->data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return value;
    }
    float readFinite() {
        const float value = read<float>();
        if (!std::isfinite(value))
            m_ok = false;
        return value;
    }
    // Ogre reads a line in pieces that stop at a zero byte as well, and then reads on past the line's end: a
    // line holding a zero byte is damage.
    Ogre::String readLine(size_t limit) {
        size_t stop = m_pos;
        while (stop < m_end && stop - m_pos < limit && (*m_bytes)[stop] != '\n' && (*m_bytes)[stop] != '\0')
            ++stop;
        // The line must end in a newline inside the range and within the limit; the newline is
        // consumed but not returned. An empty line is valid.
        if (stop >= m_end || (*m_bytes)[stop] != '\n') {
            m_ok = false;
            return Ogre::String();
        }
        Ogre::String text(reinterpret_cast<const char*>(m_bytes->data() + m_pos), stop - m_pos);
        m_pos = stop + 1;
        return text;
    }
    void skip(size_t count) {
        if (need(count))
            m_pos += count;
    }
    // Opens the next chunk: its id and a reader over its content.
    bool chunk(unsigned short& id, Reader& content) {
        const size_t start = m_pos;
        id = read<unsigned short>();
        const unsigned size = read<unsigned>();
        // The size counts the header, so anything under 6 is damage, and a chunk may not reach
        // past its parent. A chunk at 100 with size 20 has its content from 106 to 120, and
        // reading goes on at 120.
        if (!m_ok || size < kChunkHeaderSize || start + size > m_end) {
            m_ok = false;
            return false;
        }
        content = Reader(*m_bytes, m_pos, start + size);
        m_pos = start + size;
        return true;
    }
    void fail() { m_ok = false; }

private:
    bool need(size_t count) {
        // Compares with the bytes left instead of adding to the position, so a huge count cannot
        // overflow. This relies on the position not passing the end.
        if (!m_ok || count > m_end - m_pos) {
            m_ok = false;
            return false;
        }
        return true;
    }

    const std::vector<unsigned char>* m_bytes;
    size_t m_pos;
    size_t m_end;
    bool m_ok = true;
};

// The header has an id but no size field, so it cannot be opened with chunk. Only the start of the
// version line is compared, which admits different version numbers.
bool readHeader(Reader& in, const char* prefix) {
    if (in.read<unsigned short>() != Ogre::M_HEADER)
        return false;
    const Ogre::String version = in.readLine(kMaxHeaderText);
    return in.ok() && version.rfind(prefix, 0) == 0;
}

/// One element of a vertex declaration: which buffer, what type and meaning, where in the vertex.
struct VertexElement {
    unsigned short source = 0;
    unsigned short type = 0;
    unsigned short semantic = 0;
    unsigned short offset = 0;
    unsigned short index = 0;
};

bool readDeclaration(Reader declaration, std::vector<VertexElement>& elements) {
    unsigned short id = 0;
    // Reader has no default constructor, so this starts as a copy and is replaced by chunk. The
    // same pattern recurs below.
    Reader element = declaration;
    while (!declaration.atEnd()) {
        if (!declaration.chunk(id, element) || id != Ogre::M_GEOMETRY_VERTEX_ELEMENT)
            return false;
        VertexElement read;
        read.source = element.read<unsigned short>();
        read.type = element.read<unsigned short>();
        read.semantic = element.read<unsigned short>();
        read.offset = element.read<unsigned short>();
        read.index = element.read<unsigned short>();
        if (!element.ok())
            return false;
        elements.push_back(read);
    }
    return true;
}

/// Ogre's skinning needs a position, and reads each element where the declaration puts it: every element must lie
/// inside a vertex of its buffer.
bool elementsFit(const std::vector<VertexElement>& elements, const std::map<unsigned short, size_t>& vertexSizes) {
    bool position = false;
    for (const VertexElement& element : elements) {
        const auto buffer = vertexSizes.find(element.source);
        const size_t size = Ogre::VertexElement::getTypeSize(Ogre::VertexElementType(element.type));
        // The buffer must exist, the type must have a size, and the element must end inside the
        // vertex. Three floats at offset 12 end at 24 and fit a vertex of 24 bytes, but not one of
        // 20.
        if (buffer == vertexSizes.end() || size == 0 || element.offset + size > buffer->second)
            return false;
        position = position || (element.semantic == Ogre::VES_POSITION && element.index == 0);
    }
    return position;
}

// Vertex count of a geometry chunk, or -1 when its buffers disagree with it or with its declaration.
long checkGeometry(Reader in) {
    const unsigned vertexCount = in.read<unsigned>();
    unsigned short id = 0;
    Reader content = in;
    std::vector<VertexElement> elements;
    std::map<unsigned short, size_t> vertexSizes;
    // Declaration and buffers may come in either order, so they are only collected here and
    // compared after the loop.
    while (in.ok() && !in.atEnd() && in.chunk(id, content)) {
        if (id == Ogre::M_GEOMETRY_VERTEX_DECLARATION) {
            if (!readDeclaration(content, elements))
                return -1;
        } else if (id == Ogre::M_GEOMETRY_VERTEX_BUFFER) {
            const unsigned short bindIndex = content.read<unsigned short>();
            const unsigned short vertexSize = content.read<unsigned short>();
            Reader data = content;
            // The data chunk must hold exactly the promised vertices: 100 vertices of 32 bytes
            // need 3200 bytes, no more and no less.
            if (!content.chunk(id, data) || id != Ogre::M_GEOMETRY_VERTEX_BUFFER_DATA ||
                data.end() - data.pos() != size_t(vertexCount) * vertexSize)
                return -1;
            vertexSizes[bindIndex] = vertexSize;
        } else {
            return -1;
        }
    }
    return in.ok() && elementsFit(elements, vertexSizes) ? long(vertexCount) : -1;
}

// Ogre reads a model in sequence and not by chunk sizes: a chunk of a kind that it does not expect where it stands
// ends the part being read, and Ogre goes on reading the rest of that part as what comes after it.
bool isSubMeshPart(unsigned short id) {
    return id == Ogre::M_GEOMETRY || id == Ogre::M_SUBMESH_OPERATION || id == Ogre::M_SUBMESH_BONE_ASSIGNMENT ||
           id == Ogre::M_SUBMESH_TEXTURE_ALIAS;
}

bool isMeshPart(unsigned short id) {
    switch (id) {
    case Ogre::M_GEOMETRY:
    case Ogre::M_SUBMESH:
    case Ogre::M_MESH_SKELETON_LINK:
    case Ogre::M_MESH_BONE_ASSIGNMENT:
    case Ogre::M_MESH_LOD_LEVEL:
    case Ogre::M_MESH_BOUNDS:
    case Ogre::M_SUBMESH_NAME_TABLE:
    case Ogre::M_EDGE_LISTS:
    case Ogre::M_POSES:
    case Ogre::M_ANIMATIONS:
    case Ogre::M_TABLE_EXTREMES:
        return true;
    default:
        return false;
    }
}

// A vertexCount of -1 rejects each assignment, so the geometry has to come before the assignments
// that refer to it. The bone itself cannot be checked here because the mesh does not say how many
// bones exist; the highest index is kept in check instead.
bool checkBoneAssignment(Reader& in, long vertexCount, MeshCheck& check) {
    const unsigned vertex = in.read<unsigned>();
    const unsigned short bone = in.read<unsigned short>();
    in.readFinite();
    if (!in.ok() || long(vertex) >= vertexCount)
        return false;
    check.maxBoneIndex = std::max(check.maxBoneIndex, int(bone));
    return true;
}

// Indices come before the submesh's own geometry in the file, so they are skipped at first and
// compared with the vertex count once it is known.
bool checkSubMesh(Reader in, long sharedVertices, MeshCheck& check) {
    in.readLine(Ogre::String::npos);
    const bool shared = in.read<unsigned char>() != 0;
    const unsigned indexCount = in.read<unsigned>();
    const bool wide = in.read<unsigned char>() != 0;
    const size_t indexSize = wide ? 4 : 2;
    const size_t indexStart = in.pos();
    // Dividing the bytes left avoids a product that could overflow. With 10 bytes left, at most 2
    // wide or 5 narrow indices are accepted.
    if (!in.ok() || size_t(indexCount) > (in.end() - in.pos()) / indexSize)
        return false;
    in.skip(size_t(indexCount) * indexSize);
    // Shared geometry must have been read already. Otherwise the count stays -1, as it does for a
    // submesh without geometry, and the submesh is refused.
    long vertexCount = shared ? sharedVertices : -1;
    unsigned short id = 0;
    Reader content = in;
    while (in.ok() && !in.atEnd() && in.chunk(id, content)) {
        if (id == Ogre::M_GEOMETRY && !shared)
            vertexCount = checkGeometry(content);
        else if (id == Ogre::M_SUBMESH_BONE_ASSIGNMENT && !checkBoneAssignment(content, vertexCount, check))
            return false;
        else if (!isSubMeshPart(id))
            return false;
    }
    if (!in.ok() || vertexCount < 0)
        return false;
    // Every index must name a vertex of this submesh's geometry.
    Reader indices(in.bytes(), indexStart, indexStart + size_t(indexCount) * indexSize);
    for (unsigned i = 0; i < indexCount; ++i) {
        const unsigned index = wide ? indices.read<unsigned>() : indices.read<unsigned short>();
        // With 100 vertices, index 99 is the last one allowed.
        if (long(index) >= vertexCount)
            return false;
    }
    return true;
}

} // namespace

// On failure valid stays unset and error says why; other fields may already be filled by then, so
// look at valid first.
MeshCheck checkMesh(const std::vector<unsigned char>& bytes) {
    MeshCheck check;
    Reader in(bytes, 0, bytes.size());
    if (!readHeader(in, "[MeshSerializer_v")) {
        check.error = "not a model file";
        return check;
    }
    unsigned short id = 0;
    Reader mesh = in;
    if (!in.chunk(id, mesh) || id != Ogre::M_MESH) {
        check.error = "truncated or damaged model chunk";
        return check;
    }
    // Points at the chunk's header rather than its content, because withoutSkeletonLink has to
    // change the size stored there.
    check.meshChunkOffset = mesh.pos() - kChunkHeaderSize;
    // One byte stands before the chunks of the mesh and has to be passed over to reach them.
    mesh.read<unsigned char>();
    long sharedVertices = -1;
    Reader content = mesh;
    while (mesh.ok() && !mesh.atEnd()) {
        const size_t start = mesh.pos();
        if (!mesh.chunk(id, content))
            break;
        bool good = true;
        switch (id) {
        case Ogre::M_GEOMETRY:
            sharedVertices = checkGeometry(content);
            good = sharedVertices >= 0;
            break;
        case Ogre::M_SUBMESH:
            good = checkSubMesh(content, sharedVertices, check);
            break;
        case Ogre::M_MESH_SKELETON_LINK:
            // Offset and size cover the link's header too, so that cutting them out leaves no
            // stray bytes. For "a.skl" and its newline the size is 6 + 6 = 12.
            check.skeletonName = content.readLine(Ogre::String::npos);
            check.skeletonLinkOffset = start;
            check.skeletonLinkSize = content.end() - start;
            good = content.ok();
            break;
        case Ogre::M_MESH_BONE_ASSIGNMENT:
            while (good && !content.atEnd())
                good = checkBoneAssignment(content, sharedVertices, check);
            break;
        case Ogre::M_MESH_BOUNDS: {
            // Minimum corner, maximum corner, radius: Ogre stops the program on a box whose minimum is above its
            // maximum.
            float bounds[kBoundsSize / sizeof(float)];
            for (float& value : bounds)
                value = content.readFinite();
            // Values 0 to 2 are the minimum and 3 to 5 the maximum. Equal values pass, so a flat
            // model is accepted. The radius only has to be finite.
            good = content.ok() && bounds[0] <= bounds[3] && bounds[1] <= bounds[4] && bounds[2] <= bounds[5];
            break;
        }
        default:
            // The remaining kinds are judged by their id alone.
            good = isMeshPart(id);
            break;
        }
        if (!good) {
            check.error = "damaged chunk in model";
            return check;
        }
    }
    // A chunk that could not be opened leaves the mesh reader failed. Bytes left over after the
    // mesh chunk are refused as well.
    if (!mesh.ok() || !in.atEnd()) {
        check.error = "truncated or damaged model";
        return check;
    }
    check.valid = true;
    return check;
}

namespace {

// Ogre reads a skeleton strictly in sequence and trusts chunk sizes only to tell whether a
// bone or key frame carries a scale, so the check reads it the same way.
constexpr size_t kBoneSize = kChunkHeaderSize + 2 + 7 * sizeof(float); // without name and scale
// 6 + 8 * 4 = 38 bytes, or 50 with a scale.
constexpr size_t kKeyFrameSize = kChunkHeaderSize + 8 * sizeof(float); // without scale
constexpr size_t kScaleSize = 3 * sizeof(float);

// Holds one position for the whole file, shared by all the methods, so each must stop exactly
// where the next part begins. Bones have to be declared before a parent link or an animation track
// may name them.
struct SkeletonReader {
    explicit SkeletonReader(const std::vector<unsigned char>& bytes) : in(bytes, 0, bytes.size()) {}

    Reader in;
    std::vector<bool> bones = std::vector<bool>(kMaxBoneHandle, false);
    /// Each bone's parent, kNoParent for none.
    std::vector<unsigned> parents = std::vector<unsigned>(kMaxBoneHandle, kNoParent);
    Ogre::String error;
    // One above the highest handle, 255, so it cannot be mistaken for a bone.
    static constexpr unsigned kNoParent = kMaxBoneHandle;

    bool known(unsigned short handle) const { return handle < kMaxBoneHandle && bones[handle]; }
    // Returns false so that a check can end with "in.ok() || fail(...)", which gives the result
    // and sets the message in one expression.
    bool fail(const char* why) {
        error = why;
        return false;
    }
    // Reads from a copy, so neither the position nor the failure flag of the real reader changes.
    // At the end of the file it just returns false.
    bool peek(unsigned short& id) {
        Reader ahead = in;
        id = ahead.read<unsigned short>();
        return ahead.ok();
    }
    void floats(size_t count) {
        for (size_t i = 0; i < count; ++i)
            in.readFinite();
    }
    bool bone(unsigned size) {
        in.readLine(Ogre::String::npos);
        const unsigned short handle = in.read<unsigned short>();
        if (!in.ok() || handle >= kMaxBoneHandle || bones[handle])
            return fail("bone handle out of range or repeated");
        bones[handle] = true;
        // The stored size leaves out the name: 6 + 2 + 28 = 36 bytes, or 48 with a scale. The
        // division below turns these into 7 or 10 floats.
        if (size != kBoneSize && size != kBoneSize + kScaleSize)
            return fail("damaged bone");
        floats((size - kChunkHeaderSize - 2) / sizeof(float));
        return in.ok() || fail("damaged bone");
    }
    // Ogre refuses a bone with two parents by throwing, and follows a loop of parents until the stack ends.
    bool boneParent() {
        const unsigned short child = in.read<unsigned short>();
        const unsigned short parent = in.read<unsigned short>();
        if (!known(child) || !known(parent))
            return fail("bone parent out of range");
        if (parents[child] != kNoParent)
            return fail("bone with two parents");
        // Walks up from the new parent and fails on meeting the child. With 1 under 0 already,
        // putting 0 under 1 goes from 1 to 0 and is refused; a bone under itself fails at once.
        // The walk ends because links accepted earlier contain no loop.
        for (unsigned above = parent; above != kNoParent; above = parents[above])
            if (above == child)
                return fail("bone parents form a loop");
        parents[child] = parent;
        return in.ok() || fail("truncated skeleton");
    }
    // Stops before the first chunk that is not a key frame and leaves it unread for the caller. A
    // track without key frames is valid.
    bool keyFrames() {
        unsigned short id = 0;
        while (peek(id) && id == Ogre::SKELETON_ANIMATION_TRACK_KEYFRAME) {
            in.read<unsigned short>();
            const unsigned size = in.read<unsigned>();
            if (size != kKeyFrameSize && size != kKeyFrameSize + kScaleSize)
                return fail("damaged key frame");
            // 8 floats for a frame of 38 bytes, 11 for one of 50.
            floats((size - kChunkHeaderSize) / sizeof(float));
            if (!in.ok())
                return fail("damaged key frame");
        }
        return true;
    }
    bool animation() {
        in.readLine(Ogre::String::npos);
        if (in.readFinite() < 0 || !in.ok())
            return fail("damaged animation");
        unsigned short id = 0;
        // An id that does not belong to an animation ends it without being consumed, and chunk
        // reads it next as a part of the skeleton. The end of the file also ends an animation
        // properly.
        while (peek(id)) {
            if (id == Ogre::SKELETON_ANIMATION_BASEINFO) {
                in.skip(kChunkHeaderSize);
                in.readLine(Ogre::String::npos);
                in.readFinite();
            } else if (id == Ogre::SKELETON_ANIMATION_TRACK) {
                in.skip(kChunkHeaderSize);
                if (!known(in.read<unsigned short>()))
                    return fail("animation track of an unknown bone");
                if (!keyFrames())
                    return false;
            } else {
                break;
            }
            if (!in.ok())
                return fail("damaged animation");
        }
        return true;
    }
    // The size is handed on only for bones, where it tells whether a scale follows; the other
    // kinds are read field by field.
    bool chunk() {
        const unsigned short id = in.read<unsigned short>();
        const unsigned size = in.read<unsigned>();
        if (!in.ok())
            return fail("truncated skeleton");
        switch (id) {
        case Ogre::SKELETON_BLENDMODE:
            in.read<unsigned short>();
            break;
        case Ogre::SKELETON_BONE:
            return bone(size);
        case Ogre::SKELETON_BONE_PARENT:
            return boneParent();
        case Ogre::SKELETON_ANIMATION:
            return animation();
        case Ogre::SKELETON_ANIMATION_LINK:
            in.readLine(Ogre::String::npos);
            in.readFinite();
            break;
        default:
            return fail("unknown skeleton chunk");
        }
        return in.ok() || fail("truncated skeleton");
    }
};

} // namespace

// Returns an empty string for a good skeleton and the reason otherwise. A file with a valid header
// and no chunks passes.
Ogre::String checkSkeleton(const std::vector<unsigned char>& bytes) {
    SkeletonReader reader(bytes);
    if (!readHeader(reader.in, "[Serializer_v"))
        return "not a skeleton file";
    while (!reader.in.atEnd()) {
        // A chunk that succeeds has consumed at least its 6 header bytes, so the loop comes to an
        // end.
        if (!reader.chunk())
            return reader.error;
    }
    // Ogre keeps bones in a list by handle and poses every entry: a handle left out is an empty entry.
    const auto firstGap = std::find(reader.bones.begin(), reader.bones.end(), false);
    // Handles 0, 1 and 3 leave the first gap at 2, and 3 is found behind it. With handles 0 to 2
    // nothing follows the gap, and with all 256 in use there is none.
    if (std::find(firstGap, reader.bones.end(), true) != reader.bones.end())
        return "bone handles with a gap";
    return Ogre::String();
}

// Works on a copy and needs the MeshCheck made from these same bytes. A link size of 0 means there
// is no link, and the copy is returned as it is.
std::vector<unsigned char> withoutSkeletonLink(const std::vector<unsigned char>& bytes, const MeshCheck& check) {
    std::vector<unsigned char> out = bytes;
    if (check.skeletonLinkSize == 0)
        return out;
    out.erase(out.begin() + long(check.skeletonLinkOffset),
              out.begin() + long(check.skeletonLinkOffset + check.skeletonLinkSize));
    unsigned meshSize = 0;
    // The size field follows the 2-byte id. It lies before the removed link, so its offset is
    // still right after the erase.
    const size_t sizeField = check.meshChunkOffset + sizeof(unsigned short);
    std::memcpy(&meshSize, out.data() + sizeField, sizeof(meshSize));
    // The mesh chunk's size must shrink by the same amount, or it would reach past the end of the
    // data: 1000 bytes with a link of 12 become 988.
    meshSize -= unsigned(check.skeletonLinkSize);
    std::memcpy(out.data() + sizeField, &meshSize, sizeof(meshSize));
    return out;
}

} // namespace rkrender
