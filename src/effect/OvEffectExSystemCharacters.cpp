// Skill effects between characters: where they are bound, how they face, stretch and fly, and their arrival.
#include "OrvelEngine/effect/OvEffectExSystem.h"

#include "OrvelEngine/avatar/OgreAvatar.h"
#include "OrvelEngine/avatar/OvAvatar.h"
#include "OrvelEngine/character/OvCharacter.h"
#include "OrvelEngine/character/OvCharacterDesc.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/effect/OvCharacterEffect.h"
#include "OrvelEngine/effect/OvEffectTrack.h"
#include "OrvelEngine/scenario/OvScenario.h"
#include "OrvelEngine/scenario/OvScenarioController.h"
#include "OrvelEngine/scene/OvScene.h"
#include "OrvelEngine/scene/group/OvGroup.h"
#include "data/ValueBounds.h"

#include <rk/effects/OrvelEffect.h>
#include <rk/os/Text.h>
#include <rk/render/CMeshMgr.h>
#include <rk/render/RkAvatar.h>

#include <OgreAnimation.h>
#include <OgreLogManager.h>
#include <OgreMath.h>
#include <OgreMatrix3.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreStringConverter.h>

#include <cmath>

namespace OrvelEngine {

namespace {

using FOLLOW = OvCharacterEffect::FOLLOW_TYPE;

/// Bind types of a description.
enum BindType : unsigned int {
    // With 0 the callers skip the bind lookup, so the position handed in at creation stays the
    // bind point.
    kBindNone = 0,
    kBindControlNode = 1,
    kBindHead = 2,
    // This one has no case of its own in _GetEffectBindPos; it takes the default path to half the
    // head offset.
    kBindMiddle = 3,
    kBindTagPoint = 4,
    kBindLinkBone = 5,
    kBindDecorationBone = 6
};
enum TrackType { kTrackStraight = 0, kTrackParabola = 1 };
// Follow and FollowRotate share these values, but the flight value has a meaning for Follow only.
// As it is not kFollowBind, sideOf turns it into FOLLOW_NONE.
enum FollowMode { kFollowBind = 1, kFollowFlight = 2 };

// RealEqual compares with a small absolute tolerance, so this catches values that were set to the
// reference, not values merely close to it.
bool nearly(float value, float reference) {
    return Ogre::Math::RealEqual(value, reference);
}

/// A reference length of 0 would stretch by a division by nothing: it counts as 1.
float lengthOf(const OvEffectDesc& desc) {
    return nearly(desc.Length, 0.0f) ? 1.0f : desc.Length;
}

// A Length of 0 or 1 means no stretching. With any other Length the effect is scaled by distance /
// Length, so a Length of 4 over a distance of 10 gives a factor of 2.5.
bool stretches(const OvEffectDesc& desc) {
    return !nearly(lengthOf(desc), 1.0f);
}

// Only kFollowBind ties an effect to a character; Self then chooses the source over the target.
FOLLOW sideOf(int mode, bool self) {
    if (mode != kFollowBind)
        return OvCharacterEffect::FOLLOW_NONE;
    return self ? OvCharacterEffect::FOLLOW_SOURCE : OvCharacterEffect::FOLLOW_TARGET;
}

// A value of 1 turns the effect at creation only; above 1 it is turned again on each update. The
// target wins when both are above 1. With FaceTarget 1 and FaceSrc 2, the effect is created facing
// the target and then kept on FOLLOW_SOURCE.
FOLLOW faceOf(const OvEffectDesc& desc) {
    if (desc.FaceTarget > 1)
        return OvCharacterEffect::FOLLOW_TARGET;
    if (desc.FaceSrc > 1)
        return OvCharacterEffect::FOLLOW_SOURCE;
    return OvCharacterEffect::FOLLOW_NONE;
}

bool isPlayer(const OvCharacter* character) {
    return character && character->getCharType() == 0;
}

/// The turn of a character's facing: π/2 − facing about world Y.
Ogre::Quaternion facingOf(const OvCharacter& character) {
    // A facing of 0 gives a turn of 90 degrees, which takes +Z to +X. _GetEffectTrackOrientation
    // reaches the same yaw from a character's facing, so the two ways of turning an effect agree.
    return Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI) - character.getFaceDirection(), Ogre::Vector3::UNIT_Y);
}

// Null when the avatar, its wrapper or the model is not there; _GetEffectBindPos then falls back
// to the avatar's middle.
RkAvatar* modelOf(OvCharacter& character) {
    OvAvatar* avatar = character.getAvatar();
    OgreAvatar* wrapper = avatar ? avatar->getOgreAvatar() : nullptr;
    return wrapper ? wrapper->getRkAvatar() : nullptr;
}

