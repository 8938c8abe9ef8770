#pragma once
// The descriptor records of the character data files: character kinds, equipment, equipment motions, equipment
// levels and weapon-trail looks. Plain values; the character manager's tables own them. Field names are the
// attribute names of the files.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <array>
#include <map>
#include <vector>

namespace OrvelEngine {

/// One equipment part of a character kind.
struct OV_EXPORT OvCharacterTagPoint {
    int Id = 0;
    String Name;
    String Type;
    /// The equipment put on by default; 0 = none.
    unsigned int Default = 0;
    String ExtParams;
};

/// One character kind (a "Character" element).
struct OV_EXPORT OvCharacterDesc {
    /// Kept for the host; no file reads or writes it.
    bool Spare = false;
    int Id = 0;
    bool HasSkeleton = true;
    /// -1 or less: the kind has no predefined appearance and no skeleton.
    int AppearanceID = 0;
    /// Stored in lower case.
    String AvatarName;
    String CharacterName;
    String ClassTag;
    /// Horizontal radius of the bounds, derived from their size when the file gives it.
    float BoundingRadius = 0.5f;
    /// Derived from the bounds offset and size.
    Ogre::Vector3 BoundsCenter{0.0f, 0.5f, 0.0f};
    float Scale = 1.0f;
    float EfxScale = 1.0f;
    float CamOffset = 0.0f;
    float DiffuseAlpha = 1.0f;
    Ogre::Vector3 BoundsOffset = Ogre::Vector3::ZERO;
    /// The size of the bounds: width, height, depth.
    Ogre::Vector3 BoundsRadius{0.5f, 1.0f, 0.5f};
    Ogre::Vector3 OVBoundsOffset = Ogre::Vector3::ZERO;
    int BeRideActionType = 0;
    int RespawnMotion = 0;
    bool DestroyOnDead = false;
    bool ShockCamera = false;
    bool FaceToWhenTalk = true;
    bool FaceToAttacker = false;
    bool FaceToNever = false;
    int ArmorType = 0;
    int WeaponType = 0;
    /// Equipment parts by Id.
    std::map<unsigned int, OvCharacterTagPoint> TagPoints;
    bool CanPicked = true;
    String Icon;
    bool FollowGround = false;
    /// Id of the kind's placeholder avatar; -1 = none.
    int MiniID = -1;
};

/// A weapon trail of an equipment: the trail look and the link points it runs between.
struct OV_EXPORT OvEquipmentTrail {
    unsigned int SlashId = 0;
    unsigned int SlashType = 0;
    /// Link point names in file order.
    std::vector<String> Names;
};

/// One equipment (an "Equipment1" element of the Equipments file).
struct OV_EXPORT OvEquipmentDesc {
    unsigned int WeaponType = 0;
    /// As written, letter case kept.
    String AvatarName;
    unsigned int AppearanceId = 0;
    String Name;
    std::vector<OvEquipmentTrail> TagPoints;

    /// The table key: avatar name, "-" and the appearance id in decimal.
    String GetEquipmentID() const { return AvatarName + "-" + std::to_string(AppearanceId); }
};

/// One motion of an equipment: the decoration animation played with a character motion of that id.
struct OV_EXPORT OvEquipMotion {
    unsigned int Id = 0;
    String DescName;
    String AniName;
    /// Skeleton file, ".skeleton" rewritten to ".skl".
    String File;
    bool WaitMotionEnd = false;
    bool LockFaceTarget = false;
    bool FitTargetDist = false;
    /// Bones left unscaled, split from NoScalingBones.
    std::vector<String> NoScalingBoneList;
    /// The attribute as written.
    String NoScalingBones;
};

/// The motions of one equipment kind.
struct OV_EXPORT OvEquipMotionDesc {
    String AvatarName;
    unsigned int WeaponType = 0;
    /// Played for motions the set does not list; 0 = none.
    unsigned int DefaultMotionId = 0;
    std::map<unsigned int, OvEquipMotion> Motions;
};

/// The levels of one equipment kind (an "Avatar" element of the Avatars file).
struct OV_EXPORT OvEquipmentSpec {
    /// Level number -> appearance id.
    std::map<int, int> Levels;
};

/// The look of one weapon trail.
struct OV_EXPORT OvSlashDesc {
    static constexpr int kMaxStrips = 5;

    unsigned int Id = 0;
    unsigned int Strips = 0;
    Ogre::ColourValue Color = Ogre::ColourValue::White;
    /// Per strip; an empty texture leaves the strip untextured.
    std::array<String, kMaxStrips> Textures;
    std::array<int, kMaxStrips> BlendModes{};
};

} // namespace OrvelEngine
