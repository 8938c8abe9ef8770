#pragma once
// One effect description of the Efxs file: how a skill effect sits between a source and a target and how it flies,
// and the host's callback for an arrival.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEngine {

/// One "Efx" element. A value type. Bind types: 0 none (the position given at creation), 1 move control node,
/// 2 head, 3 half the head height, 4 tag point, 5 link bone, 6 bone of a decoration group.
struct OV_EXPORT OvEffectDesc {
    unsigned int Id = 0;
    /// One word, for log lines.
    String Name;
    /// The template file; without its extension and lower-cased it is the template name.
    String File;
    unsigned int TargetBind = 0;
    unsigned int SrcBind = 0;
    /// Bone names for bind types 5 and 6.
    String TargetDummy;
    String SrcDummy;
    /// Tag-point id (bind type 4) or decoration channel (bind type 6).
    unsigned int TargetTag = 0;
    unsigned int SrcTag = 0;
    /// A following or flying effect adds its creation position to its bind point.
    bool BindOffset = false;
    bool Loop = false;
    /// The effect sits on the source, else on the target.
    bool Self = false;
    /// 0 stays; 1 follows its bind point; 2 flies from the source to the target.
    int Follow = 0;
    /// 1 turns with its bind point.
    int FollowRotate = 0;
    /// Not 0: updated every frame even without following.
    int Link = 0;
    /// Not 0: turned toward the target at creation; above 1 also every frame.
    int FaceTarget = 0;
    /// The same toward the source.
    int FaceSrc = 0;
    float Scale = 1.0f;
    /// Multiply the scale by the character's.
    bool ScaleChar = false;
    /// Reference length in world units; other than 1 the effect stretches between source and target.
    float Length = 1.0f;
    /// 0 straight, 1 parabola.
    int TrackType = 0;
    /// Launch angle of the parabola, degrees.
    float TrackAngle = 0.0f;
    /// Played at creation.
    String SoundFile;
    /// Real numbers separated by tabs, line feeds or blanks, handed to the track.
    String CustomParamList;
    /// Description started when the flying effect arrives; 0 none.
    unsigned int OnHitTriggerEfx = 0;
    /// Its flying speed, world units a second; saved as a whole number.
    float OnHitTriggerEfxSpeed = 0.0f;
    /// The follow-up flies back from the target to the source.
    bool TrackReverse = true;
    /// Animation whose first node track shapes a straight track.
    String CustomTrackFile;
};

/// Implemented by the host: told when a flying skill effect reaches its target. Called from
/// OvEffectExSystem::Update on the host thread; it may remove effects and characters.
class OV_EXPORT OvEffectCallback {
public:
    virtual ~OvEffectCallback() = default;
    /// Object ids of the source and the target (0 for none) and the character effect's id.
    virtual void onEffectHit(unsigned int srcObjId, unsigned int dstObjId, unsigned int effectId) = 0;
};

} // namespace OrvelEngine
