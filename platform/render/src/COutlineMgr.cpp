/*
 * Draws a coloured rim around chosen models by adding a slightly larger copy of their skin,
 * showing only its back faces. AddOutlineObject looks the model up by id, makes a material and a
 * child node, and hangs one shell entity on the node for each skin part. All of it is held in
 * m_outlined under the model's id, and destroy takes it down again for removal, replacement and
 * the destructor.
 */
#include <rk/render/COutlineMgr.h>

#include <rk/render/RkAvatar.h>
#include <rk/render/RkEntity.h>
#include <rk/render/RkRender.h>

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

RK_DEFINE_INSTANCE(COutlineMgr);

namespace {

// How much larger the outline shell is than the model.
constexpr float kShellScale = 1.06f;

// Linear search by id; null when there is no renderer or no avatar has the id.
RkAvatar* findModel(int id) {
    if (!RkRender::Instance())
        return nullptr;
    for (RkAvatar* model : RkRender::Instance()->GetRenderAvatar()) {
        if (model->GetID() == id)
            return model;
    }
    return nullptr;
}

} // namespace

COutlineMgr::~COutlineMgr() {
    for (auto& [id, outline] : m_outlined)
        destroy(outline);
}

// An unknown id or a model outside the scene graph changes nothing, not even an outline that
// exists under that id.
void COutlineMgr::AddOutlineObject(int id, float r, float g, float b, float a) {
    RkAvatar* model = findModel(id);
    if (!model || !model->getParentNode())
        return;
    // The material name is built from the id and must be unique in its group, so an earlier
    // outline has to go before a new one is created.
    RemoveOutlineObject(id);
    Outline& outline = m_outlined[id];
    outline.material =
        Ogre::MaterialManager::getSingleton().create("rk/outline/" + std::to_string(id), Ogre::RGN_INTERNAL);
    Ogre::Pass* pass = outline.material->getTechnique(0)->getPass(0);
    pass->setAmbient(Ogre::ColourValue::Black);
    pass->setDiffuse(0, 0, 0, a);
    // Ambient and diffuse are black, so the rim takes its colour from self-illumination alone and
    // does not vary with the light.
    pass->setSelfIllumination(r, g, b);
    // The back faces of the enlarged shell show as a rim around the model.
    pass->setCullingMode(Ogre::CULL_ANTICLOCKWISE);
    outline.material->load();
    outline.node = model->getParentNode()->createChildSceneNode();
    outline.node->setScale(Ogre::Vector3(kShellScale));
    // Grown about the model's centre rather than its feet.
    Ogre::Vector3 centre;
    float radius = 0;
    // Scaling moves the centre c to 1.06c, and the offset of -0.06c brings it back. A centre at
    // height 10 would rise to 10.6 and is shifted down by 0.6. Without bounds the shell grows from
    // the node's origin.
    if (model->GetBoundingSphere(centre, radius))
        outline.node->setPosition(centre * (1.0f - kShellScale));
    Ogre::SceneManager* scene = outline.node->getCreator();
    for (auto& [channel, skin] : model->getSkinEntityMap()) {
        if (!skin)
            continue;
        Ogre::Entity* source = skin->getOgreEntity();
        Ogre::Entity* shell = scene->createEntity(source->getMesh());
        // With a shared skeleton instance the shell takes the same pose as the skin it surrounds,
        // with no animation state of its own to update.
        if (shell->hasSkeleton() && source->hasSkeleton())
            shell->shareSkeletonInstanceWith(source);
        shell->setMaterial(outline.material);
        shell->setCastShadows(false);
        // One queue group before the main one, so the shell is drawn first and a model in the main
        // queue then covers its inside.
        shell->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAIN - 1);
        outline.node->attachObject(shell);
    }
}

void COutlineMgr::RemoveOutlineObject(int id) {
    const auto found = m_outlined.find(id);
    if (found == m_outlined.end())
        return;
    destroy(found->second);
    m_outlined.erase(found);
}

void COutlineMgr::_forget(int id) {
    RemoveOutlineObject(id);
}

// Entities go first, then the node that held them, then the material they used. Detaching index 0
// shortens the list until it is empty. The members are cleared, so a second call finds nothing to
// do.
void COutlineMgr::destroy(Outline& outline) {
    if (outline.node) {
        Ogre::SceneManager* scene = outline.node->getCreator();
        while (outline.node->numAttachedObjects() > 0) {
            auto* shell = static_cast<Ogre::Entity*>(outline.node->detachObject(static_cast<unsigned short>(0)));
            scene->destroyEntity(shell);
        }
        scene->destroySceneNode(outline.node);
        outline.node = nullptr;
    }
    if (outline.material)
        Ogre::MaterialManager::getSingleton().remove(outline.material);
    outline.material.reset();
}
