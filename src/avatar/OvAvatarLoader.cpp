// The avatar loader: two queues between the host thread and one worker that reads files.
#include "OrvelEngine/avatar/OvAvatarLoader.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvNameOrder.h"
#include "OrvelEngine/character/OvCharacterMotionManager.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/OvSceneObj.h"
#include "OrvelEngine/shell/OvUtil.h"

#include "data/ResourceLookup.h"

#include <rk/render/CMeshMgr.h>
#include <rk/render/CTexMgr.h>

#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSkeleton.h>

#include <exception>

template <>
OrvelEngine::OvAvatarLoader* Ogre::Singleton<OrvelEngine::OvAvatarLoader>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

// Compared with the type of each resource in _loadMdlResources, which leaves textures out of the
// model loading.
const char* const kTextureType = "Texture";
const char* const kEntityType = "Entity";

// Gives an empty name for a null scene or one without a scene manager, so callers need no check of
// their own before asking.
String sceneNameOf(OvScene* scene) {
    Ogre::SceneManager* manager = scene ? scene->getSceneMgr() : nullptr;
    return manager ? manager->getName() : String();
}

/// The animation file a motion names, as the skeleton manager knows it.
String skeletonFileOf(const String& file) {
    return data::toSkeletonName(toLowerName(file));
}

void logLine(const String& line) {
    // The log manager may be absent, in which case the line is dropped.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("OvAvatarLoader: " + line);
}

} // namespace

OvAvatarLoader::OvAvatarLoader() {
    // Started in the body, when the locks, queues and semaphore the worker uses have been
    // constructed.
    start();
}

OvAvatarLoader::~OvAvatarLoader() {
    // Waits without limit, because the worker uses this object's members, and destroying a
    // std::thread that is still joinable ends the program.
    stop(kWaitForever);
}

OvAvatarLoader& OvAvatarLoader::getSingleton() {
    return *msSingleton;
}

OvAvatarLoader* OvAvatarLoader::getSingletonPtr() {
    return msSingleton;
}

// The worker's life.

void OvAvatarLoader::start() {
    // A joinable thread means one of two things: a worker in normal service, in which case there
    // is nothing to do, or one whose stop timed out, which has to be joined before a new one can
    // take its place.
    if (m_thread.joinable()) {
        {
            // The lock is released before the join below. The worker needs it in
            // _getLoadingCommand to see the stop request, so joining while holding it would never
            // return.
            std::lock_guard<std::mutex> guard(m_loadingLock);
            if (!m_stopRequested)
                return;
        }
        // A worker that did not end within its stop's time-out ends after its pass; wait for it.
        m_thread.join();
    }
    {
        // Must be reset before the new thread starts, or its first pass would see the old request
        // and end the worker at once.
        std::lock_guard<std::mutex> guard(m_loadingLock);
        m_stopRequested = false;
    }
    m_exiting = false;
    {
        // If the flag were left set by the previous worker, the next stop would take the new one
        // for finished and block in join, ignoring its time-out.
        std::lock_guard<std::mutex> guard(m_endLock);
        m_workerDone = false;
    }
    // Commands queued while no worker ran have released the semaphore already.
    m_thread = std::thread([this] { threadFunc(this); });
}

// Asks the worker to end and waits up to the time-out. True means it is joined, or that there was
// none. On false the thread stays joinable and ends after its pass: with a 100 ms limit and a
// model read that lasts 300 ms, stop returns false and a later start or stop does the joining.
bool OvAvatarLoader::stop(int timeoutMs) {
    if (!m_thread.joinable())
        return true;
    {
        std::lock_guard<std::mutex> guard(m_loadingLock);
        m_stopRequested = true;
    }
    // Released after the flag is set, so that a worker asleep on the semaphore wakes up and finds
    // the request.
    m_wake.release();
    {
        // The predicate also covers a worker that finished before this wait began; its
        // notification alone would have been missed.
        std::unique_lock<std::mutex> lock(m_endLock);
        if (timeoutMs == kWaitForever)
            m_ended.wait(lock, [this] { return m_workerDone; });
        else if (!m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_workerDone; }))
            return false;
    }
    m_thread.join();
    return true;
}

