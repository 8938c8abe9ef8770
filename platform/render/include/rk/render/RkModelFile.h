#pragma once
// One model or skeleton file: read into memory once (on any thread), made into an Ogre mesh or
// skeleton once (on the host thread), shared by every avatar and entity that uses it.

#include <rk/os/Export.h>

#include <OgrePrerequisites.h>
#include <OgreResource.h>
#include <OgreSharedPtr.h>

#include <mutex>
#include <vector>

/// A model (".mdl") or skeleton (".skl") file known to the mesh manager, which owns it.
/// The loader thread may read its bytes; everything else is host thread only.
class RK_EXPORT RkModelFile : public Ogre::ManualResourceLoader {
public:
    enum class Kind { Model, Skeleton };
    enum class State { Unread, Read, Built, Failed };

    RkModelFile(const Ogre::String& key, Kind kind);
    RkModelFile(const RkModelFile&) = delete;
    RkModelFile& operator=(const RkModelFile&) = delete;

    /// The lower-cased, rewritten name under which the mesh manager keeps it.
    const Ogre::String& getName() const { return m_key; }
    Kind getKind() const { return m_kind; }
    State getState() const;

    /// Host thread: the built mesh, null for a skeleton or a file that failed.
    const Ogre::MeshPtr& getMesh() const { return m_mesh; }
    /// Host thread: the built skeleton, null for a model or a file that failed.
    const Ogre::SkeletonPtr& getSkeleton() const { return m_skeleton; }
    /// The skeleton that a model names inside, rewritten; empty when it names none.
    const Ogre::String& getLinkedSkeletonName() const { return m_linkedSkeleton; }
    /// Highest bone index a vertex of the model is bound to; -1 when none.
    int getMaxBoneIndex() const { return m_maxBoneIndex; }

    // Used by the mesh manager.
    bool _read(std::vector<unsigned char>&& bytes);
    void _markFailed();
    /// Builds the resource; a model is bound to the skeleton resource `skeleton` (may be empty).
    bool _build(const Ogre::String& group, const Ogre::String& skeleton);
    std::mutex& _readMutex() { return m_readMutex; }

    /// Ogre reloads the resource from the bytes kept here.
    void loadResource(Ogre::Resource* resource) override;

private:
    void buildMesh(const Ogre::String& group, const Ogre::String& skeleton);
    void buildSkeleton(const Ogre::String& group);
    /// Logs why the build failed, drops what it made and marks the file failed; false.
    bool buildFailed(const Ogre::String& why);

    const Ogre::String m_key;
    const Kind m_kind;
    mutable std::mutex m_stateMutex;
    std::mutex m_readMutex;
    State m_state = State::Unread;
    std::vector<unsigned char> m_bytes; ///< checked bytes as Ogre's serializer reads them
    Ogre::String m_linkedSkeleton;
    Ogre::String m_boundSkeleton;
    int m_maxBoneIndex = -1;
    Ogre::MeshPtr m_mesh;
    Ogre::SkeletonPtr m_skeleton;
};
