#pragma once
// The scripted events of a key frame: one node per camera move, actor move, effect change, screen tip, sound...

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreMemoryAllocatorConfig.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace OrvelEngine {

class KeyFrame;
class OvScenario;

/// The kinds of key-frame node; 0 is the plain base node.
enum NodeType {
    NT_BASE = 0,
    NT_CAMERA_MOVE = 1,
    NT_CAMERA_FOVY = 2,
    NT_ACTOR_VISIBLE = 3,
    NT_ACTOR_MOVE = 4,
    NT_ACTOR_ROTATE = 5,
    NT_ACTOR_ACTION = 6,
    NT_EFX_ACTION = 7,
    NT_EFX_VISIBLE = 8,
    NT_EFX_MOVE = 9,
    NT_EFX_ROTATE = 10,
    NT_EFX_SCALE = 11,
    NT_STAGEPROP_VISIBLE = 12,
    NT_STAGEPROP_MOVE = 13,
    NT_STAGEPROP_ROTATE = 14,
    NT_STAGEPROP_SCALE = 15,
    NT_ACTOR_TALK = 16,
    NT_SCREEN_TIP = 17,
    NT_SCREEN_FADE = 18,
    NT_SCREEN_BG_CHANGE = 19,
    NT_SND_ACTION = 20,
    NT_OLD_MOVIE = 21,
};

/// A plain record of one scripted event, kept by its key frame. The scenario turns it into a state of a track when
/// the action starts; the node itself does nothing when its frame is played. Owned by its key frame.
class OV_EXPORT KeyFrameNode : public Ogre::SceneCtlAllocatedObject {
public:
    KeyFrameNode(OvScenario* owner, KeyFrame* keyFrame) : m_owner(owner), m_keyFrame(keyFrame) {}
    virtual ~KeyFrameNode() = default;
    KeyFrameNode(const KeyFrameNode&) = delete;
    KeyFrameNode& operator=(const KeyFrameNode&) = delete;

    virtual NodeType getType() const { return NT_BASE; }
    /// Does nothing, in every kind: what a node scripts is played by the tracks.
    virtual void execute(float) {}

    /// The frame of the node's key frame.
    unsigned int getFramePos() const;
    OvScenario* getOwner() const { return m_owner; }
    KeyFrame* getKeyFrame() const { return m_keyFrame; }
    void _setErrorInfo(const String& text) { m_errorInfo = text; }
    const String& _getErrorInfo() const { return m_errorInfo; }

private:
    OvScenario* m_owner;
    KeyFrame* m_keyFrame;
    String m_errorInfo;
};

/// A camera move: where to, looking where, with what roll (degrees); a blink move cuts there instead of travelling.
class OV_EXPORT CameraMoveKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_CAMERA_MOVE; }
    void setMoveToPos(const Ogre::Vector3& position) { m_moveTo = position; }
    void getMoveToPos(Ogre::Vector3& position) const { position = m_moveTo; }
    void setDestDir(const Ogre::Vector3& direction) { m_destDir = direction; }
    void getDestDir(Ogre::Vector3& direction) const { direction = m_destDir; }
    void setDestRot(float degrees) { m_destRot = degrees; }
    void getDestRot(float& degrees) const { degrees = m_destRot; }
    void setIsBlinkMove(bool blink) { m_blink = blink; }
    void getIsBlinkMove(bool& blink) const { blink = m_blink; }

private:
    Ogre::Vector3 m_moveTo{-1.0f, -1.0f, -1.0f};
    Ogre::Vector3 m_destDir{0.0f, 0.0f, 0.0f};
    float m_destRot = 0.0f;
    bool m_blink = false;
};

/// The camera's vertical field of view, degrees; 0 adds nothing to the camera's track.
class OV_EXPORT CameraFovyKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_CAMERA_FOVY; }
    void setDestFovy(float degrees) { m_destFovy = degrees; }
    void getDestFovy(float& degrees) const { degrees = m_destFovy; }

private:
    float m_destFovy = 0.0f;
};