/// On a link bone of the model; a bone the model lacks, or a skeleton still loading, leaves the bind as it was.
void onLinkBone(RkAvatar& model, const String& bone, bool keepWhenLod, Ogre::Vector3& position,
                Ogre::Quaternion& orientation) {
    // The bone is registered on the model before its transform is asked for. Tag points pass true
    // for keepWhenLod, bones named by the description pass false.
    model.addLinkBone(bone, keepWhenLod);
    // The results go into locals first, so a failed lookup cannot overwrite the caller's bind with
    // a partial one.
    Ogre::Vector3 bonePosition, scale;
    Ogre::Quaternion boneOrientation;
    if (!model.getLinkBoneTransform(bone, bonePosition, boneOrientation, scale, /*world=*/true))
        return;
    position = bonePosition;
    orientation = boneOrientation;
}

/// Bind types 2 and 3, and what the others fall back to: on the avatar's node, raised; without an avatar on the
/// move control node.
void onAvatar(OvCharacter& character, float raise, Ogre::Vector3& position, Ogre::Quaternion& orientation) {
    Ogre::SceneNode* control = character.getMoveControlNode();
    // The orientation comes from the move control node even when the position comes from the
    // avatar. With neither node nor avatar, both outputs keep the caller's values.
    if (control)
        orientation = control->_getDerivedOrientation();
    if (OvAvatar* avatar = character.getAvatar())
        position = avatar->getSceneNode()->_getDerivedPosition() + Ogre::Vector3(0.0f, raise, 0.0f);
    else if (control)
        position = control->_getDerivedPosition();
}

// False only when the channel has no group or the group no node, which sends the caller to its
// fallback. A group whose model lacks the bone still counts as found and binds to the group's
// node.
bool onDecorationBone(OvCharacter& character, unsigned int channel, const String& bone, Ogre::Vector3& position,
                      Ogre::Quaternion& orientation) {
    OvAvatar* avatar = character.getAvatar();
    OvGroup* group = avatar ? avatar->getDecorationGroup(static_cast<int>(channel)) : nullptr;
    Ogre::SceneNode* node = group ? group->getSceneNode() : nullptr;
    if (!node)
        return false;
    // The node's own transform is the result unless the bone below replaces it.
    position = node->_getDerivedPosition();
    orientation = node->_getDerivedOrientation();
    Ogre::Vector3 bonePosition, boneScale;
    Ogre::Quaternion boneOrientation;
    if (RkAvatar* model = group->getRkAvatar())
        if (model->getLinkBoneTransform(bone, bonePosition, boneOrientation, boneScale, /*world=*/false)) {
            // The bone is asked for in model space here, unlike in onLinkBone, so the node's
            // transform has to be applied. The full transform brings in the node's scale for the
            // position; the orientation needs the rotations only.
            position = node->_getFullTransform() * bonePosition;
            orientation = node->_getDerivedOrientation() * boneOrientation;
        }
    return true;
}

/// A new track of the description's kind, owned by the caller; null for a kind without one.
OvEffectBaseTrack* trackOfType(int trackType) {
    switch (trackType) {
    case kTrackStraight:
        return new OvEffectTrackLinear;
    case kTrackParabola:
        return new OvEffectTrackParabola;
    default:
        return nullptr;
    }
}

/// The first node track of the animation a custom track file holds; null when there is none.
Ogre::NodeAnimationTrack* customTrackOf(const String& file) {
    CMeshMgr* meshes = CMeshMgr::Instance();
    const Ogre::SkeletonPtr skeleton = meshes ? meshes->FindSkeletonPtr(file, true, false) : Ogre::SkeletonPtr();
    // getAnimation(0) needs at least one animation, so the count is tested first.
    if (!skeleton || skeleton->getNumAnimations() == 0)
        return nullptr;
    Ogre::Animation* animation = skeleton->getAnimation(0);
    const auto& tracks = animation->_getNodeTrackList();
    // The list is a map ordered by track handle, so this is the track with the lowest handle. It
    // stays owned by its animation; the caller gets a bare pointer.
    return tracks.empty() ? nullptr : tracks.begin()->second;
}

} // namespace

// False when any link of the chain from the manager to the controller is null.
bool OvEffectExSystem::scenarioMode() {
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    OvScene* scene = characters ? characters->getScene() : nullptr;
    OvScenarioController* controller = scene ? scene->getScenarioController() : nullptr;
    return controller && controller->isScenarioMode();
}

