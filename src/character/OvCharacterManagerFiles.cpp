// The Characters file.
#include "OrvelEngine/character/OvCharacterManager.h"

#include "OrvelEngine/avatar/OvNameOrder.h"

#include "data/XmlDocument.h"

#include <cmath>
#include <limits>

namespace OrvelEngine {
namespace {

/// Single-precision epsilon (2^-23): the tolerance below which a saved float counts as its default.
constexpr float kFloatTolerance = std::numeric_limits<float>::epsilon();

bool differs(float value, float reference) {
    // A gap of exactly one epsilon still counts as equal, so a Scale of 1 + 2^-23 is taken as 1
    // and left out of the file, while 1.001 is written.
    return std::abs(value - reference) > kFloatTolerance;
}

bool isZero(const Ogre::Vector3& value) {
    return !differs(value.x, 0.0f) && !differs(value.y, 0.0f) && !differs(value.z, 0.0f);
}

/// One "TagPoint" of a character; false when it lacks Name or Type.
bool parseTagPoint(const data::XmlElement& element, OvCharacterTagPoint& tagPoint) {
    element.read("Id", tagPoint.Id);
    element.read("Default", tagPoint.Default);
    // Id and Default may be missing, but a point without Name or Type is dropped by
    // parseCharacter.
    if (!element.require("Name", tagPoint.Name) || !element.require("Type", tagPoint.Type))
        return false;
    element.read("ExtParams", tagPoint.ExtParams);
    return true;
}

void deriveBounds(OvCharacterDesc& desc, bool sizeGiven) {
    // The radius is the half diagonal of the footprint: x 3 and z 4 give 5. Without a size in the
    // file, BoundingRadius keeps the value it had.
    if (sizeGiven)
        desc.BoundingRadius =
            std::sqrt(desc.BoundsRadius.x * desc.BoundsRadius.x + desc.BoundsRadius.z * desc.BoundsRadius.z);
    // The height is the mean of offset and size: offset y 0 and size y 2 put the centre at 1. For
    // x and z the offset is the centre itself.
    desc.BoundsCenter =
        Ogre::Vector3(desc.BoundsOffset.x, (desc.BoundsOffset.y + desc.BoundsRadius.y) * 0.5f, desc.BoundsOffset.z);
}

// Values equal to the default are left out. The defaults tested here must match those an
// OvCharacterDesc starts with, or a value left out would come back different. BoundingRadius and
// BoundsCenter are not written, because deriveBounds works them out again on load.
void writeCharacter(data::XmlOutElement out, const OvCharacterDesc& desc) {
    out.write("Id", desc.Id).write("ClassTag", desc.ClassTag);
    if (!desc.Icon.empty())
        out.write("Icon", desc.Icon);
    out.write("AvatarName", desc.AvatarName)
        .write("CharacterName", desc.CharacterName)
        .write("AppearanceID", desc.AppearanceID)
        .write("BoundsRadius", desc.BoundsRadius)
        .write("BoundsOffset", desc.BoundsOffset);
    if (!isZero(desc.OVBoundsOffset))
        out.write("OVBoundsOffset", desc.OVBoundsOffset);
    if (!desc.HasSkeleton)
        out.write("HasSkeleton", 0);
    if (differs(desc.Scale, 1.0f))
        out.writeGeneral("Scale", desc.Scale);
    if (differs(desc.EfxScale, 1.0f))
        out.writeGeneral("EfxScale", desc.EfxScale);
    if (differs(desc.CamOffset, 0.0f))
        out.writeGeneral("CamOffset", desc.CamOffset);
    if (differs(desc.DiffuseAlpha, 1.0f))
        out.writeGeneral("DiffuseAlpha", desc.DiffuseAlpha);
    if (desc.ArmorType != 0)
        out.write("ArmorType", desc.ArmorType);
    if (desc.WeaponType != 0)
        out.write("WeaponType", desc.WeaponType);
    if (desc.DestroyOnDead)
        out.write("DestroyOnDead", 1);
    if (desc.RespawnMotion != 0)
        out.write("RespawnMotion", desc.RespawnMotion);
    if (desc.ShockCamera)
        out.write("ShockCamera", 1);
    if (!desc.FaceToWhenTalk)
        out.write("FaceToWhenTalk", 0);
    if (desc.FaceToAttacker)
        out.write("FaceToAttacker", 1);
    if (desc.FaceToNever)
        out.write("FaceToNever", 1);
    if (!desc.CanPicked)
        out.write("CanPicked", 0);
    if (desc.FollowGround)
        out.write("FollowGround", 1);
    if (desc.MiniID != -1)
        out.write("MiniID", desc.MiniID);
    if (desc.BeRideActionType != 0)
        out.write("BeRideActionType", desc.BeRideActionType);
    for (const auto& [id, tagPoint] : desc.TagPoints) {
        data::XmlOutElement point = out.append("TagPoint");
        // These three are written for each point: Name and Type because parseTagPoint refuses a
        // point without them, Id because it is the key on reload.
        point.write("Id", tagPoint.Id).write("Type", tagPoint.Type).write("Name", tagPoint.Name);
        if (tagPoint.Default != 0)
            point.write("Default", tagPoint.Default);
        if (!tagPoint.ExtParams.empty())
            point.write("ExtParams", tagPoint.ExtParams);
    }
}

} // namespace

bool OvCharacterManager::loadXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (fileName.empty() || !document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("Characters");
    if (!root)
        return false;
    // Reached only once the root is there, so a file that cannot be loaded leaves the present
    // characters alone. Pointers handed out by getCharacterDesc end here.
    m_mapCharacterDescs.clear();
    m_mapTagPointNames.clear();
    for (const data::XmlElement element : root.childrenFrom("Character")) {
        OvCharacterDesc desc;
        // A character that cannot be parsed is skipped and the rest still load. Of two with the
        // same Id the first stays.
        if (parseCharacter(element, desc))
            m_mapCharacterDescs.try_emplace(static_cast<unsigned int>(desc.Id), std::move(desc));
    }
    return true;
}

// Fills desc from one "Character" element. Attributes that are absent leave the defaults of desc
// standing, which is what lets writeCharacter leave them out.
bool OvCharacterManager::parseCharacter(const data::XmlElement& element, OvCharacterDesc& desc) {
    element.read("Id", desc.Id);
    element.read("HasSkeleton", desc.HasSkeleton);
    element.read("AppearanceID", desc.AppearanceID);
    // The one attribute a character cannot do without. On false, desc is partly filled and the
    // caller drops it.
    if (!element.require("AvatarName", desc.AvatarName))
        return false;
    // Lower-cased once here, so appearance lookups, skeleton names and saved files all use the
    // same spelling: "Wolf" becomes "wolf".
    desc.AvatarName = toLowerName(desc.AvatarName);
    element.read("CharacterName", desc.CharacterName);
    element.read("ClassTag", desc.ClassTag);
    element.read("Scale", desc.Scale, data::Meaning::Scale);
    element.read("EfxScale", desc.EfxScale, data::Meaning::Scale);
    element.read("CamOffset", desc.CamOffset, data::Meaning::Position);
    element.read("DiffuseAlpha", desc.DiffuseAlpha, data::Meaning::Share);
    element.convert("BoundsOffset", desc.BoundsOffset, data::Meaning::Position);
    // Whether the size was given is remembered, because deriveBounds replaces BoundingRadius only
    // in that case.
    const bool sizeGiven = element.convert("BoundsRadius", desc.BoundsRadius, data::Meaning::Length);
    element.convert("OVBoundsOffset", desc.OVBoundsOffset, data::Meaning::Position);
    element.convert("BeRideActionType", desc.BeRideActionType);
    element.read("RespawnMotion", desc.RespawnMotion);
    element.read("DestroyOnDead", desc.DestroyOnDead);
    element.read("ShockCamera", desc.ShockCamera);
    element.read("FaceToWhenTalk", desc.FaceToWhenTalk);
    element.read("FaceToAttacker", desc.FaceToAttacker);
    element.read("FaceToNever", desc.FaceToNever);
    element.convert("ArmorType", desc.ArmorType);
    element.convert("WeaponType", desc.WeaponType);
    element.read("CanPicked", desc.CanPicked);
    element.read("Icon", desc.Icon);
    element.convert("FollowGround", desc.FollowGround);
    element.read("MiniID", desc.MiniID);
    // Has to follow the reads of BoundsOffset and BoundsRadius, as both go into the derived
    // values.
    deriveBounds(desc, sizeGiven);
    for (const data::XmlElement child : element.childrenFrom("TagPoint")) {
        OvCharacterTagPoint tagPoint;
        // Unlike characters, tag points with the same Id replace each other, so the last one
        // stays.
        if (parseTagPoint(child, tagPoint))
            desc.TagPoints[static_cast<unsigned int>(tagPoint.Id)] = std::move(tagPoint);
    }
    return true;
}

bool OvCharacterManager::saveXMLFile(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("Characters");
    // The Id in the file comes from the description, not from the table key; the loader made the
    // key from that same Id, so the two agree unless other code changes one of them.
    for (const auto& [id, desc] : m_mapCharacterDescs)
        writeCharacter(root.append("Character"), desc);
    return document.save(path);
}

} // namespace OrvelEngine
