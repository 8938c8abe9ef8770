// Reading a scenario file: settings, cast, start placements and the key frames with their nodes.
#include "OrvelEngine/scenario/OvScenario.h"

#include "OrvelEngine/scenario/CameraController.h"
#include "OrvelEngine/scenario/ScreenController.h"
#include "OrvelEngine/scenario/TimeLine.h"

#include "TrackBounds.h"

#include "data/ResourceLookup.h"
#include "data/XmlDocument.h"

#include <rk/os/Text.h>

#include <OgreStringConverter.h>
#include <OgreStringVector.h>

#include <type_traits>

namespace OrvelEngine {
namespace {

using data::Meaning;
using data::XmlElement;

/// The escape tip every time line of a skippable cut-scene starts with.
constexpr const char* kEscapeTip = "您可以按ESC键退出剧情~~~";
const Ogre::Vector2 kEscapeTipPosition(0.3f, 0.1f);
// Stands in when a position attribute is absent from a prop or effect move, an effect action or a
// start placement. A position that is present but does not read, or lies out of range, becomes (0,
// 0, 0) instead, so the two cases end at different places.
const Ogre::Vector3 kNowhere(-100.0f, -100.0f, -100.0f);
// Passed to the sound node when its element has no Pos. It differs from kNowhere, so the two
// absent cases can be told apart by value.
const Ogre::Vector3 kNoSoundPosition(-1000.0f, -1000.0f, -1000.0f);

// These overloads give the ranged get its zero from the type of the fallback. A ranged read of a
// further type needs an overload of its own here.
float zeroOf(float) {
    return 0.0f;
}
Ogre::Vector3 zeroOf(const Ogre::Vector3&) {
    return Ogre::Vector3::ZERO;
}

/// The attributes of one element, each value passed through the scenario's text replacement before it is converted.
/// An absent attribute leaves the target as it is; text that does not read gives zero (the identity rotation).
class Attributes {
public:
    // Both arguments are kept by reference, so the element and the scenario must outlive this
    // object. The loops below meet this by building it from the loop's own element.
    Attributes(const XmlElement& element, const OvScenario& scenario) : m_element(element), m_scenario(scenario) {}

    bool has(const char* name) const { return m_element.has(name); }
    // The result tells whether the attribute is there, not whether its text could be converted. A
    // caller that gets true may therefore hold a zero that came from unreadable text.
    template <class T>
    bool read(const char* name, T& value) const {
        String text;
        if (!m_element.read(name, text))
            return false;
        // A string takes the replaced text whole, so spaces and punctuation in names and spoken
        // lines do not pass through a conversion.
        if constexpr (std::is_same_v<T, String>)
            value = m_scenario._filterText(text);
        else
            data::convertText(m_scenario._filterText(text), value);
        return true;
    }
    /// A flag written as a number: true when it is not 0.
    bool readFlag(const char* name, bool& value) const {
        // Reading goes through a local number, so an absent attribute leaves the caller's flag
        // untouched. "2" gives true and "0" gives false; text that does not read as a number
        // counts as 0 and gives false too.
        int number = 0;
        if (!read(name, number))
            return false;
        value = number != 0;
        return true;
    }
    // The by-value fallback doubles as the target of the read, so it survives just when the
    // attribute is absent. With a fallback of 2, a missing attribute gives 2, while one with
    // unreadable text gives 0.
    template <class T>
    T get(const char* name, T fallback) const {
        read(name, fallback);
        return fallback;
    }
    bool flag(const char* name, bool fallback) const {
        readFlag(name, fallback);
        return fallback;
    }

    // Numbers with a meaning. One that reads but lies outside the range of its meaning is logged with the file and
    // the attribute and taken as zero, as one that does not read is.