// Finds the actor by the character's object id, or by id 0 for a null character. Null without a
// running scenario or a matching actor; for an effect that was made with a character,
// updateCharacterEffect takes null as a reason to remove it.
OvCharacter* OvEffectExSystem::actorFor(OvCharacter* character) {
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    OvScene* scene = characters ? characters->getScene() : nullptr;
    OvScenarioController* controller = scene ? scene->getScenarioController() : nullptr;
    OvScenario* scenario = controller ? controller->getCurrScenario() : nullptr;
    if (!scenario)
        return nullptr;
    ActorDescInst* actor = scenario->getActor(character ? character->getObjID() : 0);
    return actor ? actor->character.get() : nullptr;
}

// Looks the description up by id and hands over to the overload below. An unknown id gives null,
// with a log line when printing is on.
OvCharacterEffect* OvEffectExSystem::CreateCharacterEffect(unsigned int descId, const Ogre::Vector3& srcPos,
                                                           const Ogre::Vector3& dstPos, bool attached, OvCharacter* src,
                                                           OvCharacter* dst, bool unused, float speed, OvScene* scene,
                                                           bool f4) {
    const OvEffectDesc* desc = GetDesc(descId);
    if (!desc) {
        if (printing())
            Ogre::LogManager::getSingleton().stream(Ogre::LML_NORMAL, false)
                << rk::os::toGbk("\n[特效Trace]OvEffectExSystem::CreateCharacterEffect1 failed:不存在的特效描述ID")
                << descId;
        return nullptr;
    }
    if (printing())
        Ogre::LogManager::getSingleton().stream(Ogre::LML_NORMAL, false)
            << rk::os::toGbk("[特效trace]OvEffectExSystem::CreateCharacterEffect1 success:效果ID=") << descId;
    return CreateCharacterEffect(desc, srcPos, dstPos, attached, src, dst, unused, speed, scene, f4);
}

