#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <OgrePrerequisites.h>
#include <OgreRay.h>

#include <map>
#include <memory>

class RkAvatar;

/// A scene object as picking and fading see it: a model without owner, and the alpha that
/// a fade writes into it. Owned by CObjectDraw while its model lives.
class RK_EXPORT SceneInst {
public:
    explicit SceneInst(RkAvatar& model) : m_model(model) {}

    RkAvatar& getModel() const { return m_model; }
    /// 1 is opaque; the model draws with this alpha.
    void setAlpha(float alpha);
    float getAlpha() const { return m_alpha; }

private:
    RkAvatar& m_model;
    float m_alpha = 1.0f;
};

/// The scene objects: models without an owner (groups). Made and owned by RkRender; host thread only.
class RK_EXPORT CObjectDraw : public RkInstance<CObjectDraw> {
public:
    /// Nearest scene object whose bounds the ray meets; `distance` is 10000 when none. An object that is
    /// being faded (alpha below 1) is passed over: the camera keeps out of solid objects only, so that an
    /// object between the camera and the player fades instead of pulling the camera in front of it.
    SceneInst* GetRayPickSceneObject(const Ogre::Ray& ray, float& distance);

    /// The record of a model without owner, made on first use.
    SceneInst& _sceneInst(RkAvatar& model);
    /// World bounds of the model's entities; false when it draws nothing.
    static bool _worldBounds(const RkAvatar& model, Ogre::AxisAlignedBox& bounds);
    void _forget(RkAvatar* model);
    /// Whether the record is still one of a live model.
    bool _holds(const SceneInst* instance) const;

private:
    bool fading(RkAvatar& model) const;

    std::map<RkAvatar*, std::unique_ptr<SceneInst>> m_instances;
};

template <>
CObjectDraw* RkInstance<CObjectDraw>::s_instance;
