/*
 * Finds, reads, builds and shares model and skeleton files, one RkModelFile for each rewritten
 * name, and makes the avatars that use them. A request goes through fileEntry, then readFile,
 * which another thread may run, then build, which needs the host thread and makes the Ogre
 * resource. Building a model first asks FindSkeletonPtr for the skeleton it names, which builds
 * that file in turn. One mutex guards lookups in the file map, and each file's own mutex keeps two
 * threads from reading it at once.
 */
#include <rk/render/CMeshMgr.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkModelFile.h>

#include "AnimationCopy.h"
#include "FileIndex.h"
#include "ModelNames.h"
#include "RenderLog.h"

#include <OgreAnimation.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreStringConverter.h>

RK_DEFINE_INSTANCE(CMeshMgr);

namespace {
const char* const kSkeletonExtension = ".skl";
} // namespace

CMeshMgr::CMeshMgr() : m_index(std::make_unique<rkrender::FileIndex>()) {
    m_index->refresh(/*force=*/true);
}

CMeshMgr::~CMeshMgr() {
    // Waiting entities go first, before the meshes and skeletons are removed below.
    _FlushDestroyEntity();
    // What this manager built goes with it, so that the next one can build the same files again.
    for (auto& [key, file] : m_files) {
        if (file->getMesh())
            Ogre::MeshManager::getSingleton().remove(file->getMesh());
        if (file->getSkeleton())
            Ogre::SkeletonManager::getSingleton().remove(file->getSkeleton());
    }
}

// The lock covers just the lookup. The entry is held through a pointer, so the address returned
// stays good while the map grows. The kind is fixed by whoever asks first; a later request with
// another kind gets the same entry.
RkModelFile* CMeshMgr::fileEntry(const Ogre::String& key, bool skeleton) {
    std::lock_guard lock(m_filesMutex);
    std::unique_ptr<RkModelFile>& entry = m_files[key];
    if (!entry)
        entry = std::make_unique<RkModelFile>(key, skeleton ? RkModelFile::Kind::Skeleton : RkModelFile::Kind::Model);
    return entry.get();
}

// Reads the bytes once: a second thread waits at the mutex and then finds the state already
// changed. A file that is not found stays Unread and is looked for again next time, while one that
// is found but cannot be read is marked failed and not tried again.
bool CMeshMgr::readFile(RkModelFile& file) {
    std::lock_guard lock(file._readMutex());
    const RkModelFile::State state = file.getState();
    if (state != RkModelFile::State::Unread)
        return state != RkModelFile::State::Failed;
    const bool host = rkrender::onHostThread();
    rkrender::FileLocation location;
    if (!m_index->find(file.getName(), location)) {
        if (host)
            m_index->refresh(/*force=*/true);
        if (!host || !m_index->find(file.getName(), location)) {
            rkrender::logLine("Model file '" + file.getName() + "' not found");
            return false;
        }
    }
    std::vector<unsigned char> bytes;
    // Off the host thread, true can come back with the file still Unread; the readFile call in
    // build then does the reading on the host thread.
    if (!rkrender::FileIndex::readFromDisk(location, bytes)) {
        // An archive that is not a folder is read through Ogre, on the host thread.
        if (!host)
            return true;
        if (!rkrender::FileIndex::readFromGroup(location, bytes)) {
            rkrender::logLine("Cannot read model file '" + location.name + "'");
            file._markFailed();
            return false;
        }
    }
    return file._read(std::move(bytes));
}