// Works in a fixed order: check the input, make the library's effect, find both bind points,
// place, turn and scale the node, then fill the record that Update works from, with a track if it
// flies. Null means nothing was stored. The record keeps the description by pointer, so the
// description must outlive it. The returned record belongs to this system and goes when Update
// finds its effect no longer alive, so callers should keep the id, not the pointer.
OvCharacterEffect* OvEffectExSystem::CreateCharacterEffect(const OvEffectDesc* desc, const Ogre::Vector3& srcPos,
                                                           const Ogre::Vector3& dstPos, bool attached, OvCharacter* src,
                                                           OvCharacter* dst, bool, float speed, OvScene*, bool f4) {
    // Places beyond the world, or a flight speed that is neither none nor a speed, make no effect.
    if (!desc || !data::isWithin(data::Meaning::Position, srcPos) || !data::isWithin(data::Meaning::Position, dstPos) ||
        (speed != 0.0f && !data::isWithin(data::Meaning::Speed, speed)))
        return nullptr;
    // splitBaseFilename cuts at the last dot and keeps any folder, so a File of A/Hit.X asks for
    // the template a/hit.
    String templateName, extension;
    Ogre::StringUtil::splitBaseFilename(desc->File, templateName, extension);
    Ogre::StringUtil::toLowerCase(templateName);
    const bool print = printing();
    const auto describe = [&](const char* utf8) {
        Ogre::LogManager::getSingleton().stream(Ogre::LML_NORMAL, false)
            << rk::os::toGbk(utf8) << desc->Name << " ID:" << desc->Id;
    };
    if (print)
        describe("[特效trace]OvEffectExSystem::CreateCharacterEffect2 begin:特效");
    OrvelEffect::IEffect* effect =
        Create(templateName, nullptr, OrvelEffect::ET_CHARACTER, false, isPlayer(src), isPlayer(dst), f4, false);
    if (!effect) {
        if (print)
            Ogre::LogManager::getSingleton().stream(Ogre::LML_NORMAL, false)
                << rk::os::toGbk("[特效Trace]OvEffectExSystem::CreateCharacterEffect2 failed:特效") << desc->Name
                << " ID:" << desc->Id
                << rk::os::toGbk("Create(templateName, bindNode, OrvelEffect::ET_CHARACTER)中返回空");
        return nullptr;
    }
    // A new hit on a target replaces the one that hit it last.
    if (m_bReplaceAttackedEffect && effect->IsAttackEffect() && dst && dst->GetIsAttacked())
        if (OrvelEffect::IEffect* old = m_pEffectMgr->GetById(dst->GetIdEffectByAttacked(), OrvelEffect::ET_ANY)) {
            // The new effect exists by now, so a failed creation leaves the earlier hit playing.
            old->Stop(false);
            Remove(old, true);
        }
    // Self decides who holds the effect. It may be null, and the effect is then bound to
    // kNoCharacter.
    OvCharacter* holder = desc->Self ? src : dst;
    effect->SetBindCharacterId(holder ? holder->getObjID() : OvCharacterEffect::kNoCharacter);

    // Only a flight keeps its speed. With Follow 1 a speed of 12 becomes 0 here, and everything
    // below that tests the speed (track mode, track, SetTrackSpeed) then treats the effect as one
    // that does not fly. This must stay ahead of those tests.
    if (desc->Follow != kFollowFlight)
        speed = 0.0f;
    OrvelEffect::IEffectNode* node = effect->GetEffectNode();
    node->SetTrackMode(attached || speed > 0.0f);

    // The given positions are the default; a lookup replaces them only for a bind type above 0
    // with a character present.
    Ogre::Vector3 srcBind = srcPos, dstBind = dstPos;
    Ogre::Quaternion srcOrientation = Ogre::Quaternion::IDENTITY, dstOrientation = Ogre::Quaternion::IDENTITY;
    if (desc->SrcBind > 0 && src)
        _GetEffectBindPos(desc->SrcBind, desc->SrcTag, desc->SrcDummy, src, srcBind, srcOrientation);
    if (desc->TargetBind > 0 && dst)
        _GetEffectBindPos(desc->TargetBind, desc->TargetTag, desc->TargetDummy, dst, dstBind, dstOrientation);
    node->SetPosition(desc->Self ? srcBind : dstBind);

    // Equal points give no direction between them, as when a character casts on itself, so the
    // source's facing is used. This case has to come before those that compute a direction.
    if (srcBind == dstBind && src) {
        node->SetOrientation(facingOf(*src));
    } else if (desc->FaceTarget != 0) {
        const Ogre::Vector2 o = _GetEffectTrackOrientation(srcBind, dstBind, src);
        node->SetRotation(Ogre::Vector3(o.x, o.y, 0.0f), /*relative=*/false);
    } else if (desc->FaceSrc != 0 && !desc->Self) {
        const Ogre::Vector2 o = _GetEffectTrackOrientation(srcBind, dstBind, dst);
        node->SetRotation(Ogre::Vector3(o.x, o.y, 0.0f), /*relative=*/false);
    } else if (src) {
        node->SetOrientation(facingOf(*src));
    }

    if (stretches(*desc)) {
        // Length is the distance at which Scale applies as it is. With Scale 2, Length 4 and 10
        // units between the binds, k is 2 / 4 * 10 = 5, multiplied by the source's end scale if
        // ScaleChar is set.
        const float characterScale = desc->ScaleChar && src ? src->getScaleEnd() : 1.0f;
        const float k = desc->Scale / lengthOf(*desc) * srcBind.distance(dstBind) * characterScale;
        node->SetScale(Ogre::Vector3(k));
    } else {
        // EfxScale counts only for an effect that follows or flies, with ScaleChar set and a
        // character that has a description. The product multiplies the node's present scale
        // instead of replacing it: Scale 1.5 with EfxScale 2 makes the node three times its size.
        const OvCharacter* sized = desc->Self ? src : dst;
        const float c =
            desc->Follow > 0 && desc->ScaleChar && sized && sized->getDesc() ? sized->getDesc()->EfxScale : 1.0f;
        const float m = desc->Scale * c;
        if (!nearly(m, 1.0f))
            node->SetScale(node->GetScale() * m);
    }

    auto made = std::make_unique<OvCharacterEffect>();
    made->SetEffectObject(effect);
    made->SetDesc(desc);
    made->SetId(_NextCharacterEffectId());
    made->SetTrackSpeed(speed);
    made->SetSrcBindPos(srcBind);
    made->SetDestBindPos(dstBind);
    // This is the position as passed in, not the bind point found above. placeOnBinds adds it to
    // the bind when BindOffset is set, so callers then pass an offset in that argument.
    made->SetOffsetPos(desc->Self ? srcPos : dstPos);
    // A guid of 0 records that there was no character from the start, which updateCharacterEffect
    // tells apart from one that has since gone.
    made->SetSrcGuid(src ? src->getObjID() : 0);
    made->SetDestGuid(dst ? dst->getObjID() : 0);
    made->SetFollowType(sideOf(desc->Follow, desc->Self));
    made->SetFollowRotateType(sideOf(desc->FollowRotate, desc->Self));
    made->SetFaceTo(faceOf(*desc));
    // Must precede the track set-up, which reads the parsed parameters back from this record.
    made->SetCustomParamList(desc->CustomParamList);

    if (speed > 0.0f) {
        // A kind without a track leaves the record with its speed but no track; fly then does not
        // change the target bind, and placeOnBinds puts the effect there.
        if (OvEffectBaseTrack* track = trackOfType(desc->TrackType)) {
            track->setCustomTrack(nullptr);
            if (!desc->CustomTrackFile.empty())
                if (Ogre::NodeAnimationTrack* custom = customTrackOf(desc->CustomTrackFile)) {
                    made->SetCustomTrack(custom);
                    track->setCustomTrack(custom);
                }
            // The parameters are passed as a pointer and a count from the record. Moving the
            // unique_ptr below does not move the record itself, so its address stays good.
            track->setCustomParams(made->GetCustomParams(), made->GetCustomParamCount());
            track->init(srcBind, dstBind, speed, desc->TrackAngle);
            made->SetTrack(track);
        }
    }

    // The move empties made, so the rest works through the stored pointer.
    OvCharacterEffect* stored = _AddCharacterEffect(std::move(made));
    // The library has no listener of its own for new skill effects.
    if (print)
        describe("[特效trace]OvEffectExSystem::CreateCharacterEffect2中调用(OrvelEffect::CEffectTemplateManager*)"
                 "OrvelEffect::CEffectManager::getSingletonPtr()->GetTemplateManager()失败:");
    stored->PlaySoundA(m_pScene);
    if (print)
        describe("[特效trace]OvEffectExSystem::CreateCharacterEffect2 success:");
    return stored;
}