    template <class T>
    T get(const char* name, T fallback, Meaning meaning) const {
        // The fallback itself is not tested against the range; it comes back as given when the
        // attribute is absent. For a scale with fallback 1, no attribute gives 1, but a value
        // outside the range gives 0.
        return checked(
            name, fallback, zeroOf(fallback), [meaning](const T& v) { return data::isWithin(meaning, v); },
            data::describe(meaning));
    }
    /// A camera's direction, or none (zero), which leaves the camera's own.
    Ogre::Vector3 direction(const char* name) const {
        // Fallback and zero are the same here, so a missing direction and a rejected one both
        // reach the camera as "none".
        return checked(name, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, trackbounds::isDirectionOrNone,
                       "a direction of some length");
    }
    /// A camera's field of view in degrees, or none (0), which leaves the camera's own.
    float fieldOfView(const char* name) const {
        return checked(name, 0.0f, 0.0f, trackbounds::isFieldOfViewOrNone, data::describe(Meaning::FieldOfView));
    }
    // Identity serves both as fallback and as the value for rejected text, so a caller gets a
    // rotation it can apply even when the file gives four zeros.
    Ogre::Quaternion rotation(const char* name) const {
        return checked(name, Ogre::Quaternion::IDENTITY, Ogre::Quaternion::IDENTITY, data::isRotation,
                       "a rotation of some length");
    }
    /// A number of frames that something lasts.
    unsigned int frames(const char* name, unsigned int fallback) const {
        // Static, so the joined text is built on the first call and reused by the later ones.
        static const String kFrameSpan = String(data::describe(Meaning::Duration)) + ", counted in frames of 1/30 s";
        return checked(name, fallback, 0u, trackbounds::isFrameSpan, kFrameSpan.c_str());
    }

private:
    template <class T, class Accept>
    T checked(const char* name, T fallback, T zero, Accept accept, const char* meaningText) const {
        // The common path of the ranged reads. An absent attribute returns the fallback before any
        // test; otherwise the text is replaced, converted and offered to accept, which decides
        // between the value and zero.
        String text;
        if (!m_element.read(name, text))
            return fallback;
        text = m_scenario._filterText(text);
        // Starting from zero keeps the result defined when the conversion finds nothing to store.
        T value = zero;
        data::convertText(text, value);
        if (accept(value))
            return value;
        // The log gets the text after replacement, which is what was converted, so it can differ
        // from what stands in the file.
        data::logOutOfBounds(m_element.sourceName(), m_element.line(), m_element.name(), name, text, meaningText);
        return zero;
    }

