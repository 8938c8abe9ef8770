// The scene's avatars: their factory, their animation pass and their settings.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/avatar/OvAvatar.h"

namespace OrvelEngine {

void OvScene::setAvatarMipmapBias(float bias) {
    m_avatarMipmapBias = bias;
    for (const auto& [name, avatar] : m_objects[SceneObjType::Avatar])
        static_cast<OvAvatar*>(avatar)->setMipmapBias(bias);
}

} // namespace OrvelEngine