// Position and orientation are both input and output: a path that finds nothing leaves the
// caller's values in place. The result is true on every path, so it does not tell whether a bone
// or node was found.
bool OvEffectExSystem::_GetEffectBindPos(unsigned int bindType, unsigned int tag, const String& dummy,
                                         OvCharacter* character, Ogre::Vector3& position,
                                         Ogre::Quaternion& orientation) {
    if (!character)
        return true;
    const float head = character->getHeadOffset();
    switch (bindType) {
    case kBindControlNode:
        // Without a control node the bind stays as passed in; this case does not fall back to the
        // avatar.
        if (Ogre::SceneNode* control = character->getMoveControlNode()) {
            position = control->_getDerivedPosition();
            orientation = control->_getDerivedOrientation();
        }
        return true;
    case kBindHead:
        onAvatar(*character, head, position, orientation);
        return true;
    case kBindTagPoint: {
        const OvCharacterDesc* desc = character->getDesc();
        const auto point = desc ? desc->TagPoints.find(tag) : decltype(desc->TagPoints)::const_iterator();
        RkAvatar* model = modelOf(*character);
        // The description is tested first, because without one point is just a default iterator
        // and there is no table to compare it with. Only a missing description, point or model
        // leads to the fallback; a bone the model lacks keeps the bind as passed in.
        if (!desc || point == desc->TagPoints.end() || !model)
            break;
        onLinkBone(*model, point->second.Name, /*keepWhenLod=*/true, position, orientation);
        return true;
    }
    case kBindLinkBone:
        if (RkAvatar* model = modelOf(*character)) {
            onLinkBone(*model, dummy, /*keepWhenLod=*/false, position, orientation);
            return true;
        }
        break;
    case kBindDecorationBone:
        // For this bind type the tag is the decoration channel and the dummy name is the bone.
        if (onDecorationBone(*character, tag, dummy, position, orientation))
            return true;
        break;
    default:
        break;
    }
    // Half the head offset is the middle of the body: an offset of 1.8 raises the point by 0.9.
    onAvatar(*character, head * 0.5f, position, orientation);
    return true;
}

// Returns pitch in x and yaw in y, in degrees, for an effect whose forward axis is +Z. From (0, 0,
// 0) to (10, 10, 0) the yaw is atan2(10, 0) = 90 and the pitch -45, negative being upwards.
Ogre::Vector2 OvEffectExSystem::_GetEffectTrackOrientation(const Ogre::Vector3& a, const Ogre::Vector3& b,
                                                           OvCharacter* character) {
    float dx = b.x - a.x, dz = b.z - a.z;
    // Points above one another have no yaw, so the character's facing supplies a ground direction
    // of length 1. A point 1 unit higher then gives a pitch of -45. Without a character atan2(0,
    // 0) leaves the yaw at 0.
    if (nearly(dx, 0.0f) && nearly(dz, 0.0f) && character) {
        Ogre::Matrix3 turn;
        turn.FromEulerAnglesYXZ(-character->getFaceDirection(), Ogre::Radian(0.0f), Ogre::Radian(0.0f));
        const Ogre::Vector3 facing = turn * Ogre::Vector3::UNIT_X;
        dx = facing.x;
        dz = facing.z;
    }
    const float yaw = Ogre::Radian(std::atan2(dx, dz)).valueDegrees();
    const float pitch = -Ogre::Radian(std::atan2(b.y - a.y, std::sqrt(dx * dx + dz * dz))).valueDegrees();
    return Ogre::Vector2(pitch, yaw);
}