    const XmlElement& m_element;
    const OvScenario& m_scenario;
};

/// Makes the node of one element of a key frame when its condition holds.
using NodeReader = void (*)(const Attributes&, KeyFrame&);

// The cast is unchecked: Node must be the class that addKeyFrameNode makes for this type. A new
// pair of class and type has to match, or the setter called on the result works on an object of
// another class.
template <class Node>
Node& addNode(KeyFrame& keyFrame, NodeType type) {
    return static_cast<Node&>(*keyFrame.addKeyFrameNode(type));
}

void readCameraMove(const Attributes& in, KeyFrame& keyFrame) {
    // Both attributes are required. An element with MoveTo but no ToDir adds nothing, whereas a
    // ToDir that is present but rejected still makes a node, with direction zero.
    if (!in.has("MoveTo") || !in.has("ToDir"))
        return;
    auto& node = addNode<CameraMoveKeyFrameNode>(keyFrame, NT_CAMERA_MOVE);
    node.setMoveToPos(in.get("MoveTo", Ogre::Vector3(-1.0f, -1.0f, -1.0f), Meaning::Position));
    node.setDestDir(in.direction("ToDir"));
    node.setIsBlinkMove(in.flag("IsBlink", false));
    node.setDestRot(in.get("Rotation", 0.0f, Meaning::Angle));
}

void readCameraFovy(const Attributes& in, KeyFrame& keyFrame) {
    if (in.has("FovyTo"))
        addNode<CameraFovyKeyFrameNode>(keyFrame, NT_CAMERA_FOVY).setDestFovy(in.fieldOfView("FovyTo"));
}

/// The id of an actor, effect or prop node; 0 makes no node.
unsigned int memberId(const Attributes& in, const char* name) {
    // An absent id falls back to 0 and one that does not read converts to 0, so the callers'
    // single test covers both.
    return in.get(name, 0u);
}

void readActorVisible(const Attributes& in, KeyFrame& keyFrame) {
    // A missing Visible means hidden: an element with ActorId 3 and nothing else calls
    // setActorVisible(3, false). Props and effects follow the same rule through readVisible.
    if (const unsigned int id = memberId(in, "ActorId"))
        addNode<ActorVisibleKeyFrameNode>(keyFrame, NT_ACTOR_VISIBLE).setActorVisible(id, in.flag("Visible", false));
}

void readActorMove(const Attributes& in, KeyFrame& keyFrame) {
    // An absent MoveTo sends the actor to the origin, unlike props and effects, whose moves fall
    // back to kNowhere.
    if (const unsigned int id = memberId(in, "ActorId"))
        addNode<ActorMoveKeyFrameNode>(keyFrame, NT_ACTOR_MOVE)
            .setActorMoveTo(id, in.get("MoveTo", Ogre::Vector3::ZERO, Meaning::Position), in.get("MoveActId", 2u),
                            in.flag("AirState", false));
}

void readActorRot(const Attributes& in, KeyFrame& keyFrame) {
    if (const unsigned int id = memberId(in, "ActorId"))
        addNode<ActorRotateKeyFrameNode>(keyFrame, NT_ACTOR_ROTATE)
            .setActorRotateTo(id, in.get("RotTo", 0.0f, Meaning::Angle));
}

void readActorAction(const Attributes& in, KeyFrame& keyFrame) {
    // AutoBack is on unless the file says otherwise, while Loop is off. An AutoBack whose text
    // does not read turns it off, since the fallback counts just for an absent attribute.
    if (const unsigned int id = memberId(in, "ActorId"))
        addNode<ActorActionKeyFrameNode>(keyFrame, NT_ACTOR_ACTION)
            .doMotion(id, in.get("MotionId", 1u), in.flag("Loop", false), in.flag("AutoBack", true));
}

void readActorTalk(const Attributes& in, KeyFrame& keyFrame) {
    const unsigned int id = memberId(in, "ActorId");
    const String text = in.get("Text", String());
    // The text is tested after replacement, so a line whose replacement comes out empty makes no
    // node either. Without StayFrame the line stays 60 frames, which at 1/30 s each is 2 seconds.
    if (id > 0 && !text.empty())
        addNode<ActorTalkKeyFrameNode>(keyFrame, NT_ACTOR_TALK).setActorTalk(id, text, in.frames("StayFrame", 60u));
}

// This and the next three templates serve props and effects alike: the node class, its type and
// its setter are fixed at compile time, and the id attribute's name comes as an argument. That
// extra argument keeps them from fitting NodeReader, so the table wraps them in lambdas.
template <class Node, NodeType kType, void (Node::*kSet)(unsigned int, bool)>
void readVisible(const char* idName, const Attributes& in, KeyFrame& keyFrame) {
    if (const unsigned int id = memberId(in, idName))
        (addNode<Node>(keyFrame, kType).*kSet)(id, in.flag("Visible", false));
}

template <class Node, NodeType kType, void (Node::*kSet)(unsigned int, const Ogre::Vector3&)>
void readMove(const char* idName, const Attributes& in, KeyFrame& keyFrame) {
    if (const unsigned int id = memberId(in, idName))
        (addNode<Node>(keyFrame, kType).*kSet)(id, in.get("MoveTo", kNowhere, Meaning::Position));
}

template <class Node, NodeType kType, void (Node::*kSet)(unsigned int, float)>
void readScale(const char* idName, const Attributes& in, KeyFrame& keyFrame) {
    // A missing Scale keeps the size at 1, but one that is out of range is passed on as 0.
    if (const unsigned int id = memberId(in, idName))
        (addNode<Node>(keyFrame, kType).*kSet)(id, in.get("Scale", 1.0f, Meaning::Scale));
}

template <class Node, NodeType kType, void (Node::*kSet)(unsigned int, const Ogre::Quaternion&)>
void readRotate(const char* idName, const Attributes& in, KeyFrame& keyFrame) {
    if (const unsigned int id = memberId(in, idName))
        (addNode<Node>(keyFrame, kType).*kSet)(id, in.rotation("RotTo"));
}

void readEfxAction(const Attributes& in, KeyFrame& keyFrame) {
    if (const unsigned int id = memberId(in, "EfxId"))
        addNode<EfxActionKeyFrameNode>(keyFrame, NT_EFX_ACTION)
            .doEfxAction(id, in.get("Pos", kNowhere, Meaning::Position), in.rotation("Rot"),
                         in.get("Scale", 1.0f, Meaning::Scale));
}

void readScreenFade(const Attributes& in, KeyFrame& keyFrame) {
    // There is no condition here: an element without attributes still adds a node, with type 0 and
    // alpha 0.
    addNode<ScreenFadeKeyFrameNode>(keyFrame, NT_SCREEN_FADE)
        .setScreenFade(in.get("ShowType", 0), in.get("Alpha", 0.0f));
}

void readScreenTip(const Attributes& in, KeyFrame& keyFrame) {
    const String text = in.get("Text", String());
    if (!text.empty())
        addNode<ScreenTipKeyFrameNode>(keyFrame, NT_SCREEN_TIP)
            .setScreenTip(in.get("ShowType", 0), in.get("ScreenPos", Ogre::Vector2(-1.0f, -1.0f)), text,
                          in.frames("StayFrame", 60u));
}

void readScreenBgChange(const Attributes& in, KeyFrame& keyFrame) {
    // The test is for the attribute and not for its text, so a BgFile with nothing in it still
    // makes a node, where an empty tip text makes none.
    if (in.has("BgFile"))
        addNode<ScreenBgChangeKeyFrameNode>(keyFrame, NT_SCREEN_BG_CHANGE)
            .setScreenBgChange(in.get("BgFile", String()));
}

void readOldMovie(const Attributes& in, KeyFrame& keyFrame) {
    // An element without Visible is passed over, rather than taken as hidden as it is for actors,
    // props and effects.
    if (in.has("Visible"))
        addNode<OldMovieKeyFrameNode>(keyFrame, NT_OLD_MOVIE).setVisible(in.flag("Visible", true));
}

void readSndAction(const Attributes& in, KeyFrame& keyFrame) {
    // Stop is read after this test, so an element meant to stop a sound has to name the file as
    // well.
    if (!in.has("WaveFileName"))
        return;
    addNode<SndActionKeyFrameNode>(keyFrame, NT_SND_ACTION)
        .doSndAction(in.get("WaveFileName", String()), in.get("Pos", kNoSoundPosition, Meaning::Position),
                     in.get("MinAD", 0.0f, Meaning::Length), in.get("MaxAD", 0.0f, Meaning::Length),
                     in.flag("Loop", false), in.flag("Stop", false));
}

// The reader is a plain function pointer, so a lambda in the table below must not capture
// anything.
struct NodeElement {
    const char* name;
    NodeReader read;
};

/// The node elements of a key frame in the order they are read, which is the order they feed the tracks.
const NodeElement kNodeElements[] = {
    {"CameraMove", readCameraMove},
    {"CameraFovy", readCameraFovy},
    {"ActorVisible", readActorVisible},
    {"ActorMove", readActorMove},
    {"ActorRot", readActorRot},
    {"ActorAction", readActorAction},
    {"ActorTalk", readActorTalk},
    {"StagePropVisible",
     [](const Attributes& in, KeyFrame& k) {
         readVisible<StagePropVisibleKeyFrameNode, NT_STAGEPROP_VISIBLE,
                     &StagePropVisibleKeyFrameNode::setStagePropVisible>("PropId", in, k);
     }},
    {"StagePropMove",
     [](const Attributes& in, KeyFrame& k) {
         readMove<StagePropMoveKeyFrameNode, NT_STAGEPROP_MOVE, &StagePropMoveKeyFrameNode::setStagePropMoveTo>(
             "PropId", in, k);
     }},
    {"StagePropScale",
     [](const Attributes& in, KeyFrame& k) {
         readScale<StagePropScaleKeyFrameNode, NT_STAGEPROP_SCALE, &StagePropScaleKeyFrameNode::setStagePropScaleTo>(
             "PropId", in, k);
     }},
    {"StagePropRot",
     [](const Attributes& in, KeyFrame& k) {
         readRotate<StagePropRotateKeyFrameNode, NT_STAGEPROP_ROTATE,
                    &StagePropRotateKeyFrameNode::setStagePropRotateTo>("PropId", in, k);
     }},
    {"EfxVisible",
     [](const Attributes& in, KeyFrame& k) {
         readVisible<EfxVisibleKeyFrameNode, NT_EFX_VISIBLE, &EfxVisibleKeyFrameNode::setEfxVisible>("EfxId", in, k);
     }},
    {"EfxMove",
     [](const Attributes& in, KeyFrame& k) {
         readMove<EfxMoveKeyFrameNode, NT_EFX_MOVE, &EfxMoveKeyFrameNode::setEfxMoveTo>("EfxId", in, k);
     }},
    {"EfxScale",
     [](const Attributes& in, KeyFrame& k) {
         readScale<EfxScaleKeyFrameNode, NT_EFX_SCALE, &EfxScaleKeyFrameNode::setEfxScaleTo>("EfxId", in, k);
     }},
    {"EfxRot",
     [](const Attributes& in, KeyFrame& k) {
         readRotate<EfxRotateKeyFrameNode, NT_EFX_ROTATE, &EfxRotateKeyFrameNode::setEfxRotateTo>("EfxId", in, k);
     }},
    {"EfxAction", readEfxAction},
    {"ScreenFade", readScreenFade},
    {"ScreenTip", readScreenTip},
    {"ScreenBgChange", readScreenBgChange},
    {"OldMovie", readOldMovie},
    {"SndAction", readSndAction},
};

} // namespace

// The three false returns come before the time line or the cast is touched, so loadScenario has
// nothing to undo for them. It calls endAction just for an Ogre exception, which can strike when
// part of the cast already exists.
bool OvScenario::loadFromXml(const String& fileName) {
    Ogre::DataStreamPtr stream = data::openDataResource(fileName);
    if (!stream)
        return false;
    m_name = fileName;
    data::XmlDocument document;
    if (!document.parse(stream->getAsString(), fileName))
        return false;
    const XmlElement root = document.root("Scenario");
    if (!root)
        return false;
    // Done once the document has proved readable, so a file that fails to parse leaves the
    // previous key frames in place.
    m_timeLine->clearAllKeyFrames();
    // Reset so that a file without ViewDist does not inherit the distance of the scenario loaded
    // before it.
    m_viewDistance = -1.0f;
    // The order of these calls matters, not the order in the file. Settings come first because
    // readTimeLine tests m_canEscape; the cast precedes the placements because readArranges looks
    // up its members by id. Placements written above the actors in the file therefore still work.
    readSettings(root);
    readCast(root);
    for (const XmlElement arranges : root.childrenNamed("Arranges"))
        readArranges(arranges);
    for (const XmlElement timeLine : root.childrenNamed("TimeLine"))
        readTimeLine(timeLine);
    return true;
}

// Each setting is read straight into its member, so an absent attribute changes nothing; the view
// distance then stays at the -1 set by loadFromXml.
void OvScenario::readSettings(const XmlElement& root) {
    const Attributes in(root, *this);
    in.readFlag("CanEsc", m_canEscape);
    in.read("ViewDist", m_viewDistance);
    in.readFlag("HideNPC", m_hideNpc);
}

void OvScenario::readCast(const XmlElement& root) {
    for (const XmlElement actors : root.childrenNamed("Actors")) {
        for (const XmlElement element : actors.childrenNamed("Actor")) {
            const Attributes in(element, *this);
            // A fresh description for each element, so attributes missing from one actor take the
            // defaults of ActorDesc and not the values of the actor before.
            ActorDesc desc;
            in.read("Id", desc.Id);
            in.read("Name", desc.Name);
            in.read("AvatarId", desc.AvatarId);
            in.read("AppId", desc.AppId);
            in.read("StandActId", desc.StandActId);
            in.read("HairColor", desc.HairColor);
            in.readFlag("CopyFromPlayer", desc.CopyFromPlayer);
            in.read("CopyFromSpecialActor", desc.CopyFromSpecialActor);
            desc.Scale = in.get("Scale", desc.Scale, Meaning::Scale);
            // Id 0 is refused because the key frame readers take it as "no member", so nothing
            // could address such an actor.
            if (desc.Id > 0)
                addActor(desc);
        }
    }
    for (const XmlElement effects : root.childrenNamed("Effects")) {
        for (const XmlElement element : effects.childrenNamed("Effect")) {
            const Attributes in(element, *this);
            EfxDesc desc;
            in.read("Id", desc.Id);
            in.read("Name", desc.Name);
            in.read("EfxId", desc.EfxId);
            // Two ids are needed: Id is the one the placements and nodes refer to, EfxId is a
            // separate number that the description carries along.
            if (desc.Id > 0 && desc.EfxId > 0)
                addEffect(desc);
        }
    }
    for (const XmlElement props : root.childrenNamed("StageProps")) {
        for (const XmlElement element : props.childrenNamed("StageProp")) {
            const Attributes in(element, *this);
            StagePropDesc desc;
            in.read("Id", desc.Id);
            in.read("Name", desc.Name);
            in.read("ResName", desc.ResName);
            // Every ".grp" in the name is replaced, so "tree.grp" is added as "tree.mdl". Names
            // without it pass through unchanged.
            desc.ResName = Ogre::StringUtil::replaceAll(desc.ResName, ".grp", ".mdl");
            if (desc.Id > 0 && !desc.ResName.empty())
                addStageProp(desc);
        }
    }
}

void OvScenario::readArranges(const XmlElement& arranges) {
    for (const XmlElement element : arranges.childrenNamed("CameraArrange")) {
        const Attributes in(element, *this);
        // A zero Dir or Fovy, whether absent or rejected, leaves the camera's own. Pos has no such
        // neutral value: left out, it becomes kNowhere.
        m_camera->initializeCamera(in.get("Pos", kNowhere, Meaning::Position), in.direction("Dir"),
                                   in.get("Rot", 0.0f, Meaning::Angle), in.fieldOfView("Fovy"));
    }
    for (const XmlElement element : arranges.childrenNamed("ActorArrange")) {
        const Attributes in(element, *this);
        // A placement whose id belongs to no actor is skipped without a message, and the rest of
        // the group is still read. Effects and props below are handled likewise.
        if (ActorController* actor = getActorController(in.get("Id", 0u)))
            actor->initializeActor(in.get("Pos", kNowhere, Meaning::Position), in.get("Yaw", 0.0f, Meaning::Angle),
                                   in.flag("AirState", false));
    }
    for (const XmlElement element : arranges.childrenNamed("EfxArrange")) {
        const Attributes in(element, *this);
        if (EfxController* effect = getEfxController(in.get("Id", 0u)))
            effect->initializeEfx(in.get("Pos", kNowhere, Meaning::Position), in.rotation("Rot"),
                                  in.get("Scale", 1.0f, Meaning::Scale));
    }
    for (const XmlElement element : arranges.childrenNamed("StagePropArrange")) {
        const Attributes in(element, *this);
        if (StagePropController* prop = getStagePropController(in.get("Id", 0u)))
            prop->initializeStageProp(in.get("Pos", kNowhere, Meaning::Position), in.rotation("Rot"),
                                      in.get("Scale", 1.0f, Meaning::Scale));
    }
    // The element name is part of the file format, so it has to stay as spelled here for files
    // that use it to be read.
    for (const XmlElement element : arranges.childrenNamed("ScreenFadeArrage")) {
        const Attributes in(element, *this);
        m_screen->initializeScreenFade(in.get("ShowType", 0), in.get("Alpha", 0.0f));
    }
}

void OvScenario::readTimeLine(const XmlElement& timeLine) {
    const Attributes in(timeLine, *this);
    // Set before the escape tip is added, since the tip takes its length from the frame count. A
    // FrameCount that is rejected sets 0, while an absent one keeps the current count.
    if (in.has("FrameCount"))
        m_timeLine->setFrameCount(in.frames("FrameCount", m_timeLine->getFrameCount()));
    if (m_canEscape) {
        // An existing key frame 0 is reused, and a KeyFrame element for frame 0 further down finds
        // this same one. The tip's node thus comes ahead of the nodes the file adds there.
        KeyFrame* first = m_timeLine->getKeyFrame(0);
        if (!first)
            first = m_timeLine->addKeyFrame(0);
        // The tip lasts the whole time line: with a count of 900 it stays 900 frames, or 30
        // seconds.
        addNode<ScreenTipKeyFrameNode>(*first, NT_SCREEN_TIP)
            .setScreenTip(0, kEscapeTipPosition, rk::os::toGbk(kEscapeTip), m_timeLine->getFrameCount());
    }
    for (const XmlElement element : timeLine.childrenNamed("KeyFrame")) {
        unsigned int frame = 0;
        // Without Val the whole element is skipped, nodes included. A Val that does not read
        // counts as 0 and lands on the first frame.
        if (!Attributes(element, *this).read("Val", frame))
            continue;
        // Two elements with the same Val share one key frame, and the nodes of the second are
        // added after those of the first.
        KeyFrame* keyFrame = m_timeLine->getKeyFrame(frame);
        if (!keyFrame)
            keyFrame = m_timeLine->addKeyFrame(frame);
        // The key frame's own settings are taken as written, without text replacement.
        String comment;
        if (element.read("Comment", comment))
            keyFrame->setComment(comment);
        bool barrier = false;
        // The setter runs just when convert succeeds, so a second element for the same frame that
        // lacks Barrier does not undo the first one's. Comment and PlaySpeed work the same way.
        if (element.convert("Barrier", barrier))
            keyFrame->setSceneBarrier(barrier);
        float playSpeed = 1.0f;
        if (element.convert("PlaySpeed", playSpeed, Meaning::Rate))
            keyFrame->setPlaySpeed(playSpeed);
        // Nodes are gathered kind by kind, not in file order: a CameraFovy written above a
        // CameraMove is still read after it. An element whose name is not in the table is ignored,
        // so a new kind needs an entry there.
        for (const NodeElement& kind : kNodeElements) {
            for (const XmlElement node : element.childrenNamed(kind.name))
                kind.read(Attributes(node, *this), *keyFrame);
        }
    }
}

} // namespace OrvelEngine
