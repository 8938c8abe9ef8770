#pragma once

#include <rk/os/Export.h>

#include <OgreColourValue.h>
#include <OgreManualObject.h>

/// A material as effects and decals hand it to their geometry.
struct RK_EXPORT SMaterial {
    Ogre::String materialName;
    /// Effect texture the material draws with (CTexMgr::GetEffectTex), -1 for none.
    int textureIndex = -1;
};

/// Geometry written vertex by vertex: an Ogre manual object that also starts its first section
/// by itself, keeps a colour given before the first vertex for every vertex after it, takes the
/// primitive kinds by their common numbers, and can be drawn on request frame by frame.
///
/// Made by name, owned by its creator (deleted directly); attach it to a scene node to show
/// it. Host thread only.
class RK_EXPORT CManualObject : public Ogre::ManualObject {
public:
    /// Primitive kinds by number, for begin(int).
    enum PrimitiveType {
        PointList = 1,
        LineList = 2,
        LineStrip = 3,
        TriangleList = 4,
        TriangleStrip = 5,
        TriangleFan = 6
    };

    explicit CManualObject(const Ogre::String& name);

    void setMaterial(const SMaterial& material);
    const SMaterial& getMaterial() const { return m_material; }

    /// Clears nothing: starts a new section of the given PrimitiveType with the material.
    void begin(int primitiveType);
    using Ogre::ManualObject::begin;
    void beginUpdate(size_t section);

    /// A vertex. Without begin, the first starts a triangle-strip section, or updates section 0.
    void position(float x, float y, float z);
    void position(const Ogre::Vector3& p) { position(p.x, p.y, p.z); }
    /// The colour of the current vertex and, until the next call, of every vertex after it.
    void colour(float r, float g, float b, float a = 1.0f);
    void colour(const Ogre::ColourValue& c) { colour(c.r, c.g, c.b, c.a); }
    Ogre::ManualObject::ManualObjectSection* end();
    void clear();

    /// Vertex-format and render-flag numbers of the drawing code; kept, not used by Ogre.
    void setVertexFormat(int format) { m_vertexFormat = format; }
    int getVertexFormat() const { return m_vertexFormat; }
    void setRenderFlags(int flags) { m_renderFlags = flags; }
    int getRenderFlags() const { return m_renderFlags; }

    /// Asks to draw the object this frame when its bounds meet the camera's view. Once asked,
    /// an object draws only in frames it is asked for. `effectElement` is not used.
    void CullRender(Ogre::Camera& camera, const void* effectElement = nullptr);
    /// Asks to draw the object this frame, whatever the camera sees.
    void Render(const void* effectElement = nullptr);

    void _updateRenderQueue(Ogre::RenderQueue* queue) override;

private:
    void startIfNeeded();

    SMaterial m_material;
    Ogre::ColourValue m_stickyColour = Ogre::ColourValue::White;
    bool m_hasStickyColour = false;
    bool m_building = false;
    bool m_onRequest = false;
    bool m_requested = false;
    int m_vertexFormat = 0;
    int m_renderFlags = 0;
};