// The points a and b only set the stretch; the rotation comes ready-made in o. Callers may
// therefore pass a direction that differs from the line between the points.
void OvEffectExSystem::_UpdateEffectTransform(OvCharacterEffect* effect, const Ogre::Vector3& a, const Ogre::Vector3& b,
                                              const Ogre::Vector2& o) {
    OrvelEffect::IEffect* live = effect ? effect->GetEffectObject() : nullptr;
    if (!live)
        return;
    const OvEffectDesc& desc = *effect->GetDesc();
    OrvelEffect::IEffectNode* node = live->GetEffectNode();
    if (stretches(desc)) {
        // Only Z, the forward axis, is stretched. With Scale 2, Length 4 and a distance of 10 the
        // scale becomes (2, 2, 5), replacing the uniform scale set at creation.
        const float d = a.distance(b) / lengthOf(desc);
        node->SetScale(Ogre::Vector3(desc.Scale, desc.Scale, desc.Scale * d));
        node->SetVisible(!nearly(b.x, 0.0f));
    }
    // The rotation is absolute, so repeating it each frame does not add up.
    node->SetRotation(Ogre::Vector3(o.x, o.y, 0.0f), /*relative=*/false);
}

// Runs in three passes: step each skill effect, drop the ended ones, then let _UpdateImpl do the
// rest. Ended effects are dropped in a pass of their own, after all the steps and their callbacks.
void OvEffectExSystem::Update(float dt) {
    // A frame time that is not a duration moves nothing on.
    if (!data::isWithin(data::Meaning::Duration, dt))
        return;
    const bool inScenario = scenarioMode();
    // By id, looking each entry up afresh: a step (through the host's callback) may remove any entry, and entries
    // made during the walk are visited in it.
    for (auto entry = m_mapCharEffect.begin(); entry != m_mapCharEffect.end();) {
        // The id is copied because the entry may be gone after the step. With effects 3, 5 and 8,
        // if stepping 5 removes 5 and 8 and makes 9, upper_bound(5) still finds 9.
        const unsigned int id = entry->first;
        updateCharacterEffect(id, dt, inScenario);
        entry = m_mapCharEffect.upper_bound(id);
    }
    for (auto entry = m_mapCharEffect.begin(); entry != m_mapCharEffect.end();) {
        OrvelEffect::IEffect* effect = entry->second->GetEffectObject();
        if (effect && effect->IsAlive()) {
            ++entry;
            continue;
        }
        // The record is taken out of the map before Remove runs and lives until the end of this
        // turn of the loop, so Remove finds no entry for it.
        const std::unique_ptr<OvCharacterEffect> ended = std::move(entry->second);
        entry = m_mapCharEffect.erase(entry);
        Remove(effect, true);
    }
    _UpdateImpl(dt);
}

// One frame of one effect: find the characters, find their bind points, let a flight replace the
// target point, then turn and place the node. Each step works on the BindPoints the one before
// left behind, so the order matters.
void OvEffectExSystem::updateCharacterEffect(unsigned int id, float dt, bool inScenario) {
    OvCharacterEffect* ce = GetCharacterEffect(id);
    OrvelEffect::IEffect* effect = ce ? ce->GetEffectObject() : nullptr;
    if (!effect || !effect->IsAlive())
        return;
    // Comes before the test for movement, so an effect that stands still also keeps up with its
    // character's size.
    scaleWithCharacter(*ce);
    if (!movesAfterCreation(*ce))
        return;
    CharacterPair pair = charactersOf(*ce, inScenario);
    // A guid other than 0 without a character means the character has gone, or has no actor in a
    // cut-scene, and the effect goes with it.
    if ((!pair.source && ce->GetSrcGuid() != 0) || (!pair.target && ce->GetDestGuid() != 0)) {
        Remove(id, true);
        return;
    }
    BindPoints binds = bindPointsOf(*ce, pair);
    // False means the effect did not outlast its arrival, so nothing may touch it any more.
    if (!fly(id, dt, inScenario, binds, pair))
        return;
    // The pointer from above may be stale after the arrival callback, so the record is looked up
    // again by id.
    ce = GetCharacterEffect(id);
    faceAlong(*ce, binds, pair);
    placeOnBinds(*ce, binds);
}

