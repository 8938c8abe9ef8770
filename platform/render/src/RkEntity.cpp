/*
 * Wraps one Ogre entity and gives its sub-entities their look. The setters for materials and
 * textures only record choices by sub-entity index; _applyLook turns them, with a tint and an
 * alpha, into materials on the entity, so a change shows at its next call. Sub-entities that need
 * no change use the shared source material, while the others get a private clone kept in m_copies.
 * Visibility goes straight to the entity instead. The scene manager passed in must outlive the
 * object, because the destructor hands the entity back to it.
 */
#include <rk/render/RkEntity.h>

#include "RenderLog.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTagPoint.h>
#include <OgreTechnique.h>

#include <atomic>

namespace {
std::atomic<unsigned> g_copyCounter{0};
constexpr float kOpaque = 1.0f;
} // namespace

RkEntity::RkEntity(Ogre::SceneManager* sceneManager, const Ogre::MeshPtr& mesh, const Ogre::String& fileName)
    : m_sceneManager(sceneManager), m_fileName(fileName) {
    m_entity = sceneManager->createEntity(mesh);
}

RkEntity::~RkEntity() {
    if (m_entity->isAttached()) {
        // An entity on a bone hangs from a tag point managed by another entity, so that entity has
        // to release it.
        if (m_entity->isParentTagPoint())
            static_cast<Ogre::TagPoint*>(m_entity->getParentNode())->getParentEntity()->detachObjectFromBone(m_entity);
        else
            m_entity->detachFromParent();
    }
    // The entity goes before the copies, because its sub-entities use them until then.
    m_sceneManager->destroyEntity(m_entity);
    dropCopies();
}

void RkEntity::setVisible(bool visible) {
    m_visible = visible;
    m_entity->setVisible(m_visible && m_shown);
}

// The entity shows only when both flags are true: after _setShown(false), a setVisible(true) is
// remembered but nothing appears until _setShown(true). isVisible reports the setVisible half
// alone.
void RkEntity::_setShown(bool shown) {
    m_shown = shown;
    m_entity->setVisible(m_visible && m_shown);
}

bool RkEntity::isVisible() const {
    return m_visible;
}

void RkEntity::_setMaterialOverride(int subEntity, const Ogre::String& material) {
    if (subEntity < 0 || size_t(subEntity) >= m_entity->getNumSubEntities()) {
        rkrender::logLine("Model '" + m_fileName + "' has no sub-entity " + std::to_string(subEntity));
        return;
    }
    // A refused name leaves an earlier override in place.
    if (!Ogre::MaterialManager::getSingleton().resourceExists(material)) {
        rkrender::logLine("Material '" + material + "' not found for '" + m_fileName + "'");
        return;
    }
    m_materialOverrides[size_t(subEntity)] = material;
}

void RkEntity::_setTexture(int subEntity, const Ogre::String& texture) {
    // A negative index means every sub-entity and replaces textures set one by one before.
    if (subEntity < 0) {
        for (size_t i = 0; i < m_entity->getNumSubEntities(); ++i)
            m_textures[i] = texture;
        return;
    }
    if (size_t(subEntity) >= m_entity->getNumSubEntities()) {
        rkrender::logLine("Model '" + m_fileName + "' has no sub-entity " + std::to_string(subEntity));
        return;
    }
    m_textures[size_t(subEntity)] = texture;
}

// Reads the override or the mesh, not the sub-entity, which may be wearing a tinted copy. Starting
// from that copy would compound the look: a 0.5 tint applied twice would give 0.25.
Ogre::String RkEntity::baseMaterial(size_t subEntity) const {
    const auto found = m_materialOverrides.find(subEntity);
    if (found != m_materialOverrides.end())
        return found->second;
    return m_entity->getMesh()->getSubMesh(unsigned(subEntity))->getMaterialName();
}

void RkEntity::dropCopies() {
    for (auto& [index, copy] : m_copies)
        Ogre::MaterialManager::getSingleton().remove(copy);
    m_copies.clear();
}

namespace {

void tint(Ogre::Pass& pass, const Ogre::ColourValue& diffuse, bool hasDiffuse, float alpha) {
    if (hasDiffuse) {
        // A tint scales the material's own colours: white leaves a model as it was authored.
        const Ogre::ColourValue own = pass.getDiffuse();
        const Ogre::ColourValue ambient = pass.getAmbient();
        // The alpha argument replaces the material's own, and diffuse.a is not read. Own red 0.8
        // with tint red 0.5 gives 0.4.
        pass.setDiffuse(own.r * diffuse.r, own.g * diffuse.g, own.b * diffuse.b, alpha);
        pass.setAmbient(ambient.r * diffuse.r, ambient.g * diffuse.g, ambient.b * diffuse.b);
    } else {
        Ogre::ColourValue own = pass.getDiffuse();
        own.a = alpha;
        pass.setDiffuse(own);
    }
    // Without lighting the pass colour is not used: the texture stages carry it instead.
    const Ogre::ColourValue factor(hasDiffuse ? diffuse.r : 1, hasDiffuse ? diffuse.g : 1, hasDiffuse ? diffuse.b : 1,
                                   alpha);
    for (unsigned short t = 0; t < pass.getNumTextureUnitStates(); ++t) {
        Ogre::TextureUnitState* unit = pass.getTextureUnitState(t);
        // LBS_MANUAL takes its value from the last argument; White here and the 1 below fill the
        // slot of the texture source and have no effect.
        unit->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, Ogre::ColourValue::White,
                                   factor);
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1, alpha);
    }
    // At alpha 1 the material keeps its own blending and depth writing. Below that, depth writes
    // stop so that a see-through surface does not hide what is drawn behind it later.
    if (alpha < kOpaque) {
        pass.setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass.setDepthWriteEnabled(false);
    }
}

} // namespace

void RkEntity::_applyLook(const Ogre::ColourValue& diffuse, bool hasDiffuse, float alpha) {
    dropCopies();
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    for (size_t i = 0; i < m_entity->getNumSubEntities(); ++i) {
        Ogre::SubEntity* sub = m_entity->getSubEntity(i);
        const Ogre::String base = baseMaterial(i);
        const auto texture = m_textures.find(i);
        const bool ownLook = texture != m_textures.end() || hasDiffuse || alpha < kOpaque;
        Ogre::MaterialPtr source = materials.getByName(base);
        if (!source) {
            sub->setMaterialName(base);
            continue;
        }
        if (!ownLook) {
            sub->setMaterial(source);
            continue;
        }
        // The source is shared with other users of the material, so changes go to a clone. The
        // counter is common to all entities, which keeps names unique: two clones of "wall" could
        // be "wall#rk7" and "wall#rk8".
        Ogre::MaterialPtr copy = source->clone(base + "#rk" + std::to_string(g_copyCounter++));
        copy->load();
        for (Ogre::Technique* technique : copy->getTechniques()) {
            for (Ogre::Pass* pass : technique->getPasses()) {
                if (texture != m_textures.end()) {
                    // Unit 0 must exist before it is named; tint runs afterwards so that a unit
                    // made here is tinted too.
                    if (pass->getNumTextureUnitStates() == 0)
                        pass->createTextureUnitState();
                    pass->getTextureUnitState(0)->setTextureName(texture->second);
                }
                tint(*pass, diffuse, hasDiffuse, alpha);
            }
        }
        sub->setMaterial(copy);
        m_copies[i] = copy;
    }
}
