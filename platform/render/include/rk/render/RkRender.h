#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

class RkAvatar;
class CMeshMgr;
class CTexMgr;
class CCameraMgr;
class CCameraShakeMgr;
class CShaderMgr;
class CBasaltEngine;
class CSceneRain;
class CTerrainDraw;
class CObjectDraw;
class CRenderMgr;
class COutlineMgr;

/// The renderer layer: made by the host once Ogre's root and resource groups are set up, on
/// the thread that owns Ogre (the host thread), and destroyed before the root. It owns every
/// manager of the layer (each reachable through its Instance()) and knows the live models.
///
/// The scene manager and camera are borrowed; a scene's drawers (ocean, rain, old-movie
/// look, outlines) live in the current scene manager and are dropped when it changes. The
/// host may destroy the current scene manager first: the renderer then drops its drawers
/// from it as it goes, forgets it (and the camera, when the camera was one of its), and
/// draws nothing of its own until SetSceneManager gives it another.
///
/// Another thread may read files through the mesh and texture managers (LoadModelFile, LoadEffectTex) while it
/// holds an RkManagersHold; the renderer makes and destroys its managers under the same lock, so its destructor
/// waits for such work and the work after it finds no managers.
class RK_EXPORT RkRender : public RkInstance<RkRender> {
public:
    RkRender(Ogre::SceneManager* sceneManager, Ogre::Camera* camera);
    ~RkRender();
    RkRender(const RkRender&) = delete;
    RkRender& operator=(const RkRender&) = delete;

    /// Drops the drawers from the scene manager used so far and puts them, as switched, in
    /// this one; null leaves the renderer without a scene.
    void SetSceneManager(Ogre::SceneManager* sceneManager);
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    void SetCamera(Ogre::Camera* camera) { m_camera = camera; }
    Ogre::Camera* GetCamera() const { return m_camera; }

    /// The live models, in the order the host last sorted them.
    std::vector<RkAvatar*>& GetRenderAvatar();
    /// The player's position; null when the host gave none.
    const Ogre::Vector3* GetRolePosition() const { return m_hasRole ? &m_rolePosition : nullptr; }
    void SetRolePosition(const Ogre::Vector3& position);
    void ClearRolePosition() { m_hasRole = false; }

    /// Host thread, once a frame before drawing: moves the camera shake by `dt` seconds and
    /// flushes destroyed entities and other threads' log lines.
    void Update(float dt);

    void _addAvatar(RkAvatar* avatar);
    /// Leaves the list the next time it is read: a scene's teardown takes its models off in one walk of the list,
    /// not one walk for each.
    void _removeAvatar(RkAvatar* avatar);

    /// Host thread: tells the renderers of a run apart, 1 for the first; 0 while there is none. What another thread
    /// read through one renderer's managers is that renderer's: it means nothing under the next.
    static unsigned Generation();

private:
    friend class RkManagersHold;

    /// Hears of the destruction of the current scene manager.
    class SceneWatch;

    void dropDrawers();
    void sceneManagerDestroyed(Ogre::SceneManager* sceneManager);
    /// Takes the models gone since the list was last read out of it, keeping the order of the rest.
    void dropDeparted();

    Ogre::SceneManager* m_sceneManager;
    Ogre::Camera* m_camera;
    std::vector<RkAvatar*> m_avatars;
    /// Destroyed models still in m_avatars; the addresses are only compared, never followed.
    std::unordered_set<const RkAvatar*> m_departed;
    Ogre::Vector3 m_rolePosition = Ogre::Vector3::ZERO;
    bool m_hasRole = false;
    unsigned m_generation = 0;

    // Made in this order and destroyed in reverse: the models' managers before what models use.
    std::unique_ptr<CShaderMgr> m_shaders;
    std::unique_ptr<CTexMgr> m_textures;
    std::unique_ptr<CMeshMgr> m_meshes;
    std::unique_ptr<CRenderMgr> m_charData;
    std::unique_ptr<CCameraMgr> m_cameras;
    std::unique_ptr<CCameraShakeMgr> m_shake;
    std::unique_ptr<CObjectDraw> m_objects;
    std::unique_ptr<COutlineMgr> m_outlines;
    std::unique_ptr<CTerrainDraw> m_terrainDraw;
    std::unique_ptr<CSceneRain> m_rain;
    std::unique_ptr<CBasaltEngine> m_engine;
    std::unique_ptr<SceneWatch> m_watch;
};

/// Keeps the renderer's managers from going while another thread works with them. Hold one for the whole of such
/// work and read the managers' Instance() only while holding it: null means that there is no renderer, or that it
/// is going. Held on the host thread, it would wait for that thread's own renderer: hold it only off that thread.
class RK_EXPORT RkManagersHold {
public:
    RkManagersHold();
    RkManagersHold(const RkManagersHold&) = delete;
    RkManagersHold& operator=(const RkManagersHold&) = delete;

    /// The renderer whose managers are held (as RkRender::Generation() tells it), 0 when there is none.
    unsigned Generation() const;

private:
    std::unique_lock<std::mutex> m_lock;
};

template <>
RkRender* RkInstance<RkRender>::s_instance;
