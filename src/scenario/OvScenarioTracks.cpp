// Turning the key frames into the states of the tracks, once at the start of each action.
#include "OrvelEngine/scenario/OvScenario.h"

#include "OrvelEngine/scenario/CameraController.h"
#include "OrvelEngine/scenario/ScreenController.h"
#include "OrvelEngine/scenario/SndGenerator.h"
#include "OrvelEngine/scenario/TimeLine.h"

namespace OrvelEngine {

// Walks the key frames and copies what their nodes hold into the tracks of the camera, the screen,
// the sound and the members. Nothing here empties the tracks, so states from an earlier run stay
// until the controllers drop them, as reset does for the screen and the sound. The result is true
// even when nodes were left out, so it does not tell whether every node found its member.
bool OvScenario::_refreshKeyFrameData() {
    m_errorDesc.clear();
    for (const auto& [frame, keyFrame] : m_timeLine->getKeyFrames()) {
        // A barrier belongs to the key frame itself and not to a node, so it is marked on the
        // camera before the nodes of that frame add their own states.
        if (keyFrame->getSceneBarrier())
            m_camera->addBarrierState(frame);
        for (const auto& node : keyFrame->getKeyFrameNodeList())
            _addToInterpolater(*node);
    }
    return true;
}

// Sorts one node into its track. The type tag alone decides the static_cast, so getType must agree
// with the real class of the node; a new kind needs its tag, its class and its case here to match.
// Each case reads the node into locals and hands them to an add method, and that method may still
// refuse values out of bounds.
void OvScenario::_addToInterpolater(const KeyFrameNode& node) {
    // The frame comes from the node and not from the key frame being walked, so every state below
    // is filed under the node's own position.
    const unsigned int frame = node.getFramePos();
    // The cast kinds share one way in: the member's track when the id names one.
    const auto placeProp = [&](unsigned int id, auto add) {
        // Id 0 stands for no member and is not looked up. An id that finds no controller drops the
        // state without an error, and the remaining nodes are still placed.
        if (StagePropController* controller = id > 0 ? getStagePropController(id) : nullptr)
            add(*controller);
    };
    const auto placeEffect = [&](unsigned int id, auto add) {
        if (EfxController* controller = id > 0 ? getEfxController(id) : nullptr)
            add(*controller);
    };
    const auto playActor = [&](unsigned int id, auto add) {
        // The add callback runs only with a controller in hand, so the cases below can use the
        // track without a null test of their own.
        if (ActorController* controller = id > 0 ? getActorController(id) : nullptr)
            add(*controller);
    };
    switch (node.getType()) {
    case NT_CAMERA_MOVE: {
        const auto& move = static_cast<const CameraMoveKeyFrameNode&>(node);
        Ogre::Vector3 position;
        Ogre::Vector3 direction;
        float roll = 0.0f;
        bool blink = false;
        move.getMoveToPos(position);
        move.getDestDir(direction);
        move.getDestRot(roll);
        move.getIsBlinkMove(blink);
        // One move node writes four camera tracks at the same frame, so position, direction, roll
        // and blink have their keys side by side.
        m_camera->addPosState(frame, position);
        m_camera->addDirState(frame, direction);
        m_camera->addRotState(frame, roll);
        m_camera->addBlinkState(frame, blink);
        break;
    }
    case NT_CAMERA_FOVY: {
        float fovy = 0.0f;
        static_cast<const CameraFovyKeyFrameNode&>(node).getDestFovy(fovy);
        // A field of view of 0 means none: it puts no key at this frame, and the states before and
        // after it are not disturbed.
        if (fovy != 0.0f)
            m_camera->addFovyState(frame, fovy);
        break;
    }
    case NT_ACTOR_VISIBLE: {
        unsigned int id = 0;
        bool visible = false;
        static_cast<const ActorVisibleKeyFrameNode&>(node).getActorVisible(id, visible);
        playActor(id, [&](ActorController& track) { track.addVisibleState(frame, visible); });
        break;
    }
    case NT_ACTOR_MOVE: {
        unsigned int id = 0;
        Ogre::Vector3 position;
        unsigned int motion = 0;
        bool inAir = false;
        static_cast<const ActorMoveKeyFrameNode&>(node).getActorMoveTo(id, position, motion, inAir);
        // The motion and the in-air flag travel inside the position state, so a move and the way
        // the actor performs it cannot drift apart.
        playActor(id, [&](ActorController& track) { track.addPosState(frame, position, motion, inAir); });
        break;
    }
    case NT_ACTOR_ROTATE: {
        unsigned int id = 0;
        float yaw = 0.0f;
        static_cast<const ActorRotateKeyFrameNode&>(node).getActorRotateTo(id, yaw);
        playActor(id, [&](ActorController& track) { track.addYawState(frame, yaw); });
        break;
    }
    case NT_ACTOR_ACTION: {
        unsigned int id = 0;
        unsigned int motion = 0;
        bool loop = false;
        bool autoBack = true;
        static_cast<const ActorActionKeyFrameNode&>(node).getDoMotion(id, motion, loop, autoBack);
        playActor(id, [&](ActorController& track) {
            // The action and talk tracks take the frame as a float, but it is still a frame number
            // and not seconds: frame 45 becomes 45.0. A float holds whole numbers exactly up to
            // 16777216, so ordinary frames lose nothing.
            track.addActionState(static_cast<float>(frame), motion, loop, autoBack);
        });
        break;
    }
    case NT_ACTOR_TALK: {
        unsigned int id = 0;
        String text;
        unsigned int stayFrames = 0;
        static_cast<const ActorTalkKeyFrameNode&>(node).getActorTalk(id, text, stayFrames);
        // An empty text adds no state at all, so it cannot serve as a mark that ends an earlier
        // line.
        if (!text.empty())
            playActor(id, [&](ActorController& track) {
                // The second argument is 0 for each line of talk that comes from a key frame; the
                // stay is passed on in frames.
                track.addTalkState(static_cast<float>(frame), 0, text, stayFrames);
            });
        break;
    }
    case NT_EFX_VISIBLE: {
        unsigned int id = 0;
        bool visible = false;
        static_cast<const EfxVisibleKeyFrameNode&>(node).getEfxVisible(id, visible);
        // The callback asks only for the PlacementController base, so effects and stage props fill
        // their tracks through the same add methods and under the same bounds.
        placeEffect(id, [&](PlacementController& track) { track.addVisibleState(frame, visible); });
        break;
    }
    case NT_EFX_MOVE: {
        unsigned int id = 0;
        Ogre::Vector3 position;
        static_cast<const EfxMoveKeyFrameNode&>(node).getEfxMoveTo(id, position);
        // A position out of bounds is refused by addPosState, and this frame then has no position
        // key.
        placeEffect(id, [&](PlacementController& track) { track.addPosState(frame, position); });
        break;
    }
    case NT_EFX_ROTATE: {
        unsigned int id = 0;
        Ogre::Quaternion orientation;
        static_cast<const EfxRotateKeyFrameNode&>(node).getEfxRotateTo(id, orientation);
        // The orientation is kept only if it passes as a rotation; otherwise the effect gets no
        // key here.
        placeEffect(id, [&](PlacementController& track) { track.addRotateState(frame, orientation); });
        break;
    }
    case NT_EFX_SCALE: {
        unsigned int id = 0;
        float scale = 1.0f;
        static_cast<const EfxScaleKeyFrameNode&>(node).getEfxScaleTo(id, scale);
        // A scale of 0 is a valid state and shrinks the effect to nothing, which is not the same
        // as adding no state.
        placeEffect(id, [&](PlacementController& track) { track.addScaleState(frame, scale); });
        break;
    }
    case NT_STAGEPROP_VISIBLE: {
        unsigned int id = 0;
        bool visible = false;
        static_cast<const StagePropVisibleKeyFrameNode&>(node).getStagePropVisible(id, visible);
        // Hiding is a state like showing, so false is added too and not skipped.
        placeProp(id, [&](PlacementController& track) { track.addVisibleState(frame, visible); });
        break;
    }
    case NT_STAGEPROP_MOVE: {
        unsigned int id = 0;
        Ogre::Vector3 position;
        static_cast<const StagePropMoveKeyFrameNode&>(node).getStagePropMoveTo(id, position);
        placeProp(id, [&](PlacementController& track) { track.addPosState(frame, position); });
        break;
    }
    case NT_STAGEPROP_ROTATE: {
        unsigned int id = 0;
        Ogre::Quaternion orientation;
        static_cast<const StagePropRotateKeyFrameNode&>(node).getStagePropRotateTo(id, orientation);
        // Props follow the same path as effects; only the lookup of the controller by id differs.
        placeProp(id, [&](PlacementController& track) { track.addRotateState(frame, orientation); });
        break;
    }
    case NT_STAGEPROP_SCALE: {
        unsigned int id = 0;
        float scale = 1.0f;
        static_cast<const StagePropScaleKeyFrameNode&>(node).getStagePropScaleTo(id, scale);
        placeProp(id, [&](PlacementController& track) { track.addScaleState(frame, scale); });
        break;
    }
    case NT_SCREEN_TIP: {
        int showType = 0;
        Ogre::Vector2 position;
        String text;
        unsigned int stayFrames = 0;
        static_cast<const ScreenTipKeyFrameNode&>(node).getScreenTip(showType, position, text, stayFrames);
        // The stay is kept in frames and becomes seconds only when the tip is shown.
        m_screen->addScreenTipState(frame, showType, position, text, stayFrames);
        break;
    }
    case NT_SCREEN_FADE: {
        int showType = 0;
        float alpha = 0.0f;
        static_cast<const ScreenFadeKeyFrameNode&>(node).getScreenFade(showType, alpha);
        // The show type is stored with the fade, but the host is later given a fixed kind, so only
        // the alpha has an effect on the screen.
        m_screen->addScreenFadeState(frame, showType, alpha);
        break;
    }
    case NT_SCREEN_BG_CHANGE: {
        String file;
        static_cast<const ScreenBgChangeKeyFrameNode&>(node).getScreenBgChange(file);
        // The name goes on unfiltered because clearing is a change as well: both "0" and an empty
        // name reach the host as an empty background.
        m_screen->addScreenBgChangeState(frame, file);
        break;
    }
    case NT_SND_ACTION: {
        String file;
        Ogre::Vector3 position;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        bool loop = false;
        bool stop = false;
        static_cast<const SndActionKeyFrameNode&>(node).getDoSndAction(file, position, minDistance, maxDistance, loop,
                                                                       stop);
        // A sound is started and stopped by its file name, so an action without one could do
        // neither and is left out, even when it is a stop.
        if (!file.empty())
            m_sound->addSndAction(frame, file, position, minDistance, maxDistance, loop, stop);
        break;
    }
    case NT_OLD_MOVIE: {
        bool on = true;
        static_cast<const OldMovieKeyFrameNode&>(node).getVisible(on);
        // Both values are added, since a false state is how a cut-scene ends the look before its
        // own end.
        m_screen->addOldMovieState(frame, on);
        break;
    }
    default:
        // One-shot effects (NT_EFX_ACTION) need the effect system's skill effects, which this engine does not make
        // yet; the plain node and unknown kinds add nothing.
        break;
    }
}

} // namespace OrvelEngine
