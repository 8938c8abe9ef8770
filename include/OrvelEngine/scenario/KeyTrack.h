#pragma once
// The key states of a cut-scene track and the rules that every track follows between them.
//
// A track keeps (frame, value) states in the order they were added. Continuous values blend between the two states
// that bracket the play time (rules B and H), flags take the earlier state's value (rule V), and events fire when
// the play time sweeps over their frame (rule S). Every controller and generator of the cut-scene player keeps its
// script in KeyTrack lists and reads them only through these rules.

#include "OrvelEngine/OvPrerequisites.h"
#include "OrvelEngine/scenario/ScenarioTime.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace Ogre {
class Camera;
}

namespace OrvelEngine {

/// Where a play time lies among a track's states. Each controller reports it as its own BOUNDRET.
enum class TrackBound {
    Before,  ///< before the first state
    After,   ///< at or after the last state
    Between, ///< between two states, or exactly on a single one
    Barrier, ///< a camera scene barrier lies between the two states
    Empty,   ///< no states, or no bracketing pair (states out of order)
};

/// The plainest state: a value at a frame.
template <class Value>
struct KeyState {
    unsigned int frame = 0;
    Value value{};
};

/// A growable list of states, each with a member `frame`. Adding keeps the first state given for a frame; appending
/// keeps every state. Lookups by time are binary searches while the states were added in ascending frame order (as
/// the scenario adds them) and scans otherwise. Host thread only.
template <class State>
class KeyTrack {
public:
    /// Appends the state unless one stands at its frame already; false when it was ignored.
    bool add(const State& state) {
        const auto at = lowerByFrame(state.frame);
        if (at != m_byFrame.end() && m_states[*at].frame == state.frame)
            return false;
        append(state);
        return true;
    }
    /// Appends the state whatever stands at its frame.
    void append(const State& state) {
        if (!m_states.empty() && state.frame <= m_states.back().frame)
            m_ascending = false;
        const auto at =
            std::upper_bound(m_byFrame.begin(), m_byFrame.end(), state.frame,
                             [this](unsigned int frame, std::uint32_t index) { return frame < m_states[index].frame; });
        m_byFrame.insert(at, static_cast<std::uint32_t>(m_states.size()));
        m_states.push_back(state);
    }
    void clear() {
        m_states.clear();
        m_byFrame.clear();
        m_ascending = true;
    }

    bool empty() const { return m_states.empty(); }
    std::size_t size() const { return m_states.size(); }
    const State& operator[](std::size_t index) const { return m_states[index]; }
    const State& front() const { return m_states.front(); }
    const State& back() const { return m_states.back(); }
    static float timeOf(const State& state) { return framePositionToTimePosition(state.frame); }

    /// The first index i, in list order, with time(i) <= t <= time(i + 1) (with `strictUpper`, t < time(i + 1));
    /// none when no pair brackets t.
    std::optional<std::size_t> pairAt(float t, bool strictUpper = false) const {
        if (m_states.size() < 2)
            return std::nullopt;
        if (m_ascending) {
            // Times grow with the index: the pair ends at the first later state whose time reaches t.
            const auto second = m_states.begin() + 1;
            const auto end = strictUpper ? std::upper_bound(second, m_states.end(), t,
                                                            [](float time, const State& s) { return time < timeOf(s); })
                                         : std::lower_bound(second, m_states.end(), t, [](const State& s, float time) {
                                               return timeOf(s) < time;
                                           });
            if (end == m_states.end() || timeOf(*(end - 1)) > t)
                return std::nullopt;
            return static_cast<std::size_t>(end - m_states.begin()) - 1;
        }
        for (std::size_t i = 0; i + 1 < m_states.size(); ++i) {
            const float next = timeOf(m_states[i + 1]);
            if (timeOf(m_states[i]) <= t && (strictUpper ? t < next : t <= next))
                return i;
        }
        return std::nullopt;
    }

    /// Calls `fn` with every state whose frame lies in [lo, hi]: in ascending frame order, and in list order within
    /// a frame. Costs the states visited, not the frames between them.
    template <class Fn>
    void forEachInFrames(unsigned int lo, unsigned int hi, Fn&& fn) const {
        for (auto at = lowerByFrame(lo); at != m_byFrame.end() && m_states[*at].frame <= hi; ++at)
            fn(m_states[*at]);
    }

private:
    std::vector<std::uint32_t>::const_iterator lowerByFrame(unsigned int frame) const {
        return std::lower_bound(m_byFrame.begin(), m_byFrame.end(), frame,
                                [this](std::uint32_t index, unsigned int f) { return m_states[index].frame < f; });
    }