class OV_EXPORT ActorVisibleKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_ACTOR_VISIBLE; }
    void setActorVisible(unsigned int actorId, bool visible) { m_actorId = actorId, m_visible = visible; }
    void getActorVisible(unsigned int& actorId, bool& visible) const { actorId = m_actorId, visible = m_visible; }

private:
    unsigned int m_actorId = 0;
    bool m_visible = false;
};

/// An actor walks (or flies, in the air state) to a position with a move motion.
class OV_EXPORT ActorMoveKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_ACTOR_MOVE; }
    void setActorMoveTo(unsigned int actorId, const Ogre::Vector3& position, unsigned int moveActionId, bool air) {
        m_actorId = actorId, m_moveTo = position, m_moveActionId = moveActionId, m_airState = air;
    }
    void getActorMoveTo(unsigned int& actorId, Ogre::Vector3& position, unsigned int& moveActionId, bool& air) const {
        actorId = m_actorId, position = m_moveTo, moveActionId = m_moveActionId, air = m_airState;
    }

private:
    unsigned int m_actorId = 0;
    Ogre::Vector3 m_moveTo{-100.0f, -100.0f, -100.0f};
    unsigned int m_moveActionId = 2;
    bool m_airState = false;
};

/// An actor turns to a yaw, degrees.
class OV_EXPORT ActorRotateKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_ACTOR_ROTATE; }
    void setActorRotateTo(unsigned int actorId, float yaw) { m_actorId = actorId, m_yaw = yaw; }
    void getActorRotateTo(unsigned int& actorId, float& yaw) const { actorId = m_actorId, yaw = m_yaw; }

private:
    unsigned int m_actorId = 0;
    float m_yaw = 0.0f;
};

/// An actor plays a motion; with auto-back it returns to standing or walking when the motion ends.
class OV_EXPORT ActorActionKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_ACTOR_ACTION; }
    void doMotion(unsigned int actorId, unsigned int motionId, bool loop, bool autoBack) {
        m_actorId = actorId, m_motionId = motionId, m_loop = loop, m_autoBack = autoBack;
    }
    void getDoMotion(unsigned int& actorId, unsigned int& motionId, bool& loop, bool& autoBack) const {
        actorId = m_actorId, motionId = m_motionId, loop = m_loop, autoBack = m_autoBack;
    }

private:
    unsigned int m_actorId = 0;
    unsigned int m_motionId = 0;
    bool m_loop = false;
    bool m_autoBack = false;
};

/// A one-shot effect of the effect system's descriptions, started at a placement.
class OV_EXPORT EfxActionKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_EFX_ACTION; }
    void doEfxAction(unsigned int efxDescId, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                     float scale) {
        m_efxId = efxDescId, m_position = position, m_orientation = orientation, m_scale = scale;
    }
    void getDoEfxAction(unsigned int& efxDescId, Ogre::Vector3& position, Ogre::Quaternion& orientation,
                        float& scale) const {
        efxDescId = m_efxId, position = m_position, orientation = m_orientation, scale = m_scale;
    }

private:
    unsigned int m_efxId = 0;
    Ogre::Vector3 m_position{-100.0f, -100.0f, -100.0f};
    Ogre::Quaternion m_orientation = Ogre::Quaternion::IDENTITY;
    float m_scale = 1.0f;
};

/// The four changes of a placed cast member (an effect or a stage prop), by the member's scenario id.
template <NodeType kType>
class OV_EXPORT PlacedVisibleNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return kType; }

protected:
    unsigned int m_id = 0;
    bool m_visible = false;
};
template <NodeType kType>
class OV_EXPORT PlacedMoveNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return kType; }

protected:
    unsigned int m_id = 0;
    Ogre::Vector3 m_moveTo{-100.0f, -100.0f, -100.0f};
};
template <NodeType kType>
class OV_EXPORT PlacedRotateNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return kType; }

