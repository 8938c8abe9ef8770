/*
 * Owns the render managers and drawers, and ties their life to the scene manager and to other
 * threads. A mutex covers their creation and destruction, and a thread that holds an
 * RkManagersHold keeps both waiting. A generation number tells which renderer is current, with 0
 * for none. SceneWatch reports the end of the scene manager, so that the drawers let go of their
 * scene objects in time. Departed avatars are collected in a set and swept out of the list later.
 */
#include <rk/render/RkRender.h>

#include <rk/render/CBasaltEngine.h>
#include <rk/render/CCameraMgr.h>
#include <rk/render/CCameraShakeMgr.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/CObjectDraw.h>
#include <rk/render/COutlineMgr.h>
#include <rk/render/CRenderMgr.h>
#include <rk/render/CSceneRain.h>
#include <rk/render/CShaderMgr.h>
#include <rk/render/CTerrainDraw.h>
#include <rk/render/CTexMgr.h>
#include <rk/render/RkAvatar.h>

#include "RenderLog.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include <algorithm>

RK_DEFINE_INSTANCE(RkRender);

namespace {

/// Held by other threads' work with the managers, and by the renderer while it makes or destroys them.
std::mutex& managersLock() {
    static std::mutex lock;
    return lock;
}

// Under managersLock(); read without it only on the host thread, which alone writes them.
unsigned g_generation = 0;
// Counts up and is not reset, so a number saved from an earlier renderer does not match a later
// one: the first is 1, its destruction sets g_generation to 0, and the next is 2.
unsigned g_renderersMade = 0;

} // namespace

// The mutex is not recursive: a thread that holds one of these must not make a second, nor create
// or destroy the renderer.
RkManagersHold::RkManagersHold() : m_lock(managersLock()) {}

unsigned RkManagersHold::Generation() const {
    return g_generation;
}

unsigned RkRender::Generation() {
    return g_generation;
}

class RkRender::SceneWatch : public Ogre::SceneManager::Listener {
public:
    explicit SceneWatch(RkRender& render) : m_render(render) {}
    ~SceneWatch() override { watch(nullptr); }
    SceneWatch(const SceneWatch&) = delete;
    SceneWatch& operator=(const SceneWatch&) = delete;

    /// Listens to this scene manager instead of the one before.
    void watch(Ogre::SceneManager* sceneManager) {
        if (m_watched)
            m_watched->removeListener(this);
        m_watched = sceneManager;
        if (m_watched)
            m_watched->addListener(this);
    }

    // Ogre tells its listeners first, while the manager still holds its nodes.
    void sceneManagerDestroyed(Ogre::SceneManager* source) override {
        if (source != m_watched)
            return;
        // Cleared first, so that a later watch() does not call removeListener on a manager that is
        // gone.
        m_watched = nullptr;
        m_render.sceneManagerDestroyed(source);
    }

private:
    RkRender& m_render;
    Ogre::SceneManager* m_watched = nullptr;
};

RkRender::RkRender(Ogre::SceneManager* sceneManager, Ogre::Camera* camera)
    : m_sceneManager(sceneManager), m_camera(camera) {
    const std::lock_guard<std::mutex> hold(managersLock());
    rkrender::markHostThread();
    m_generation = g_generation = ++g_renderersMade;
    m_shaders = std::make_unique<CShaderMgr>();
    m_textures = std::make_unique<CTexMgr>();
    m_meshes = std::make_unique<CMeshMgr>();
    m_charData = std::make_unique<CRenderMgr>();
    m_cameras = std::make_unique<CCameraMgr>();
    m_shake = std::make_unique<CCameraShakeMgr>();
    m_objects = std::make_unique<CObjectDraw>();
    m_outlines = std::make_unique<COutlineMgr>();
    m_terrainDraw = std::make_unique<CTerrainDraw>();
    m_rain = std::make_unique<CSceneRain>();
    m_engine = std::make_unique<CBasaltEngine>();
    m_watch = std::make_unique<SceneWatch>(*this);
    m_watch->watch(m_sceneManager);
}

RkRender::~RkRender() {
    // Another thread reading files through the managers finishes first; after this it finds none.
    const std::lock_guard<std::mutex> hold(managersLock());
    // A newer renderer may already have taken over: if 2 was made before 1 is destroyed, the
    // number stays 2.
    if (g_generation == m_generation)
        g_generation = 0;
    // The watch goes first so that no scene callback reaches drawers already destroyed; the rest
    // follow in the reverse order of their creation.
    m_watch.reset();
    m_engine.reset();
    m_rain.reset();
    m_terrainDraw.reset();
    m_outlines.reset();
    m_objects.reset();
    m_shake.reset();
    m_cameras.reset();
    m_charData.reset();
    m_meshes.reset();
    m_textures.reset();
    m_shaders.reset();
    rkrender::flushLog();
}

void RkRender::SetSceneManager(Ogre::SceneManager* sceneManager) {
    if (sceneManager == m_sceneManager)
        return;
    // The drawers release their objects while the old scene manager is still the current one; the
    // refreshes below need the new one in place.
    dropDrawers();
    m_sceneManager = sceneManager;
    m_watch->watch(m_sceneManager);
    m_engine->_refresh();
    m_terrainDraw->_refresh();
}

void RkRender::dropDrawers() {
    m_engine->_dropScene();
    m_rain->_dropScene();
    m_terrainDraw->_dropScene();
}

void RkRender::sceneManagerDestroyed(Ogre::SceneManager* sceneManager) {
    dropDrawers();
    // The camera is still valid here because listeners are told early. One that belongs to another
    // scene manager is kept.
    if (m_camera && m_camera->getSceneManager() == sceneManager)
        m_camera = nullptr;
    m_sceneManager = nullptr;
}

void RkRender::SetRolePosition(const Ogre::Vector3& position) {
    m_rolePosition = position;
    m_hasRole = true;
}

void RkRender::Update(float dt) {
    m_shake->Update(dt, m_camera);
    m_meshes->_FlushDestroyEntity();
}

std::vector<RkAvatar*>& RkRender::GetRenderAvatar() {
    dropDeparted();
    return m_avatars;
}

void RkRender::_addAvatar(RkAvatar* avatar) {
    // A model made where a departed one stood must not leave with it.
    if (m_departed.count(avatar) != 0)
        dropDeparted();
    m_avatars.push_back(avatar);
}

void RkRender::dropDeparted() {
    if (m_departed.empty())
        return;
    // The departed pointers are only compared, not followed, since their avatars may be gone. One
    // pass removes them all, however many left.
    std::erase_if(m_avatars, [this](const RkAvatar* model) { return m_departed.count(model) != 0; });
    m_departed.clear();
}

// The avatar must still be alive, as its ID is read below. The list itself is not changed here, so
// a reference from an earlier GetRenderAvatar keeps the entry until the next sweep.
void RkRender::_removeAvatar(RkAvatar* avatar) {
    m_departed.insert(avatar);
    // Null once the destructor has reset it, so an avatar leaving during teardown skips this step.
    if (m_objects)
        m_objects->_forget(avatar);
    if (m_outlines)
        m_outlines->_forget(avatar->GetID());
}