// Sets an absolute scale from the character's current one: Scale 1.5 on a character of scale 2
// gives 3. Stretching effects are left out, as their scale depends on a distance.
void OvEffectExSystem::scaleWithCharacter(OvCharacterEffect& ce) {
    const OvEffectDesc& desc = *ce.GetDesc();
    if (!desc.ScaleChar || stretches(desc))
        return;
    const OvCharacter* sized = desc.Self ? ce.GetSrc() : ce.GetDest();
    const float k = desc.Scale * (sized ? sized->getScale() : 1.0f);
    if (!nearly(k, 1.0f))
        ce.GetEffectObject()->GetEffectNode()->SetScale(Ogre::Vector3(k));
}

// A flight alone does not count: Follow 2 gives FOLLOW_NONE, so a flying effect is moved on only
// if it also has a continuous facing, a followed rotation or a Link.
bool OvEffectExSystem::movesAfterCreation(const OvCharacterEffect& ce) {
    return ce.GetFollowType() != OvCharacterEffect::FOLLOW_NONE ||
           ce.GetFollowRotateType() != OvCharacterEffect::FOLLOW_NONE ||
           ce.GetFaceTo() != OvCharacterEffect::FOLLOW_NONE || ce.GetDesc()->Link != 0;
}

OvEffectExSystem::CharacterPair OvEffectExSystem::charactersOf(const OvCharacterEffect& ce, bool inScenario) {
    // In a cut-scene the actors stand for the characters.
    if (inScenario)
        return {actorFor(ce.GetSrc()), actorFor(ce.GetDest())};
    return {ce.GetSrc(), ce.GetDest()};
}

// Starts from the points stored at creation and refreshes those bound to a character that is
// present. The target point is thus current in each frame, which lets a flight follow a moving
// target.
OvEffectExSystem::BindPoints OvEffectExSystem::bindPointsOf(const OvCharacterEffect& ce, const CharacterPair& pair) {
    const OvEffectDesc& desc = *ce.GetDesc();
    BindPoints binds{ce.GetSrcBindPos(), ce.GetDestBindPos(), Ogre::Quaternion::IDENTITY, Ogre::Quaternion::IDENTITY};
    if (desc.TargetBind > 0 && pair.target)
        _GetEffectBindPos(desc.TargetBind, desc.TargetTag, desc.TargetDummy, pair.target, binds.target,
                          binds.targetOrientation);
    if (desc.SrcBind > 0 && pair.source)
        _GetEffectBindPos(desc.SrcBind, desc.SrcTag, desc.SrcDummy, pair.source, binds.source, binds.sourceOrientation);
    return binds;
}

// On entry binds.target is the destination; on return from a flight it is the effect's own new
// position, which faceAlong and placeOnBinds then use as the target. Returns false only when the
// effect is gone after its arrival.
bool OvEffectExSystem::fly(unsigned int id, float dt, bool inScenario, BindPoints& binds, CharacterPair& pair) {
    OvCharacterEffect* ce = GetCharacterEffect(id);
    OrvelEffect::IEffectNode* node = ce->GetEffectObject()->GetEffectNode();
    OvEffectBaseTrack* track = ce->GetTrack();
    // An arrived effect takes its own place as the target, so it no longer chases the character.
    if (ce->HasArrived()) {
        binds.target = node->GetWorldPosition();
        return true;
    }
    if (ce->GetTrackSpeed() <= 0.0f || !track)
        return true;
    Ogre::Vector3 out;
    const bool arrived = track->update(node->GetWorldPosition(), binds.target, ce->GetTrackSpeed(), dt, out);
    binds.target = out;
    if (!arrived)
        return true;
    // Set before the callback runs, so the arrival is reported once and later frames take the
    // branch at the top.
    ce->SetArrived(true);
    // The callback may remove this effect, others and characters: everything is looked up again after it.
    if (!arrive(id))
        return false;
    ce = GetCharacterEffect(id);
    if (!ce->GetEffectObject())
        return false;
    // Either character may be null from here on; _GetEffectTrackOrientation copes with that.
    pair = charactersOf(*ce, inScenario);
    return true;
}

