#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>

namespace Ogre {
class Rectangle2D;
}

/// Scene-wide switches of the drawing: sky box, old-movie look, the engine mode and the
/// effect switch. Made and owned by RkRender; host thread only.
class RK_EXPORT CBasaltEngine : public RkInstance<CBasaltEngine> {
public:
    ~CBasaltEngine();

    /// Shows or hides the sky box the host gave the scene manager.
    void SetShowSkyBox(bool show);
    bool GetShowSkyBox() const { return m_showSkyBox; }
    /// A sepia tint over the whole view.
    void SetOldMovie(bool enable);
    bool GetOldMovie() const { return m_oldMovie; }
    /// Drawing mode of the host; 0 is plain play. Only stored.
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    /// When set, every effect is created whatever its kind. Only stored.
    void SetEffectSwitch(bool on) { m_effectSwitch = on; }
    bool GetEffectSwitch() const { return m_effectSwitch; }

    /// Resets and frees a character's render data (CRenderMgr).
    void DetachRenderData(int renderId);

    void _refresh();
    void _dropScene();

private:
    bool m_showSkyBox = true;
    bool m_oldMovie = false;
    int m_mode = 0;
    bool m_effectSwitch = false;
    Ogre::Rectangle2D* m_oldMovieQuad = nullptr;
    Ogre::SceneNode* m_oldMovieNode = nullptr;
};

template <>
CBasaltEngine* RkInstance<CBasaltEngine>::s_instance;