bool OvAvatarLoader::isRunning() const {
    // Still true after a stop that timed out, until the thread has been joined.
    return m_thread.joinable();
}

unsigned OvAvatarLoader::threadFunc(void* loader) {
    static_cast<OvAvatarLoader*>(loader)->threadFunc();
    return 0;
}

void OvAvatarLoader::threadFunc() {
    AvatarLoadCmd scratch;
    // Each queued command releases the semaphore once, but one pass drains the whole queue. If
    // five commands arrive before the worker wakes, the first pass serves all five and the next
    // four find nothing. m_exiting is set inside a pass by _getLoadingCommand, so the loop ends
    // without another acquire.
    while (!m_exiting) {
        m_wake.acquire();
        runPass(scratch);
        std::this_thread::sleep_for(kPassPause);
    }
    std::lock_guard<std::mutex> guard(m_endLock);
    m_workerDone = true;
    m_ended.notify_all();
}

void OvAvatarLoader::runPass(AvatarLoadCmd& scratch) {
    while (_getLoadingCommand(scratch)) {
        // A fault ends only the command it struck; the commands behind it are still served.
        try {
            // A command that throws out of here is not put in the loaded queue, so the host gets
            // no result for it. The processing lock is released as the exception passes.
            _processLoadingCommnad(scratch);
        } catch (...) {
        }
    }
}

// Requests, on the host thread.

bool OvAvatarLoader::loadAvatarResources(const OvAvatarAppearance& appearance, const String& objectName, OvScene* scene,
                                         OvAvatar*) {
    // Returns true when there is nothing to wait for, that is no resources or no scene. False
    // means a command was queued, and the avatar hears of it through onAvatarLoaded during a later
    // update.
    AvatarLoadCmd cmd;
    cmd.scene = scene;
    cmd.sceneName = sceneNameOf(scene);
    cmd.objectName = objectName;
    cmd.state = LS_LoadModels;
    appearance.getResources(cmd.resources);
    if (cmd.resources.empty() || !scene)
        return true;
    cmd.appearance = appearance;
    // Only the host thread uses the map; a scene made again under a name gets a new activation.
    ActiveScene& active = m_activeScenes[cmd.sceneName];
    // The ticket tells apart two lives of one scene name. If a scene with ticket 4 is destroyed
    // and another is made under that name, even at the same address, it gets a higher ticket, and
    // commands still carrying 4 are turned away by activeSceneOf.
    if (active.scene != scene || active.ticket == 0) {
        active.scene = scene;
        active.ticket = m_nextTicket++;
    }
    cmd.sceneTicket = active.ticket;
    _addLoadingCommand(cmd);
    return false;
}

void OvAvatarLoader::loadTextureResource(const char* fileName, bool forEffects) {
    if (!fileName || !*fileName)
        return;
    AvatarLoadCmd cmd;
    // Texture commands carry the file name in objectName; the duplicate checks in both queues
    // compare that field.
    cmd.objectName = fileName;
    cmd.textureForEffects = forEffects;
    cmd.state = LS_LoadTexture;
    _addLoadingCommand(cmd);
}

void OvAvatarLoader::destroySkinEntity(const String& entity, OvScene* scene) {
    AvatarLoadCmd cmd;
    cmd.scene = scene;
    cmd.sceneName = sceneNameOf(scene);
    // A scene that no avatar has requested resources for is not in the map, so the request ends
    // here.
    const ActiveScene* active = scene ? activeSceneOf(cmd) : nullptr;
    if (!active)
        return;
    cmd.sceneTicket = active->ticket;
    cmd.state = LS_DestroyEntity;
    cmd.resources.push_back({entity, kEntityType});
    _addLoadingCommand(cmd);
}

