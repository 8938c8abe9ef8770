#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreSharedPtr.h>

#include <map>

/// Outlines models: each skin is drawn a second time, slightly larger, in one flat colour
/// behind the model. Identified by RkAvatar::GetID. Made and owned by RkRender; host thread only.
class RK_EXPORT COutlineMgr : public RkInstance<COutlineMgr> {
public:
    ~COutlineMgr();

    /// An unknown id is ignored; outlining an outlined model changes its colour.
    void AddOutlineObject(int id, float r, float g, float b, float a);
    void RemoveOutlineObject(int id);
    bool IsOutlined(int id) const { return m_outlined.count(id) != 0; }

    /// Drops the outline of a model that is going away.
    void _forget(int id);

private:
    struct Outline {
        Ogre::SceneNode* node = nullptr;
        Ogre::MaterialPtr material;
    };
    void destroy(Outline& outline);

    std::map<int, Outline> m_outlined;
};

template <>
COutlineMgr* RkInstance<COutlineMgr>::s_instance;