protected:
    unsigned int m_id = 0;
    Ogre::Quaternion m_orientation = Ogre::Quaternion::IDENTITY;
};
template <NodeType kType>
class OV_EXPORT PlacedScaleNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return kType; }

protected:
    unsigned int m_id = 0;
    float m_scale = 1.0f;
};

class OV_EXPORT EfxVisibleKeyFrameNode : public PlacedVisibleNode<NT_EFX_VISIBLE> {
public:
    using PlacedVisibleNode::PlacedVisibleNode;
    void setEfxVisible(unsigned int efxId, bool visible) { m_id = efxId, m_visible = visible; }
    void getEfxVisible(unsigned int& efxId, bool& visible) const { efxId = m_id, visible = m_visible; }
};
class OV_EXPORT EfxMoveKeyFrameNode : public PlacedMoveNode<NT_EFX_MOVE> {
public:
    using PlacedMoveNode::PlacedMoveNode;
    void setEfxMoveTo(unsigned int efxId, const Ogre::Vector3& position) { m_id = efxId, m_moveTo = position; }
    void getEfxMoveTo(unsigned int& efxId, Ogre::Vector3& position) const { efxId = m_id, position = m_moveTo; }
};
class OV_EXPORT EfxRotateKeyFrameNode : public PlacedRotateNode<NT_EFX_ROTATE> {
public:
    using PlacedRotateNode::PlacedRotateNode;
    void setEfxRotateTo(unsigned int efxId, const Ogre::Quaternion& orientation) {
        m_id = efxId, m_orientation = orientation;
    }
    void getEfxRotateTo(unsigned int& efxId, Ogre::Quaternion& orientation) const {
        efxId = m_id, orientation = m_orientation;
    }
};
class OV_EXPORT EfxScaleKeyFrameNode : public PlacedScaleNode<NT_EFX_SCALE> {
public:
    using PlacedScaleNode::PlacedScaleNode;
    void setEfxScaleTo(unsigned int efxId, float scale) { m_id = efxId, m_scale = scale; }
    void getEfxScaleTo(unsigned int& efxId, float& scale) const { efxId = m_id, scale = m_scale; }
};

class OV_EXPORT StagePropVisibleKeyFrameNode : public PlacedVisibleNode<NT_STAGEPROP_VISIBLE> {
public:
    using PlacedVisibleNode::PlacedVisibleNode;
    void setStagePropVisible(unsigned int propId, bool visible) { m_id = propId, m_visible = visible; }
    void getStagePropVisible(unsigned int& propId, bool& visible) const { propId = m_id, visible = m_visible; }
};
class OV_EXPORT StagePropMoveKeyFrameNode : public PlacedMoveNode<NT_STAGEPROP_MOVE> {
public:
    using PlacedMoveNode::PlacedMoveNode;
    void setStagePropMoveTo(unsigned int propId, const Ogre::Vector3& position) { m_id = propId, m_moveTo = position; }
    void getStagePropMoveTo(unsigned int& propId, Ogre::Vector3& position) const { propId = m_id, position = m_moveTo; }
};
class OV_EXPORT StagePropRotateKeyFrameNode : public PlacedRotateNode<NT_STAGEPROP_ROTATE> {
public:
    using PlacedRotateNode::PlacedRotateNode;
    void setStagePropRotateTo(unsigned int propId, const Ogre::Quaternion& orientation) {
        m_id = propId, m_orientation = orientation;
    }
    void getStagePropRotateTo(unsigned int& propId, Ogre::Quaternion& orientation) const {
        propId = m_id, orientation = m_orientation;
    }
};
class OV_EXPORT StagePropScaleKeyFrameNode : public PlacedScaleNode<NT_STAGEPROP_SCALE> {
public:
    using PlacedScaleNode::PlacedScaleNode;
    void setStagePropScaleTo(unsigned int propId, float scale) { m_id = propId, m_scale = scale; }
    void getStagePropScaleTo(unsigned int& propId, float& scale) const { propId = m_id, scale = m_scale; }
};

