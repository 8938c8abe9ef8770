/*
 * Creates the key frame node that matches a node type and lets a node report the frame it sits on.
 * The factory hands its own owner and key frame to each node it makes, so one factory serves one
 * key frame at a time.
 */
#include "OrvelEngine/scenario/KeyFrameNode.h"

#include "OrvelEngine/scenario/TimeLine.h"

namespace OrvelEngine {

// A node without a key frame answers 0, which cannot be told from a node at frame 0.
unsigned int KeyFrameNode::getFramePos() const {
    return m_keyFrame ? m_keyFrame->getFramePos() : 0;
}

// Returns a new object that the caller has to take over, and never null. The switch has no default
// label, so compilers that check enum switches can point out a type added without a case here.
KeyFrameNode* KeyFrameNodeFactory::createKeyFrameNode(NodeType type) {
    switch (type) {
    case NT_CAMERA_MOVE:
        return new CameraMoveKeyFrameNode(m_owner, m_keyFrame);
    case NT_CAMERA_FOVY:
        return new CameraFovyKeyFrameNode(m_owner, m_keyFrame);
    case NT_ACTOR_VISIBLE:
        return new ActorVisibleKeyFrameNode(m_owner, m_keyFrame);
    case NT_ACTOR_MOVE:
        return new ActorMoveKeyFrameNode(m_owner, m_keyFrame);
    case NT_ACTOR_ROTATE:
        return new ActorRotateKeyFrameNode(m_owner, m_keyFrame);
    case NT_ACTOR_ACTION:
        return new ActorActionKeyFrameNode(m_owner, m_keyFrame);
    case NT_EFX_ACTION:
        return new EfxActionKeyFrameNode(m_owner, m_keyFrame);
    case NT_EFX_VISIBLE:
        return new EfxVisibleKeyFrameNode(m_owner, m_keyFrame);
    case NT_EFX_MOVE:
        return new EfxMoveKeyFrameNode(m_owner, m_keyFrame);
    case NT_EFX_ROTATE:
        return new EfxRotateKeyFrameNode(m_owner, m_keyFrame);
    case NT_EFX_SCALE:
        return new EfxScaleKeyFrameNode(m_owner, m_keyFrame);
    case NT_STAGEPROP_VISIBLE:
        return new StagePropVisibleKeyFrameNode(m_owner, m_keyFrame);
    case NT_STAGEPROP_MOVE:
        return new StagePropMoveKeyFrameNode(m_owner, m_keyFrame);
    case NT_STAGEPROP_ROTATE:
        return new StagePropRotateKeyFrameNode(m_owner, m_keyFrame);
    case NT_STAGEPROP_SCALE:
        return new StagePropScaleKeyFrameNode(m_owner, m_keyFrame);
    case NT_ACTOR_TALK:
        return new ActorTalkKeyFrameNode(m_owner, m_keyFrame);
    case NT_SCREEN_TIP:
        return new ScreenTipKeyFrameNode(m_owner, m_keyFrame);
    case NT_SCREEN_FADE:
        return new ScreenFadeKeyFrameNode(m_owner, m_keyFrame);
    case NT_SCREEN_BG_CHANGE:
        return new ScreenBgChangeKeyFrameNode(m_owner, m_keyFrame);
    case NT_SND_ACTION:
        return new SndActionKeyFrameNode(m_owner, m_keyFrame);
    case NT_OLD_MOVIE:
        return new OldMovieKeyFrameNode(m_owner, m_keyFrame);
    case NT_BASE:
        break;
    }
    // Reached for NT_BASE and for a value that matches no case, so an unknown type yields a plain
    // node.
    return new KeyFrameNode(m_owner, m_keyFrame);
}

} // namespace OrvelEngine