    std::vector<State> m_states;
    /// Indices into m_states, stably ordered by frame.
    std::vector<std::uint32_t> m_byFrame;
    bool m_ascending = true;
};

/// Where a swept track stands: the play time of its last sweep and the last frame it fired.
struct SweepMark {
    float lastTime = 0.0f;
    unsigned int lastFrame = kNoFrame;
    void reset() { *this = SweepMark(); }
};

// Interpolators.

OV_EXPORT Ogre::Vector3 vec3Interpolater(const Ogre::Vector3& a, const Ogre::Vector3& b, float u);
OV_EXPORT Ogre::Vector3 vec3InterpolaterWithNormalize(const Ogre::Vector3& a, const Ogre::Vector3& b, float u);
OV_EXPORT Ogre::Vector2 vec2Interpolater(const Ogre::Vector2& a, const Ogre::Vector2& b, float u);
OV_EXPORT Ogre::Vector2 vec2InterpolaterWithNormalize(const Ogre::Vector2& a, const Ogre::Vector2& b, float u);
OV_EXPORT float realInterpolater(float a, float b, float u);
/// `a` until u reaches 1, then `b`.
OV_EXPORT bool boolInterpolaterFloor(bool a, bool b, float u);
OV_EXPORT unsigned int uint32InterpolaterFloor(unsigned int a, unsigned int b, float u);
/// Always `b`.
OV_EXPORT unsigned int uint32InterpolaterCeil(unsigned int a, unsigned int b, float u);
/// Spherical, without the shortest path.
OV_EXPORT Ogre::Quaternion quatInterpolater(const Ogre::Quaternion& a, const Ogre::Quaternion& b, float u);

/// Projects a world position into the camera's view: true with the position in -1..1 when it is inside the view
/// (within 3 view sizes of its middle). Otherwise false, with each coordinate 1 when it lay within that range and 0
/// when not; a point behind the camera gives (1, 1).
OV_EXPORT bool worldPos2ScreenPos(Ogre::Camera* camera, const Ogre::Vector3& world, Ogre::Vector2& screen);

// The rules. `get` reads a state's value, `blend(a, b, u)` mixes two values.

/// Rule B: blend from the start value to the first state, then between states; the last value from the last state
/// on. Before a first state at frame 0 (a negative time) the value is that state's.
template <class State, class Value, class Get, class Blend>
TrackBound blendFromStart(const KeyTrack<State>& track, float t, const Value& start, Get get, Blend blend, Value& out) {
    if (track.empty()) {
        out = start;
        return TrackBound::Empty;
    }
    const float first = track.timeOf(track.front());
    if (t < first) {
        out = first > 0.0f ? blend(start, get(track.front()), t / first) : get(track.front());
        return TrackBound::Before;
    }
    if (t >= track.timeOf(track.back())) {
        out = get(track.back());
        return TrackBound::After;
    }
    const std::optional<std::size_t> i = track.pairAt(t);
    if (!i) {
        out = start;
        return TrackBound::Empty;
    }
    const float t0 = track.timeOf(track[*i]);
    const float t1 = track.timeOf(track[*i + 1]);
    out = blend(get(track[*i]), get(track[*i + 1]), (t - t0) / (t1 - t0));
    return TrackBound::Between;
}

/// Rule H: hold the first state until it is reached, blend between states, and step instead of blending over a
/// scene barrier. `barrierIn(lo, hi)` answers the first barrier frame in [lo, hi], if any.
template <class State, class Value, class Get, class Blend, class BarrierIn>
TrackBound holdFirst(const KeyTrack<State>& track, float t, const Value& start, Get get, Blend blend,
                     BarrierIn barrierIn, Value& out) {
    if (track.empty()) {
        out = start;
        return TrackBound::Empty;
    }
    if (t < track.timeOf(track.front())) {
        out = get(track.front());
        return TrackBound::Before;
    }
    if (t > track.timeOf(track.back())) {
        out = get(track.back());
        return TrackBound::After;
    }
    if (track.size() == 1) {
        out = get(track.front());
        return TrackBound::Between;
    }
    const std::optional<std::size_t> i = track.pairAt(t);
    if (!i) {
        out = start;
        return TrackBound::Empty;
    }
    const State& a = track[*i];
    const State& b = track[*i + 1];
    if (const std::optional<unsigned int> barrier = barrierIn(a.frame, b.frame)) {
        out = timePositionToFramePosition(t) >= *barrier ? get(b) : get(a);
        return TrackBound::Barrier;
    }
    out = blend(get(a), get(b), (t - track.timeOf(a)) / (track.timeOf(b) - track.timeOf(a)));
    return TrackBound::Between;
}

/// Rule V: hidden with no state and before the first; then the earlier state's flag of each pair.
template <class State, class Get>
TrackBound visibleAt(const KeyTrack<State>& track, float t, Get get, bool& out) {
    out = false;
    if (track.empty())
        return TrackBound::Empty;
    if (t < track.timeOf(track.front()))
        return TrackBound::Before;
    if (t >= track.timeOf(track.back())) {
        out = get(track.back());
        return TrackBound::After;
    }
    const std::optional<std::size_t> i = track.pairAt(t);
    if (!i)
        return TrackBound::Empty;
    const float t0 = track.timeOf(track[*i]);
    const float t1 = track.timeOf(track[*i + 1]);
    out = boolInterpolaterFloor(get(track[*i]), get(track[*i + 1]), (t - t0) / (t1 - t0));
    return TrackBound::Between;
}

/// Rule S: fires every state whose frame lies between the frames of the last sweep and of t (both included), in
/// ascending frame order, except those at the frame fired last. Then the later of the two frames is the last fired.
template <class State, class Fire>
void sweepEvents(const KeyTrack<State>& track, SweepMark& mark, float t, Fire fire) {
    unsigned int from = 0;
    unsigned int to = 0;
    getSweptFramePosByTimePos(mark.lastTime, t, from, to);
    const unsigned int skipped = mark.lastFrame;
    track.forEachInFrames(std::min(from, to), std::max(from, to), [&](const State& state) {
        if (state.frame != skipped)
            fire(state);
    });
    mark.lastFrame = std::max(from, to);
    mark.lastTime = t;
}

/// The value reader of a plain KeyState.
struct StateValue {
    template <class Value>
    const Value& operator()(const KeyState<Value>& state) const {
        return state.value;
    }
};

} // namespace OrvelEngine
