// The scene's avatars: their factory and their settings.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/avatar/OvAvatarLoader.h"
#include "OrvelEngine/avatar/OvNameOrder.h"
#include "OrvelEngine/shell/OvUtil.h"

#include <rk/render/CMeshMgr.h>

#include <OgreSceneNode.h>
#include <OgreSkeleton.h>

namespace OrvelEngine {
namespace {

/// The placeholder skeleton of avatars whose own one is not loaded.
const char* const kPlaceholderSkeleton = "dummy_mons.skl";

/// The file with its extension replaced by ".skl" and A to Z lowered; a point in a folder name is no extension.
String skeletonFileName(const String& file) {
    String name = file;
    const std::size_t cut = name.find_last_of("./\\");
    if (cut != String::npos && name[cut] == '.')
        name.erase(cut);
    return toLowerName(name + kSklExtension);
}

} // namespace

OvAvatar* OvScene::createAvatar(const String& name, const String& skeletonFile, const OvAvatarAppearance& appearance,
                                const String& parentName, bool /*unused*/, int miniId, bool updateNow) {
    String skeletonName = skeletonFile.empty() ? String() : skeletonFileName(skeletonFile);
    Ogre::SkeletonPtr skeleton;
    CMeshMgr* meshes = CMeshMgr::Instance();
    if (!skeletonName.empty() && skeletonName != kPlaceholderSkeleton && meshes)
        skeleton = meshes->FindSkeletonPtr(skeletonName, true, false);
    Ogre::SceneNode* parent = resolveParent(parentName);
    auto owned = std::make_unique<OvAvatar>(this, skeleton, skeletonName, appearance, name, miniId);
    OvAvatar* avatar = owned.get();
    if (!avatar->getOriginalName().empty())
        if (OvAvatarLoader* loader = OvAvatarLoader::getSingletonPtr())
            loader->loadSkeletons(avatar->getOriginalName(), this);
    parent->addChild(avatar->getSceneNode());
    adopt(std::move(owned));
    if (updateNow)
        avatar->updateAppearance();
    return avatar;
}

void OvScene::setAvatarMipmapBias(float bias) {
    m_avatarMipmapBias = bias;
    for (const auto& [name, avatar] : m_objects[SceneObjType::Avatar])
        static_cast<OvAvatar*>(avatar)->setMipmapBias(bias);
}

} // namespace OrvelEngine