bool CMeshMgr::build(RkModelFile& file) {
    if (!readFile(file))
        return false;
    if (file.getState() == RkModelFile::State::Built)
        return true;
    rkrender::FileLocation location;
    const Ogre::String group =
        m_index->find(file.getName(), location) ? location.group : Ogre::String(Ogre::RGN_DEFAULT);
    // Left empty, the name builds the model without a skeleton, which happens when the skeleton is
    // missing or too small: one of 40 bones takes indices 0 to 39, so a vertex bound to 40 rules
    // it out.
    Ogre::String skeletonName;
    if (file.getKind() == RkModelFile::Kind::Model && !file.getLinkedSkeletonName().empty()) {
        // The skeleton must be built before the mesh that is bound to it by name. The recursion
        // ends there, since a skeleton file skips this block.
        const Ogre::SkeletonPtr skeleton = FindSkeletonPtr(file.getLinkedSkeletonName(), true, false);
        if (!skeleton)
            rkrender::logLine("Model '" + file.getName() + "' is drawn without its skeleton '" +
                              file.getLinkedSkeletonName() + "'");
        else if (file.getMaxBoneIndex() >= int(skeleton->getNumBones()))
            rkrender::logLine("Model '" + file.getName() + "' does not fit its skeleton '" + skeleton->getName() + "'");
        else
            skeletonName = skeleton->getName();
    }
    return file._build(group, skeletonName);
}

RkModelFile* CMeshMgr::LoadModelFile(const Ogre::String& name, bool buildNow) {
    const bool host = rkrender::onHostThread();
    if (host)
        m_index->refresh(/*force=*/false);
    const Ogre::String key = rkrender::modelKey(name);
    RkModelFile* file = fileEntry(key, rkrender::hasEnding(key, kSkeletonExtension));
    if (!readFile(*file))
        return nullptr;
    // The linked skeleton is read along with the model, so that a later build on the host finds
    // its bytes ready. The result is ignored because the model can be built without it.
    if (!file->getLinkedSkeletonName().empty())
        readFile(*fileEntry(file->getLinkedSkeletonName(), /*skeleton=*/true));
    // Off the host thread a wish to build is passed over, and the caller gets a file that still
    // has to be built.
    if (buildNow && host && !build(*file))
        return nullptr;
    return file;
}

// False means that an entry had no file; a file that fails to build does not change the result.
bool CMeshMgr::_createModelCTextures(const ModelFileMap& models) {
    rkrender::flushLog();
    bool complete = true;
    for (const auto& [name, file] : models) {
        if (!file) {
            complete = false;
            continue;
        }
        build(*file);
    }
    rkrender::flushLog();
    return complete;
}

bool CMeshMgr::AddAnimationSource(const Ogre::SkeletonPtr& skeleton, const Ogre::String& file) {
    if (!skeleton)
        return false;
    const Ogre::SkeletonPtr source = FindSkeletonPtr(file, true, true);
    if (!source)
        return false;
    // Noted before the test for the skeleton itself, so HasAnimationSources is true even for a
    // skeleton that is its own source.
    m_animationSources[skeleton->getName()].insert(source->getName());
    if (source == skeleton)
        return true;
    for (unsigned short i = 0; i < source->getNumAnimations(); ++i) {
        const Ogre::Animation* animation = source->getAnimation(i);
        // Animations the skeleton already has are kept, so the source added first wins when two
        // share a name.
        if (!skeleton->hasAnimation(animation->getName()))
            rkrender::copyAnimation(*skeleton, *source, *animation, animation->getName());
    }
    return true;
}

bool CMeshMgr::HasAnimationSources(const Ogre::SkeletonPtr& skeleton) const {
    return skeleton && m_animationSources.count(skeleton->getName()) != 0;
}

// With load set this may read and build, so it belongs on the host thread. Without it, the
// function just looks among known files and gives null for one not yet built.
Ogre::SkeletonPtr CMeshMgr::FindSkeletonPtr(const Ogre::String& name, bool load, bool logMissing) {
    const Ogre::String key = rkrender::modelKey(name);
    RkModelFile* file = nullptr;
    if (load) {
        m_index->refresh(/*force=*/false);
        file = fileEntry(key, /*skeleton=*/true);
        // The key may already belong to an entry made as a model, which has no skeleton to give.
        if (file->getKind() != RkModelFile::Kind::Skeleton || !build(*file))
            file = nullptr;
    } else {
        // Looks in the map directly, because fileEntry would add an entry for an unknown name.
        std::lock_guard lock(m_filesMutex);
        const auto found = m_files.find(key);
        if (found != m_files.end() && found->second->getKind() == RkModelFile::Kind::Skeleton)
            file = found->second.get();
    }
    if (file && file->getSkeleton())
        return file->getSkeleton();
    if (logMissing)
        rkrender::logLine("Skeleton '" + key + "' not found");
    return Ogre::SkeletonPtr();
}

