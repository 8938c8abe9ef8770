#pragma once
// A cut-scene's script: key frames by frame number, each with its scripted events.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/scenario/KeyFrameNode.h"
#include "OrvelEngine/scenario/ScenarioTime.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace OrvelEngine {

class OvScenario;
class TimeLine;

/// The events scripted at one frame, with a comment, the camera's scene barrier and the play speed of the span of
/// frames that ends here. Owned by its time line; it owns its nodes.
class OV_EXPORT KeyFrame : public Ogre::SceneCtlAllocatedObject {
public:
    KeyFrame(OvScenario* owner, unsigned int frame) : m_owner(owner), m_frame(frame) {}
    KeyFrame(const KeyFrame&) = delete;
    KeyFrame& operator=(const KeyFrame&) = delete;

    /// A new node of the kind at the end of the list (a plain node for an unknown kind); owned by this key frame.
    KeyFrameNode* addKeyFrameNode(NodeType type);
    /// Deletes the node; false when it is not this key frame's.
    bool delKeyFrameNode(KeyFrameNode* node);
    using NodeList = std::list<std::unique_ptr<KeyFrameNode>>;
    /// The nodes in the order they were added.
    const NodeList& getKeyFrameNodeList() const { return m_nodes; }
    /// Executes every node in list order when the time falls in this key frame's frame. The seek flag is not read.
    void execute(float time, bool seek);

    unsigned int getFramePos() const { return m_frame; }
    const String& getComment() const { return m_comment; }
    void setComment(const String& comment) { m_comment = comment; }
    /// A barrier makes the camera cut instead of blending over this frame.
    bool getSceneBarrier() const { return m_sceneBarrier; }
    void setSceneBarrier(bool barrier) { m_sceneBarrier = barrier; }
    /// Stretch of the frames since the previous key frame: 0.5 plays them at half speed in twice the time.
    float getPlaySpeed() const { return m_playSpeed; }
    void setPlaySpeed(float speed);

private:
    void executeNodes(float time);
    friend class TimeLine;

    NodeList m_nodes;
    OvScenario* m_owner;
    /// The time line that holds this key frame, told when the play speed changes.
    TimeLine* m_timeLine = nullptr;
    unsigned int m_frame;
    String m_comment;
    bool m_sceneBarrier = false;
    float m_playSpeed = 1.0f;
};

/// The key frames of a scenario by frame, the length of the cut-scene in frames (30 at first), the play-speed
/// stretch and a clock of its own. Owned by its scenario. Host thread only: every time line shares one record of
/// the last frame swept.
class OV_EXPORT TimeLine {
public:
    explicit TimeLine(OvScenario* owner) : m_owner(owner) {}
    TimeLine(const TimeLine&) = delete;
    TimeLine& operator=(const TimeLine&) = delete;

    /// A new key frame at the frame, raising the frame count to frame + 1 when it is below; null when one stands
    /// there already.
    KeyFrame* addKeyFrame(unsigned int frame);
    /// Deletes the key frame and its nodes; false when none stands there.
    bool delKeyFrame(unsigned int frame);
    KeyFrame* getKeyFrame(unsigned int frame);
    /// The key frames in ascending frame order; the time line keeps them.
    std::list<KeyFrame*> getKeyFrameList() const;
    using KeyFrameMap = std::map<unsigned int, std::unique_ptr<KeyFrame>>;
    const KeyFrameMap& getKeyFrames() const { return m_keyFrames; }
    /// Deletes every key frame; the frame count stays.
    void clearAllKeyFrames();
    unsigned int getFrameCount() const { return m_frameCount; }
    void setFrameCount(unsigned int count) { m_frameCount = count; }
    /// Visits every key frame and node; no check fails.
    bool _checkError();

    /// The scenario time of a real (played) time under the key frames' play speeds, in seconds; and `step` scaled by
    /// the play speed of the key frame whose span the real time falls in. Beyond the last key frame the answer is the
    /// stretched time of the last key frame; 0 with no key frames, with `step` unchanged.
    float getKeyFrameSpeedTime(float& realTime, float& step) const;

    /// Moves the clock. A seek sets it and executes every key frame at the time. A forward move executes, once each,
    /// the key frames of the frames passed (not a frame that the last sweep of any time line executed last) and
    /// leaves the clock at the first step of 1/300 s not below the time; a move backwards only sets it.
    void setTimePosition(float time, bool seek);
    float getTimePosition() const { return m_timePosition; }

private:
    friend class KeyFrame;
    /// A key frame with the stretched frames counted up to its end.
    struct Stretch {
        const KeyFrame* keyFrame;
        unsigned int frame;
        unsigned int end;
    };
    void forgetStretch() { m_stretchValid = false; }
    const std::vector<Stretch>& stretches() const;

    OvScenario* m_owner;
    unsigned int m_frameCount = 30;
    KeyFrameMap m_keyFrames;
    float m_timePosition = 0.0f;
    /// The stretch of the key frames, counted once after they change; the ends grow with the frames unless a play
    /// speed is negative.
    mutable std::vector<Stretch> m_stretches;
    mutable bool m_stretchValid = false;
    mutable bool m_stretchAscending = true;
};

} // namespace OrvelEngine
