// The import of what a scene file places: its effects, each on a group of its own, and its logic markers.
#include "OrvelEngine/scene/OvScene.h"

#include "OrvelEngine/scene/group/OvGroup.h"
#include "OrvelEngine/scene/object/OvLogicObj.h"
#include "OrvelEngine/scene/object/OvSceneEffectExObj.h"
#include "scene/NodePlacement.h"

#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <cstring>

namespace OrvelEngine {

namespace {

/// Scene-file effects of this name keep their natural size, whatever the file says.
const char* const kUnscaledSceneEffect = "efxc_scene_pubu_shuihua";
const char* const kSceneEffectCategory = "Node";
const char* const kLogicBaseName = "LogicObj";
const char* const kLogicCategory = "Entity";

/// A fixed-length text field up to its NUL, or whole when it has none.
String fixedText(const char (&field)[SceneMod::kTextSize]) {
    return String(field, strnlen(field, SceneMod::kTextSize));
}

Ogre::Vector3 toVector(const float (&value)[3]) {
    return Ogre::Vector3(value[0], value[1], value[2]);
}

} // namespace

// A null record or a missing effect table is simply nothing to import, and an effect count of zero
// or less runs no pass of the loop.
void OvScene::createSceneEffectEx(const SceneMod* record) {
    if (!record || !record->effectEntries)
        return;
    for (int i = 0; i < record->effectCount; ++i) {
        const SceneMod::EffectEntry& entry = record->effectEntries[i];
        const String path = fixedText(entry.path);
        // The path serves as the base of the group's name, so entries that place the same effect
        // file still ask for a name of their own.
        OvGroup* group = createGroup(getUniqueName(path, kSceneEffectCategory), kImportParentNode);
        if (!group)
            continue;
        group->SetHideInGame(true);
        Ogre::SceneNode* node = group->getSceneNode();
        // The split is at the last dot and keeps the folders: "fx/fall.efx" gives "fx/fall" and
        // "efx". The extension is not used afterwards.
        String baseName, extension;
        Ogre::StringUtil::splitBaseFilename(path, baseName, extension);
        // When no effect comes back, the group stays in the scene without one and is still placed,
        // turned and scaled below.
        if (OvSceneEffectExObj* object =
                createEffectEx(baseName, node, nullptr, true, true, false, true, nullptr, false))
            group->addEffectEx(object);
        scene::placeNode(*node, toVector(entry.position));
        bool turned = false;
        // The angles go in as the second, the first, then the third of the entry, so keep this
        // order when changing the call. The node is turned only if the call sets the flag, which
        // starts false.
        const Ogre::Quaternion turn = scene::eulerTurn(entry.rotation[1], entry.rotation[0], entry.rotation[2], turned);
        if (turned)
            scene::turnNode(*node, turn);
        // The base name may still carry folders, so the name is searched for within it rather than
        // compared whole.
        const bool unscaled = baseName.find(kUnscaledSceneEffect) != String::npos;
        scene::scaleNode(*node, unscaled ? Ogre::Vector3::UNIT_SCALE : toVector(entry.scale));
        // Done last, once the position, turn and scale the box depends on are all set.
        group->updateWorldBoundingBox();
    }
}

void OvScene::_loadLogicObjs(const SceneMod* record) {
    if (!record || !record->logicEntries)
        return;
    for (int i = 0; i < record->logicCount; ++i) {
        const SceneMod::LogicEntry& entry = record->logicEntries[i];
        OvLogicObj* logic = createLogicObj(getUniqueName(kLogicBaseName, kLogicCategory), "");
        Ogre::SceneNode* node = logic->getSceneNode();
        scene::placeNode(*node, toVector(entry.position));
        scene::scaleNode(*node, toVector(entry.scale));
        // Starts as the marker's present pick box, which is kept when the entry's two corners are
        // not accepted.
        Ogre::AxisAlignedBox pickBox = logic->getPickAABB();
        if (scene::boxBetween(toVector(entry.boxMin), toVector(entry.boxMax), pickBox))
            logic->setPickAABB(pickBox);
        logic->setLogicTypeName(fixedText(entry.typeName));
        logic->setLogicParameterString(fixedText(entry.parameter));
    }
}

} // namespace OrvelEngine
