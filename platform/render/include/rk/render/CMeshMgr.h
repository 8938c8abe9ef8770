#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>
#include <OgreSharedPtr.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class IRkAvatarOwner;
class RkAvatar;
class RkEntity;
class RkModelFile;
namespace rkrender {
class FileIndex;
}

/// Loads models (".mdl") and skeletons (".skl"): Ogre's binary mesh and skeleton formats
/// under the engine's extensions, whatever their letter case and whatever skeleton name a
/// model holds inside. Names pass through the engine's rewrite (".mesh" and ".grp" read as
/// ".mdl", ".skeleton" as ".skl") and are kept lower-cased; each file is read and built once.
///
/// Made and owned by RkRender. Threads: LoadModelFile(name, false) may run on a loader thread that
/// holds an RkManagersHold; every other call is host thread only. Files are found through the host's resource groups,
/// indexed on the host thread whenever their locations change, so the loader thread never
/// walks them. Failures never throw: a missing or damaged file leaves a log line and a null result.
class RK_EXPORT CMeshMgr : public RkInstance<CMeshMgr> {
public:
    using ModelFileMap = std::map<Ogre::String, RkModelFile*>;

    CMeshMgr();
    ~CMeshMgr();

    /// Reads a model and the skeleton it names into memory. With `build` (host thread only)
    /// also makes them Ogre resources. Null when the file is missing or damaged. Owned here.
    RkModelFile* LoadModelFile(const Ogre::String& name, bool build);
    /// Host thread: makes Ogre resources of files read by LoadModelFile. False when an entry is null.
    bool _createModelCTextures(const ModelFileMap& models);

    /// The built skeleton of a file. With `load`, reads and builds it when not done yet;
    /// without, only one already built is found. Empty when none; `logMissing` logs that.
    Ogre::SkeletonPtr FindSkeletonPtr(const Ogre::String& name, bool load, bool logMissing);

    /// A model with the file as its skin in channel 0 and the file's skeleton. `load` reads the
    /// file now when it was not loaded before. Never null; destroy with DestroyRkAvatar.
    RkAvatar* CreateRkAvatar(const Ogre::String& file, IRkAvatarOwner* owner, bool load);
    void DestroyRkAvatar(RkAvatar* avatar);
    /// Destroys the entity at the next _FlushDestroyEntity; its model must have let it go.
    void DestroyEntity(RkEntity* entity);
    /// Host thread, once a frame: destroys entities given to DestroyEntity and writes log
    /// lines of other threads.
    void _FlushDestroyEntity();

    /// Host thread: gives `skeleton` each animation of the skeleton file `file` that it lacks, matched bone by bone
    /// by name, and counts the file among the skeleton's animation sources. False when the file gives no skeleton.
    bool AddAnimationSource(const Ogre::SkeletonPtr& skeleton, const Ogre::String& file);
    /// Whether any animation source has been added to the skeleton.
    bool HasAnimationSources(const Ogre::SkeletonPtr& skeleton) const;

    // Used by the models and tests.
    /// Host thread: the mesh of a model file, built, or null.
    Ogre::MeshPtr _getMesh(const Ogre::String& file);
    /// Host thread: the mesh bound to `skeleton`, a copy of the file's mesh when that names
    /// another skeleton; null when its vertices use bones the skeleton does not have.
    Ogre::MeshPtr _getMeshFor(const Ogre::String& file, const Ogre::SkeletonPtr& skeleton);
    rkrender::FileIndex& _fileIndex() { return *m_index; }
    /// Host thread: finds files added to the resource locations' folders since they were
    /// indexed; changed locations are found without it.
    void _refreshFileIndex();

private:
    RkModelFile* fileEntry(const Ogre::String& key, bool skeleton);
    bool readFile(RkModelFile& file);
    bool build(RkModelFile& file);
    void linkSkeleton(RkModelFile& model);

    std::unique_ptr<rkrender::FileIndex> m_index;
    std::mutex m_filesMutex;
    std::map<Ogre::String, std::unique_ptr<RkModelFile>> m_files;
    std::vector<std::unique_ptr<RkEntity>> m_doomed;
    /// Skeleton name to the files whose animations it took.
    std::map<Ogre::String, std::set<Ogre::String>> m_animationSources;
};

template <>
CMeshMgr* RkInstance<CMeshMgr>::s_instance;
