#include "OrvelEngine/scenario/TimeLine.h"

#include <algorithm>
#include <cmath>

namespace OrvelEngine {
namespace {

/// The clock's sweep visits the time line in steps of 1/300 s, ten a frame.
constexpr double kSweepStepsPerSecond = 300.0;

/// The frame that the last forward sweep of any time line executed last.
unsigned int s_lastSweptFrame = kNoFrame;

} // namespace

KeyFrameNode* KeyFrame::addKeyFrameNode(NodeType type) {
    KeyFrameNodeFactory factory(m_owner, this);
    m_nodes.emplace_back(factory.createKeyFrameNode(type));
    return m_nodes.back().get();
}

bool KeyFrame::delKeyFrameNode(KeyFrameNode* node) {
    const auto at = std::find_if(m_nodes.begin(), m_nodes.end(), [node](const auto& own) { return own.get() == node; });
    if (at == m_nodes.end())
        return false;
    m_nodes.erase(at);
    return true;
}

void KeyFrame::setPlaySpeed(float speed) {
    m_playSpeed = speed;
    if (m_timeLine)
        m_timeLine->forgetStretch();
}

void KeyFrame::execute(float time, bool) {
    if (timePositionToFramePosition(time) == m_frame)
        executeNodes(time);
}

void KeyFrame::executeNodes(float time) {
    for (const auto& node : m_nodes)
        node->execute(time);
}

KeyFrame* TimeLine::addKeyFrame(unsigned int frame) {
    auto [at, added] = m_keyFrames.try_emplace(frame);
    if (!added)
        return nullptr;
    at->second = std::make_unique<KeyFrame>(m_owner, frame);
    at->second->m_timeLine = this;
    forgetStretch();
    if (m_frameCount < frame + 1 && frame != kNoFrame)
        m_frameCount = frame + 1;
    return at->second.get();
}

bool TimeLine::delKeyFrame(unsigned int frame) {
    forgetStretch();
    return m_keyFrames.erase(frame) > 0;
}

KeyFrame* TimeLine::getKeyFrame(unsigned int frame) {
    const auto at = m_keyFrames.find(frame);
    return at == m_keyFrames.end() ? nullptr : at->second.get();
}

std::list<KeyFrame*> TimeLine::getKeyFrameList() const {
    std::list<KeyFrame*> list;
    for (const auto& [frame, keyFrame] : m_keyFrames)
        list.push_back(keyFrame.get());
    return list;
}

void TimeLine::clearAllKeyFrames() {
    forgetStretch();
    m_keyFrames.clear();
}

bool TimeLine::_checkError() {
    return true;
}

const std::vector<TimeLine::Stretch>& TimeLine::stretches() const {
    if (m_stretchValid)
        return m_stretches;
    m_stretches.clear();
    m_stretchAscending = true;
    unsigned int previousFrame = 0;
    unsigned int accumulated = 0;
    for (const auto& [frame, keyFrame] : m_keyFrames) {
        // Stretched frames are counted in single precision, as stored scenario timing was made with.
        const float stretched =
            static_cast<float>(frame - previousFrame) * keyFrame->getPlaySpeed() + static_cast<float>(accumulated);
        const unsigned int end = truncateToFrame(stretched);
        m_stretchAscending = m_stretchAscending && end >= accumulated;
        accumulated = end;
        previousFrame = frame;
        m_stretches.push_back({keyFrame.get(), frame, end});
    }
    m_stretchValid = true;
    return m_stretches;
}

float TimeLine::getKeyFrameSpeedTime(float& realTime, float& step) const {
    const unsigned int realFrame = timePositionToFramePosition(realTime);
    const std::vector<Stretch>& spans = stretches();
    // The span the real frame falls in is the first whose end lies beyond it, and it must begin at or before it.
    std::size_t in = spans.size();
    if (m_stretchAscending) {
        in = static_cast<std::size_t>(
            std::upper_bound(spans.begin(), spans.end(), realFrame,
                             [](unsigned int f, const Stretch& span) { return f < span.end; }) -
            spans.begin());
    } else {
        unsigned int previousEnd = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (spans[i].end > realFrame && realFrame >= previousEnd) {
                in = i;
                break;
            }
            previousEnd = spans[i].end;
        }
    }
    const unsigned int previousEnd = in > 0 ? spans[in - 1].end : 0;
    const unsigned int offset = in < spans.size() ? realFrame - previousEnd : 0;
    if (in > 0)
        step *= spans[in - 1].keyFrame->getPlaySpeed();
    return framePositionToTimePosition(previousEnd + offset);
}

void TimeLine::setTimePosition(float time, bool seek) {
    time = boundScenarioTime(time);
    if (seek) {
        m_timePosition = time;
        if (KeyFrame* keyFrame = getKeyFrame(timePositionToFramePosition(time)))
            keyFrame->execute(time, true);
        return;
    }
    if (!(time > m_timePosition)) {
        m_timePosition = time;
        return;
    }
    // The sweep steps from the clock by 1/300 s while it is below the time; counting the steps keeps a long or
    // late move from looping over frames that hold nothing, or from stalling where a float no longer grows.
    const double start = m_timePosition;
    const double steps = std::max(1.0, std::ceil((static_cast<double>(time) - start) * kSweepStepsPerSecond));
    const unsigned int first = timePositionToFramePosition(m_timePosition);
    const unsigned int last =
        truncateToFrame((start + (steps - 1.0) / kSweepStepsPerSecond) * kScenarioFramesPerSecond);
    const unsigned int alreadySwept = s_lastSweptFrame;
    s_lastSweptFrame = last;
    for (auto at = m_keyFrames.lower_bound(first); at != m_keyFrames.end() && at->first <= last; ++at) {
        if (at->first == first && first == alreadySwept)
            continue;
        at->second->executeNodes(framePositionToTimePosition(at->first));
    }
    m_timePosition = std::max(time, static_cast<float>(start + steps / kSweepStepsPerSecond));
}

} // namespace OrvelEngine
