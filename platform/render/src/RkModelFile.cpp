/*
 * Takes the bytes of one mesh or skeleton file through checking to a finished Ogre resource. _read
 * validates the bytes and keeps them, then _build creates a manual resource whose load calls back
 * into loadResource, where Ogre's serializers parse them. The state moves to Read, then Built, or
 * to Failed from either step, and changes under m_stateMutex so that getState can be asked from
 * another thread. A failure is logged and reported by a false result.
 */
#include <rk/render/RkModelFile.h>

#include "ModelNames.h"
#include "ModelValidation.h"
#include "RenderLog.h"

#include <OgreDataStream.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSkeletonSerializer.h>

#include <exception>

RkModelFile::RkModelFile(const Ogre::String& key, Kind kind) : m_key(key), m_kind(kind) {}

RkModelFile::State RkModelFile::getState() const {
    std::lock_guard lock(m_stateMutex);
    return m_state;
}

// Takes the mutex itself, so call it without holding the lock.
void RkModelFile::_markFailed() {
    std::lock_guard lock(m_stateMutex);
    m_state = State::Failed;
    m_bytes.clear();
}

bool RkModelFile::_read(std::vector<unsigned char>&& bytes) {
    if (m_kind == Kind::Skeleton) {
        const Ogre::String error = rkrender::checkSkeleton(bytes);
        if (!error.empty()) {
            rkrender::logLine("Skeleton '" + m_key + "' not used: " + error);
            _markFailed();
            return false;
        }
    } else {
        const rkrender::MeshCheck check = rkrender::checkMesh(bytes);
        if (!check.valid) {
            rkrender::logLine("Model '" + m_key + "' not used: " + check.error);
            _markFailed();
            return false;
        }
        // The file's own skeleton link is recorded as a key and then taken out of the bytes; the
        // skeleton the mesh really gets is the one passed to _build.
        m_linkedSkeleton = check.skeletonName.empty() ? Ogre::String() : rkrender::modelKey(check.skeletonName);
        m_maxBoneIndex = check.maxBoneIndex;
        bytes = rkrender::withoutSkeletonLink(bytes, check);
    }
    // The fields above are written before the state turns to Read under the lock, so a thread that
    // sees Read through getState also sees them.
    std::lock_guard lock(m_stateMutex);
    m_bytes = std::move(bytes);
    m_state = State::Read;
    return true;
}

bool RkModelFile::_build(const Ogre::String& group, const Ogre::String& skeleton) {
    // Repeating the call after a success returns true without building again; a file that was not
    // read, or that failed, gives false.
    if (getState() != State::Read)
        return getState() == State::Built;
    // Ogre's readers throw their own exceptions, and the standard library's when a damaged count asks for more
    // memory than there is.
    try {
        if (m_kind == Kind::Skeleton)
            buildSkeleton(group);
        else
            buildMesh(group, skeleton);
    } catch (const Ogre::Exception& error) {
        return buildFailed(error.getDescription());
    } catch (const std::exception& error) {
        return buildFailed(error.what());
    }
    std::lock_guard lock(m_stateMutex);
    m_state = State::Built;
    return true;
}

bool RkModelFile::buildFailed(const Ogre::String& why) {
    rkrender::logLine("Cannot build '" + m_key + "': " + why);
    // The half-made resource must leave its manager, or its name would stay taken. If creation
    // itself threw, for instance on a duplicate name, the pointer is still null and the resource
    // already there is untouched.
    if (m_mesh)
        Ogre::MeshManager::getSingleton().remove(m_mesh);
    if (m_skeleton)
        Ogre::SkeletonManager::getSingleton().remove(m_skeleton);
    m_mesh.reset();
    m_skeleton.reset();
    _markFailed();
    return false;
}

void RkModelFile::buildMesh(const Ogre::String& group, const Ogre::String& skeleton) {
    // Set before load(), which runs loadResource inside this call and reads it there.
    m_boundSkeleton = skeleton;
    m_mesh = Ogre::MeshManager::getSingleton().createManual(m_key, group, this);
    m_mesh->load();
}

void RkModelFile::buildSkeleton(const Ogre::String& group) {
    m_skeleton = Ogre::static_pointer_cast<Ogre::Skeleton>(
        Ogre::SkeletonManager::getSingleton().create(m_key, group, /*isManual=*/true, this));
    m_skeleton->load();
}

void RkModelFile::loadResource(Ogre::Resource* resource) {
    // The stream borrows the bytes, which outlive every load.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(m_bytes.data(), m_bytes.size(), /*freeOnClose=*/false,
                                                          /*readOnly=*/true));
    if (m_kind == Kind::Skeleton)
        Ogre::SkeletonSerializer().importSkeleton(stream, static_cast<Ogre::Skeleton*>(resource));
    else {
        auto* mesh = static_cast<Ogre::Mesh*>(resource);
        Ogre::MeshSerializer().importMesh(stream, mesh);
        // Bound after the import, so this name is the one the mesh ends up with; an empty one
        // skips the step.
        if (!m_boundSkeleton.empty())
            mesh->setSkeletonName(m_boundSkeleton);
    }
}
