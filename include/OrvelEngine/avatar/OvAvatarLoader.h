#pragma once
// Loads the files of avatar appearances and effect textures on a worker thread, and finishes them on the host's.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/avatar/OvAvatarAppearance.h"

#include <OgreSingleton.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <semaphore>
#include <thread>
#include <vector>

class RkModelFile;
class RkTextureFile;

namespace OrvelEngine {

class OvAvatar;
class OvScene;

/// The avatar loader. Producers on the host thread queue commands (an avatar's model files, an effect texture, an
/// entity to destroy); the worker thread reads the files into memory (the renderer's LoadModelFile and
/// LoadEffectTex, the only renderer calls allowed off the host thread) and moves each command to the loaded queue;
/// update, once a frame on the host thread, builds what was read and finishes the avatar (OvAvatar::onAvatarLoaded)
/// or makes the texture (CTexMgr::UpdateEffectDefaultTex), where effects find it by name and decals by index.
///
/// Created by the singleton manager, which thereby starts the worker, and destroyed by it, which stops and joins
/// the worker. The renderer may go first: it waits for the file being read, later commands read nothing, and what
/// was read through it is not handed to a renderer made after it. A thread is asked to stop and joined, never killed.
/// Every operation is host thread only, except the worker's own steps (threadFunc, _getLoadingCommand,
/// _processLoadingCommnad, _isLoadedCommand, _addLoadedCommand). A command whose scene was destroyed, or whose
/// avatar is gone, is dropped; a scene created later under the same name does not revive it. Not copyable.
class OV_EXPORT OvAvatarLoader : public Ogre::Singleton<OvAvatarLoader> {
public:
    /// What a command does.
    enum LoadState { LS_None = 0, LS_LoadModels = 1, LS_DestroyEntity = 2, LS_LoadTexture = 3 };

    /// One request, copied between the queues.
    struct OV_EXPORT AvatarLoadCmd {
        /// The avatar's scene; null for textures.
        OvScene* scene = nullptr;
        /// The name of the scene's Ogre scene manager.
        String sceneName;
        /// The avatar's object name; for a texture, its file name.
        String objectName;
        /// Kept with a texture command for its caller; effects and decals reach every made texture alike.
        bool textureForEffects = false;
        OvAvatarAppearance appearance;
        LoadState state = LS_None;
        /// What to load (model commands) or destroy (destroy commands).
        std::list<OvAvatarResource> resources;
        /// File name to the file read by the worker; borrowed from the renderer's mesh manager, which keeps it.
        std::map<String, RkModelFile*> loadedModels;
        /// Borrowed from the renderer's texture manager.
        RkTextureFile* texture = nullptr;
        std::uint32_t textureLoaded = 0;
        /// Which activation of the scene the command belongs to (0: none).
        std::uint64_t sceneTicket = 0;
        /// The renderer whose managers the worker read the files through (RkRender::Generation(); 0: none).
        unsigned renderGeneration = 0;
    };

    /// stop waits without limit.
    static constexpr int kWaitForever = -1;
    /// The worker rests this long after each pass over the loading queue.
    static constexpr std::chrono::milliseconds kPassPause{50};

    /// Starts the worker.
    OvAvatarLoader();
    /// Stops the worker and waits for it.
    ~OvAvatarLoader();
    OvAvatarLoader(const OvAvatarLoader&) = delete;
    OvAvatarLoader& operator=(const OvAvatarLoader&) = delete;

    static OvAvatarLoader& getSingleton();
    static OvAvatarLoader* getSingletonPtr();

    /// Starts a worker when none runs; a worker that was asked to stop is joined first.
    void start();
    /// Asks the worker to stop and waits up to `timeoutMs` milliseconds (kWaitForever: without limit) for it to
    /// end. True when it has ended and was joined; on a time-out it keeps its stop request and is joined by the
    /// next stop, start or the destructor. The worker ends after the pass it is in and its pause.
    bool stop(int timeoutMs);
    bool isRunning() const;

