/*
 * Extends Ogre's manual object with sections that start by themselves, a colour that carries over
 * from vertex to vertex, and drawing on request. Vertex calls go through startIfNeeded, and end or
 * clear closes the section and forgets the colour. CullRender and Render leave a request that
 * _updateRenderQueue uses up.
 */
#include <rk/render/CManualObject.h>

#include <OgreCamera.h>
#include <OgreMaterialManager.h>

namespace {

Ogre::RenderOperation::OperationType operationOf(int primitiveType) {
    switch (primitiveType) {
    case CManualObject::PointList:
        return Ogre::RenderOperation::OT_POINT_LIST;
    case CManualObject::LineList:
        return Ogre::RenderOperation::OT_LINE_LIST;
    case CManualObject::LineStrip:
        return Ogre::RenderOperation::OT_LINE_STRIP;
    case CManualObject::TriangleStrip:
        return Ogre::RenderOperation::OT_TRIANGLE_STRIP;
    case CManualObject::TriangleFan:
        return Ogre::RenderOperation::OT_TRIANGLE_FAN;
    default:
        return Ogre::RenderOperation::OT_TRIANGLE_LIST;
    }
}

// An empty material name falls back to Ogre's unlit white, so a section can begin before any
// material is set.
const Ogre::String& materialOrDefault(const SMaterial& material) {
    static const Ogre::String kDefault = "BaseWhiteNoLighting";
    return material.materialName.empty() ? kDefault : material.materialName;
}

} // namespace

CManualObject::CManualObject(const Ogre::String& name) : Ogre::ManualObject(name) {
    setDynamic(true);
}

void CManualObject::setMaterial(const SMaterial& material) {
    m_material = material;
    for (size_t i = 0; i < getNumSections(); ++i)
        setMaterialName(i, materialOrDefault(material));
}

void CManualObject::begin(int primitiveType) {
    Ogre::ManualObject::begin(materialOrDefault(m_material), operationOf(primitiveType));
    m_building = true;
}

void CManualObject::beginUpdate(size_t section) {
    Ogre::ManualObject::beginUpdate(section);
    m_building = true;
}

// Lets vertices be given without begin: the first time a triangle strip is started, and after an
// end the next vertex rewrites section 0 instead of adding a section.
void CManualObject::startIfNeeded() {
    if (m_building)
        return;
    if (getNumSections() == 0)
        begin(TriangleStrip);
    else
        beginUpdate(0);
}

void CManualObject::position(float x, float y, float z) {
    startIfNeeded();
    Ogre::ManualObject::position(x, y, z);
    // The last colour is repeated for each new vertex, so one colour call serves the vertices
    // after it too.
    if (m_hasStickyColour)
        Ogre::ManualObject::colour(m_stickyColour);
}

void CManualObject::colour(float r, float g, float b, float a) {
    startIfNeeded();
    m_stickyColour = Ogre::ColourValue(r, g, b, a);
    m_hasStickyColour = true;
    Ogre::ManualObject::colour(m_stickyColour);
}

Ogre::ManualObject::ManualObjectSection* CManualObject::end() {
    m_building = false;
    m_hasStickyColour = false;
    return Ogre::ManualObject::end();
}

void CManualObject::clear() {
    m_building = false;
    m_hasStickyColour = false;
    Ogre::ManualObject::clear();
}

// The first call to this or to Render switches the object to drawing on request for good. The
// world box is derived afresh, so a node moved since the last frame is tested where it is now.
void CManualObject::CullRender(Ogre::Camera& camera, const void* /*effectElement*/) {
    m_onRequest = true;
    if (isVisible() && camera.isVisible(getWorldBoundingBox(true)))
        m_requested = true;
}

void CManualObject::Render(const void* /*effectElement*/) {
    m_onRequest = true;
    if (isVisible())
        m_requested = true;
}

void CManualObject::_updateRenderQueue(Ogre::RenderQueue* queue) {
    // An object that was never asked for by CullRender or Render is queued like any manual object;
    // after that, each request is good for one queue update.
    if (m_onRequest && !m_requested)
        return;
    m_requested = false;
    Ogre::ManualObject::_updateRenderQueue(queue);
}