Ogre::MeshPtr CMeshMgr::_getMesh(const Ogre::String& fileName) {
    RkModelFile* file = LoadModelFile(fileName, /*build=*/true);
    return file ? file->getMesh() : Ogre::MeshPtr();
}

Ogre::MeshPtr CMeshMgr::_getMeshFor(const Ogre::String& fileName, const Ogre::SkeletonPtr& skeleton) {
    RkModelFile* file = LoadModelFile(fileName, /*build=*/true);
    if (!file || !file->getMesh())
        return Ogre::MeshPtr();
    const Ogre::MeshPtr& mesh = file->getMesh();
    const bool skinned = mesh->hasSkeleton() || file->getMaxBoneIndex() >= 0;
    // The shared mesh itself will do when no skeleton is given, when no vertex is bound to a bone,
    // or when it is already bound to a skeleton of this name.
    if (!skeleton || !skinned || mesh->getSkeletonName() == skeleton->getName())
        return mesh;
    if (file->getMaxBoneIndex() >= int(skeleton->getNumBones())) {
        rkrender::logLine("Model '" + file->getName() + "' does not fit skeleton '" + skeleton->getName() + "'");
        return Ogre::MeshPtr();
    }
    // The same model worn over another skeleton: a copy bound to that one, made once.
    const Ogre::String copyName = mesh->getName() + "@" + skeleton->getName();
    Ogre::MeshPtr copy = Ogre::MeshManager::getSingleton().getByName(copyName, mesh->getGroup());
    if (copy && copy->getSkeleton() != skeleton) {
        // Made by a mesh manager before this one, over the skeleton it removed with itself.
        Ogre::MeshManager::getSingleton().remove(copy);
        copy.reset();
    }
    if (!copy) {
        copy = mesh->clone(copyName);
        copy->setSkeletonName(skeleton->getName());
    }
    return copy;
}

// An avatar is made even when the file is not loaded or fails; it then starts without a skeleton.
// The caller gives it back through DestroyRkAvatar.
RkAvatar* CMeshMgr::CreateRkAvatar(const Ogre::String& fileName, IRkAvatarOwner* owner, bool load) {
    Ogre::SkeletonPtr skeleton;
    RkModelFile* file = load ? LoadModelFile(fileName, /*build=*/true) : nullptr;
    if (file && file->getMesh() && file->getMesh()->hasSkeleton())
        skeleton = file->getMesh()->getSkeleton();
    auto* avatar = new RkAvatar(skeleton, rkrender::modelKey(fileName), owner);
    avatar->_addSkin(0, fileName);
    return avatar;
}

void CMeshMgr::DestroyRkAvatar(RkAvatar* avatar) {
    delete avatar;
}

void CMeshMgr::DestroyEntity(RkEntity* entity) {
    if (!entity)
        return;
    // Hidden at once but kept until the next _FlushDestroyEntity, so the entity drops out of view
    // before it is gone.
    entity->setVisible(false);
    m_doomed.emplace_back(entity);
}

// Also writes out waiting log lines and gives the file index its unforced refresh, so it is worth
// calling when no entity waits.
void CMeshMgr::_FlushDestroyEntity() {
    m_doomed.clear();
    rkrender::flushLog();
    m_index->refresh(/*force=*/false);
}

void CMeshMgr::_refreshFileIndex() {
    m_index->refresh(/*force=*/true);
}