void OvAvatarLoader::loadSkeletons(const String& avatarName, OvScene* scene) {
    if (!scene || avatarName.empty())
        return;
    CMeshMgr* meshes = CMeshMgr::Instance();
    OvCharacterMotionManager* motions = OvCharacterMotionManager::getSingletonPtr();
    if (!meshes || !motions)
        return;
    Ogre::SkeletonPtr skeleton = meshes->FindSkeletonPtr(avatarName + kSklExtension, true, false);
    if (!skeleton)
        return;
    // Sources are added once per skeleton: further avatars of the same name find them present and
    // leave here. This runs directly on the calling thread, without the queues.
    if (meshes->HasAnimationSources(skeleton))
        return;
    std::vector<String> files;
    for (const auto& [id, motion] : motions->getMotionMap(avatarName))
        for (const OvMotionAnimation& animation : motion.Animations)
            if (!animation.File.empty())
                files.push_back(skeletonFileOf(animation.File));
    for (const String& file : files)
        meshes->AddAnimationSource(skeleton, file);
}

// Removes what the loader holds for a scene; call it while the pointer still identifies that
// scene. The queues are cleared in the direction commands travel, so that one moving along
// meanwhile is caught further on.
void OvAvatarLoader::destroyScene(OvScene* scene) {
    if (!scene)
        return;
    const auto ofScene = [scene](const AvatarLoadCmd& cmd) { return cmd.scene == scene; };
    {
        std::lock_guard<std::mutex> guard(m_loadingLock);
        m_loadingQueue.remove_if(ofScene);
    }
    {
        // The worker holds this lock for a whole command, including its move to the loaded queue,
        // so taking it waits for the command in progress. One taken from the queue but not yet
        // begun can still arrive later; with the scene's entry erased, activeSceneOf drops it
        // before the scene pointer is used.
        std::lock_guard<std::mutex> guard(m_processingLock);
        for (auto it = m_activeScenes.begin(); it != m_activeScenes.end();)
            it = it->second.scene == scene ? m_activeScenes.erase(it) : std::next(it);
    }
    {
        std::lock_guard<std::mutex> guard(m_loadedLock);
        m_loadedQueue.remove_if(ofScene);
    }
}

// To be called regularly on the host thread, since results reach avatars and textures only from
// here. The queue lock is held just while a command is taken out, so the worker can add more
// during the handling.
void OvAvatarLoader::update() {
    while (_getLoadedCommand(m_hostScratch))
        _processLoadedCommnad(m_hostScratch);
    if (CMeshMgr* meshes = CMeshMgr::Instance())
        meshes->_FlushDestroyEntity();
}

// The queues.

bool OvAvatarLoader::_addLoadingCommand(AvatarLoadCmd& cmd) {
    {
        std::lock_guard<std::mutex> guard(m_loadingLock);
        bool duplicate = false;
        // Only texture requests are checked for repeats. Two requests for one file before the
        // worker gets to it leave one entry, the first, with its own textureForEffects flag.
        if (cmd.state == LS_LoadTexture) {
            const LoadState opposite = _getOppositeState(cmd.state);
            for (const AvatarLoadCmd& queued : m_loadingQueue)
                if (queued.objectName == cmd.objectName && queued.state != opposite) {
                    duplicate = true;
                    break;
                }
        }
        if (!duplicate)
            m_loadingQueue.push_back(cmd);
    }
    // Released after the lock is given up, so the worker does not wake only to wait for it. A
    // dropped duplicate releases too, which costs one empty pass.
    m_wake.release();
    return false;
}

bool OvAvatarLoader::_getLoadingCommand(AvatarLoadCmd& cmd) {
    std::lock_guard<std::mutex> guard(m_loadingLock);
    // The stop request is looked at before the queue, so a stopping worker takes no further
    // command; what is queued stays there for a later start.
    if (m_stopRequested) {
        m_exiting = true;
        return false;
    }
    while (!m_loadingQueue.empty()) {
        cmd = std::move(m_loadingQueue.front());
        m_loadingQueue.pop_front();
        // A texture whose result already waits for the host is passed over, and the loop goes on
        // to the next command.
        if (!_isLoadedCommand(cmd))
            return true;
    }
    return false;
}