    /// Queues the files of `appearance` for the avatar `objectName` of `scene` and returns false; the avatar is
    /// finished by a later update. True, with nothing queued, when the appearance needs no file or there is no scene.
    bool loadAvatarResources(const OvAvatarAppearance& appearance, const String& objectName, OvScene* scene,
                             OvAvatar* avatar);
    /// Queues an effect texture; a texture already queued, or read and waiting for update, is not read twice.
    /// `forEffects` is kept with the command.
    void loadTextureResource(const char* fileName, bool forEffects);
    /// Queues the destruction of an entity of an active scene; it passes both queues and does nothing more.
    void destroySkinEntity(const String& entity, OvScene* scene);
    /// Gives the skeleton `avatarName`.skl the animations of the files that the motion manager lists for the avatar
    /// name (CMeshMgr::AddAnimationSource), on the calling (host) thread, once per skeleton. Nothing for a null
    /// scene, an empty name or no skeleton.
    void loadSkeletons(const String& avatarName, OvScene* scene);
    /// Drops every command of the scene and forgets it. Called by the scene's destructor.
    void destroyScene(OvScene* scene);
    /// Host thread, once a frame: finishes the loaded commands, then flushes the renderer's destroyed entities.
    void update();

    /// The worker's loop; threadFunc(void*) runs it on the loader given and returns 0.
    void threadFunc();
    static unsigned threadFunc(void* loader);

    // The steps of the two queues.
    /// Takes the next command to process into `cmd`; false when there is none or a stop is requested.
    bool _getLoadingCommand(AvatarLoadCmd& cmd);
    /// Loads the command's files and hands it on to the loaded queue; a failing file leaves only its entry out.
    void _processLoadingCommnad(AvatarLoadCmd& cmd);
    /// Queues a command (a texture already queued is dropped) and wakes the worker. Returns false.
    bool _addLoadingCommand(AvatarLoadCmd& cmd);
    void _addLoadedCommand(AvatarLoadCmd& cmd);
    bool _getLoadedCommand(AvatarLoadCmd& cmd);
    /// Whether a texture command's file is loaded already and waits for the host.
    bool _isLoadedCommand(AvatarLoadCmd& cmd);
    void _processLoadedCommnad(AvatarLoadCmd& cmd);
    void _handleAvatarEntityLoaded(AvatarLoadCmd& cmd);
    void _handleTextureLoaded(AvatarLoadCmd& cmd);
    void _loadMdlResources(AvatarLoadCmd& cmd);
    void _loadingTextureResources(AvatarLoadCmd& cmd);
    /// Whether a scene of that name has asked for loads and is not destroyed.
    bool _isSceneActived(const String& sceneName);
    /// Model loads and entity destructions are each other's opposite; the others have none.
    static LoadState _getOppositeState(const LoadState& state);

    /// Commands waiting in each queue.
    std::size_t getLoadingQueueSize();
    std::size_t getLoadedQueueSize();

    // Operations that change nothing in this engine.
    void destroySkinEntities(const std::vector<String>& entities, OvScene* scene);
    void updateAvatarUseCount(const String& name, bool increase);
    void _destroyUnusedAvatarEntities(AvatarLoadCmd& cmd, OvAvatar* avatar);
    void clearUnreferencedSkeletons();
    void _destroyEntityResources();
    void _destroyLoadedEntities();
    void _handleAvatarModLoaded();
    void _handleEntityDestroy();
    void _loadEntityResources();
    void _loadGroupResources();
    void _loadMaterialResources();
    void _loadMeshResources();

private:
    struct ActiveScene {
        OvScene* scene = nullptr;
        std::uint64_t ticket = 0;
    };

    /// The active entry of the command's scene when it is still the same activation; null otherwise.
    ActiveScene* activeSceneOf(const AvatarLoadCmd& cmd);
    /// One pass: every queued command, each under its own guard.
    void runPass(AvatarLoadCmd& scratch);

    std::thread m_thread;
    bool m_exiting = false;
    bool m_stopRequested = false;
    std::mutex m_processingLock;
    std::counting_semaphore<INT_MAX> m_wake{0};
    std::mutex m_loadingLock;
    std::list<AvatarLoadCmd> m_loadingQueue;
    std::mutex m_loadedLock;
    std::list<AvatarLoadCmd> m_loadedQueue;
    std::map<String, ActiveScene> m_activeScenes;
    std::uint64_t m_nextTicket = 1;
    /// Tells stop that the worker has left its loop.
    std::mutex m_endLock;
    std::condition_variable m_ended;
    bool m_workerDone = true;
    /// The host's own command for update.
    AvatarLoadCmd m_hostScratch;
};

} // namespace OrvelEngine