/// A line of talk shown above an actor's head for a number of frames.
class OV_EXPORT ActorTalkKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_ACTOR_TALK; }
    void setActorTalk(unsigned int actorId, const String& text, unsigned int stayFrames) {
        m_actorId = actorId, m_text = text, m_stayFrames = stayFrames;
    }
    void getActorTalk(unsigned int& actorId, String& text, unsigned int& stayFrames) const {
        actorId = m_actorId, text = m_text, stayFrames = m_stayFrames;
    }

private:
    unsigned int m_actorId = 0;
    String m_text;
    unsigned int m_stayFrames = 60;
};

/// A text on the screen at a position given to the host as it stands.
class OV_EXPORT ScreenTipKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_SCREEN_TIP; }
    void setScreenTip(int showType, const Ogre::Vector2& position, const String& text, unsigned int stayFrames) {
        m_showType = showType, m_position = position, m_text = text, m_stayFrames = stayFrames;
    }
    void getScreenTip(int& showType, Ogre::Vector2& position, String& text, unsigned int& stayFrames) const {
        showType = m_showType, position = m_position, text = m_text, stayFrames = m_stayFrames;
    }

private:
    int m_showType = 0;
    Ogre::Vector2 m_position{-1.0f, -1.0f};
    String m_text;
    unsigned int m_stayFrames = 60;
};

/// The screen fade's alpha at this frame (0 clear, 1 black).
class OV_EXPORT ScreenFadeKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_SCREEN_FADE; }
    void setScreenFade(int showType, float alpha) { m_showType = showType, m_alpha = alpha; }
    void getScreenFade(int& showType, float& alpha) const { showType = m_showType, alpha = m_alpha; }

private:
    int m_showType = 0;
    float m_alpha = 0.0f;
};

/// A background picture; an empty name (or "0") clears it.
class OV_EXPORT ScreenBgChangeKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_SCREEN_BG_CHANGE; }
    void setScreenBgChange(const String& file) { m_file = file; }
    void getScreenBgChange(String& file) const { file = m_file; }

private:
    String m_file;
};

/// Starts a positioned sound, or stops the one playing from that file.
class OV_EXPORT SndActionKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_SND_ACTION; }
    void doSndAction(const String& waveFile, const Ogre::Vector3& position, float minDistance, float maxDistance,
                     bool loop, bool stop) {
        m_waveFile = waveFile, m_position = position, m_minDistance = minDistance, m_maxDistance = maxDistance;
        m_loop = loop, m_stop = stop;
    }
    void getDoSndAction(String& waveFile, Ogre::Vector3& position, float& minDistance, float& maxDistance, bool& loop,
                        bool& stop) const {
        waveFile = m_waveFile, position = m_position, minDistance = m_minDistance, maxDistance = m_maxDistance;
        loop = m_loop, stop = m_stop;
    }

private:
    String m_waveFile;
    Ogre::Vector3 m_position{-1000.0f, -1000.0f, -1000.0f};
    float m_minDistance = 0.0f;
    float m_maxDistance = 0.0f;
    bool m_loop = false;
    bool m_stop = false;
};

/// Switches the renderer's old-movie look on or off.
class OV_EXPORT OldMovieKeyFrameNode : public KeyFrameNode {
public:
    using KeyFrameNode::KeyFrameNode;
    NodeType getType() const override { return NT_OLD_MOVIE; }
    void setVisible(bool visible) { m_visible = visible; }
    void getVisible(bool& visible) const { visible = m_visible; }

private:
    bool m_visible = true;
};

/// Makes the nodes of one key frame.
class OV_EXPORT KeyFrameNodeFactory {
public:
    KeyFrameNodeFactory(OvScenario* owner, KeyFrame* keyFrame) : m_owner(owner), m_keyFrame(keyFrame) {}
    /// A new node of the kind, owned by the caller; a plain KeyFrameNode for a value that names no kind.
    KeyFrameNode* createKeyFrameNode(NodeType type);

private:
    OvScenario* m_owner;
    KeyFrame* m_keyFrame;
};

} // namespace OrvelEngine