bool OvAvatarLoader::_isLoadedCommand(AvatarLoadCmd& cmd) {
    if (cmd.state != LS_LoadTexture)
        return false;
    const LoadState opposite = _getOppositeState(cmd.state);
    // Taken while the caller holds m_loadingLock. Keep this order, loading before loaded: taking
    // them the other way round elsewhere could make the two threads block each other.
    std::lock_guard<std::mutex> guard(m_loadedLock);
    for (const AvatarLoadCmd& loaded : m_loadedQueue) {
        if (loaded.objectName != cmd.objectName)
            continue;
        if (loaded.state == opposite)
            return false;
        if (loaded.state == LS_LoadTexture)
            return true;
    }
    return false;
}

void OvAvatarLoader::_processLoadingCommnad(AvatarLoadCmd& cmd) {
    // Held until the result is in the loaded queue; destroyScene relies on this to wait out the
    // current command.
    std::lock_guard<std::mutex> guard(m_processingLock);
    switch (cmd.state) {
    case LS_LoadModels:
        _loadMdlResources(cmd);
        _addLoadedCommand(cmd);
        break;
    case LS_DestroyEntity:
        _addLoadedCommand(cmd);
        break;
    case LS_LoadTexture:
        _loadingTextureResources(cmd);
        _addLoadedCommand(cmd);
        break;
    default:
        break;
    }
}

void OvAvatarLoader::_loadMdlResources(AvatarLoadCmd& cmd) {
    CMeshMgr* meshes = CMeshMgr::Instance();
    if (!meshes)
        return;
    for (const OvAvatarResource& resource : cmd.resources) {
        // Whatever is not tagged as a texture is treated as a model file here.
        if (resource.type == kTextureType)
            continue;
        // A file that cannot be read leaves only its own entry out.
        try {
            // A null result is left out just like a standard exception: of three files with a bad
            // second one, the map ends up with the first and third. Other exceptions go up to
            // runPass and end the command.
            if (RkModelFile* model = meshes->LoadModelFile(resource.name, false))
                cmd.loadedModels[resource.name] = model;
        } catch (const std::exception&) {
        }
    }
}

void OvAvatarLoader::_loadingTextureResources(AvatarLoadCmd& cmd) {
    CTexMgr* textures = CTexMgr::Instance();
    if (!textures)
        return;
    bool loaded = false;
    // The worker's half of a texture load. The result and its success flag travel with the
    // command, and _handleTextureLoaded finishes the texture on the host thread.
    cmd.texture = textures->LoadEffectTex(cmd.objectName, loaded);
    cmd.textureLoaded = loaded ? 1u : 0u;
}

void OvAvatarLoader::_addLoadedCommand(AvatarLoadCmd& cmd) {
    std::lock_guard<std::mutex> guard(m_loadedLock);
    m_loadedQueue.push_back(cmd);
}

bool OvAvatarLoader::_getLoadedCommand(AvatarLoadCmd& cmd) {
    std::lock_guard<std::mutex> guard(m_loadedLock);
    if (m_loadedQueue.empty())
        return false;
    cmd = std::move(m_loadedQueue.front());
    m_loadedQueue.pop_front();
    return true;
}

void OvAvatarLoader::_processLoadedCommnad(AvatarLoadCmd& cmd) {
    switch (cmd.state) {
    case LS_LoadModels:
        _handleAvatarEntityLoaded(cmd);
        break;
    case LS_LoadTexture:
        _handleTextureLoaded(cmd);
        break;
    default:
        break;
    }
}