void OvEffectExSystem::faceAlong(OvCharacterEffect& ce, const BindPoints& binds, const CharacterPair& pair) {
    if (ce.GetFaceTo() == OvCharacterEffect::FOLLOW_SOURCE) {
        // The direction runs from target to source here, while the stretch needs only their
        // distance, for which the order makes no difference.
        _UpdateEffectTransform(&ce, binds.source, binds.target,
                               _GetEffectTrackOrientation(binds.target, binds.source, pair.target));
        return;
    }
    if (ce.GetFaceTo() != OvCharacterEffect::FOLLOW_TARGET)
        return;
    const OvEffectBaseTrack* track = ce.GetTrack();
    // The number of custom parameters is what marks a flight as waved.
    const bool wave = track && track->getCustomParamCount() == OvEffectTrackLinear::kWaveParamCount;
    if (!wave) {
        _UpdateEffectTransform(&ce, binds.source, binds.target,
                               _GetEffectTrackOrientation(binds.source, binds.target, pair.source));
        return;
    }
    // A waved flight faces along its own last step, once it has made one.
    const Ogre::Vector3 previous = track->getPreviousPosition(), current = track->getCurrentPosition();
    // Before the first step two equal points are passed as the direction, which makes
    // _GetEffectTrackOrientation use the source's facing; the binds still give the stretch.
    if (previous != OvEffectBaseTrack::kNoPosition && current != OvEffectBaseTrack::kNoPosition)
        _UpdateEffectTransform(&ce, previous, current, _GetEffectTrackOrientation(previous, current, pair.source));
    else
        _UpdateEffectTransform(&ce, binds.source, binds.target,
                               _GetEffectTrackOrientation(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, pair.source));
}

void OvEffectExSystem::placeOnBinds(OvCharacterEffect& ce, const BindPoints& binds) {
    OrvelEffect::IEffectNode* node = ce.GetEffectObject()->GetEffectNode();
    const bool flies = ce.GetTrackSpeed() > 0.0f;
    // For a flight, binds.target already holds the position fly computed for this frame.
    if (ce.GetFollowType() == OvCharacterEffect::FOLLOW_TARGET || flies)
        node->SetPosition(binds.target);
    else if (ce.GetFollowType() == OvCharacterEffect::FOLLOW_SOURCE)
        node->SetPosition(binds.source);
    // For an effect that follows a bind, the position was just reset from it, so the offset counts
    // once: a bind at (5, 0, 0) with an offset of (0, 2, 0) gives (5, 2, 0) in each frame.
    if ((ce.GetFollowType() != OvCharacterEffect::FOLLOW_NONE || flies) && ce.GetDesc()->BindOffset)
        node->SetPosition(node->GetPosition() + ce.GetOffsetPos());

    // Comes after faceAlong, so a followed rotation overrides the facing set there.
    if (ce.GetFollowRotateType() == OvCharacterEffect::FOLLOW_TARGET)
        node->SetOrientation(binds.targetOrientation);
    else if (ce.GetFollowRotateType() == OvCharacterEffect::FOLLOW_SOURCE)
        node->SetOrientation(binds.sourceOrientation);
}

// Tells the host of the hit, then starts the follow-up effect if the description names one.
// Returns whether this effect still exists, which fly needs to know before it goes on.
bool OvEffectExSystem::arrive(unsigned int id) {
    OvCharacterEffect* ce = GetCharacterEffect(id);
    // A copy: the callback may load another description table.
    const OvEffectDesc desc = *ce->GetDesc();
    if (m_pCallback) {
        const OvCharacter* source = ce->GetSrc();
        const OvCharacter* target = ce->GetDest();
        m_pCallback->onEffectHit(source ? source->getObjID() : 0, target ? target->getObjID() : 0, id);
    }
    // The callback may have removed the effect, so both the record and its characters are fetched
    // afresh.
    ce = GetCharacterEffect(id);
    if (!ce)
        return false;
    ce->SetActive(false);
    OvCharacter* source = ce->GetSrc();
    OvCharacter* target = ce->GetDest();
    if (desc.OnHitTriggerEfx == 0 || desc.OnHitTriggerEfxSpeed <= 0.0f || !source || !target)
        return true;
    // With TrackReverse the follow-up runs from the target back to the source.
    OvCharacter* from = desc.TrackReverse ? target : source;
    OvCharacter* to = desc.TrackReverse ? source : target;
    OvCharacterManager* characters = OvCharacterManager::getSingletonPtr();
    // Both characters must still be known to the manager, since the follow-up stores their ids and
    // reads their positions.
    if (from->getObjID() != 0 && to->getObjID() != 0 && characters && characters->findChar(from->getObjID()) &&
        characters->findChar(to->getObjID()))
        CreateCharacterEffect(desc.OnHitTriggerEfx, from->getPosition(), to->getPosition(), false, from, to, false,
                              desc.OnHitTriggerEfxSpeed, nullptr, false);
    // Creating the follow-up can remove an earlier hit effect, so existence is tested once more.
    return GetCharacterEffect(id) != nullptr;
}

} // namespace OrvelEngine