void OvAvatarLoader::_handleAvatarEntityLoaded(AvatarLoadCmd& cmd) {
    // The files read for a dropped command stay with the mesh manager, which owns them, and are built by the
    // next avatar that wears them.
    if (!activeSceneOf(cmd))
        return;
    // The avatar is looked up by name, because it may have been removed while its files were being
    // read; no pointer to it is kept in the command.
    OvSceneObj* object = cmd.scene->findObj(SceneObjType::Avatar, cmd.objectName);
    if (!object)
        return;
    CMeshMgr* meshes = CMeshMgr::Instance();
    // The cast relies on findObj having been asked for the Avatar type. The avatar is notified
    // only if its textures could be made.
    if (meshes && meshes->_createModelCTextures(cmd.loadedModels))
        static_cast<OvAvatar*>(object)->onAvatarLoaded();
}

void OvAvatarLoader::_handleTextureLoaded(AvatarLoadCmd& cmd) {
    if (cmd.objectName.empty())
        return;
    CTexMgr* textures = CTexMgr::Instance();
    if (!textures)
        return;
    CTexture* texture = textures->UpdateEffectDefaultTex(cmd.objectName, cmd.texture, cmd.textureLoaded != 0);
    if (!texture)
        logLine("the texture '" + cmd.objectName + "' could not be made");
    // The effect library keeps no texture table of its own: its materials find the texture made here by name in
    // the default resource group, and decals reach it by its index. Textures for effects need nothing more.
}

bool OvAvatarLoader::_isSceneActived(const String& sceneName) {
    // Checks the name alone; activeSceneOf also compares the scene pointer and the ticket.
    return m_activeScenes.count(sceneName) != 0;
}

OvAvatarLoader::LoadState OvAvatarLoader::_getOppositeState(const LoadState& state) {
    switch (state) {
    case LS_LoadModels:
        return LS_DestroyEntity;
    case LS_DestroyEntity:
        return LS_LoadModels;
    default:
        // A texture load has no counterpart, so the duplicate checks get LS_None for it.
        return LS_None;
    }
}

// Finds the activation a command belongs to, or null if the scene is gone or replaced. A command
// with ticket 0 is matched by name and pointer only. The pointer returned refers into the map and
// is good until that entry is erased.
OvAvatarLoader::ActiveScene* OvAvatarLoader::activeSceneOf(const AvatarLoadCmd& cmd) {
    auto it = m_activeScenes.find(cmd.sceneName);
    if (it == m_activeScenes.end() || it->second.scene != cmd.scene)
        return nullptr;
    // A scene destroyed and made again under the same name is a new activation.
    if (cmd.sceneTicket != 0 && it->second.ticket != cmd.sceneTicket)
        return nullptr;
    return &it->second;
}

std::size_t OvAvatarLoader::getLoadingQueueSize() {
    // A momentary count: the command the worker is busy with has left this queue and is not yet in
    // the loaded one.
    std::lock_guard<std::mutex> guard(m_loadingLock);
    return m_loadingQueue.size();
}

std::size_t OvAvatarLoader::getLoadedQueueSize() {
    std::lock_guard<std::mutex> guard(m_loadedLock);
    return m_loadedQueue.size();
}

// Operations that change nothing in this engine.
void OvAvatarLoader::destroySkinEntities(const std::vector<String>&, OvScene*) {}
void OvAvatarLoader::updateAvatarUseCount(const String&, bool) {}
void OvAvatarLoader::_destroyUnusedAvatarEntities(AvatarLoadCmd&, OvAvatar*) {}
void OvAvatarLoader::clearUnreferencedSkeletons() {}
void OvAvatarLoader::_destroyEntityResources() {}
void OvAvatarLoader::_destroyLoadedEntities() {}
void OvAvatarLoader::_handleAvatarModLoaded() {}
void OvAvatarLoader::_handleEntityDestroy() {}
void OvAvatarLoader::_loadEntityResources() {}
void OvAvatarLoader::_loadGroupResources() {}
void OvAvatarLoader::_loadMaterialResources() {}
void OvAvatarLoader::_loadMeshResources() {}

} // namespace OrvelEngine
