#pragma once
// How anything that keeps an effect refers to it.

#include "OrvelEngine/OvPrerequisites.h"

namespace OrvelEffect {
class IEffect;
}

namespace OrvelEngine {

/// A holder's reference to an effect of the effect system. The effect library pools its effects: one that is
/// removed, by its holder or by OvEffectExSystem's SetScene, RemoveAll or Release, comes back later as somebody
/// else's. A handle names one creation of an effect, so get() gives null once that effect has gone, whoever
/// removed it, and never the effect that took its place. A value; host thread only.
class OV_EXPORT OvEffectHandle {
public:
    OvEffectHandle() = default;
    /// Refers to the effect as it is now; null gives an empty handle.
    explicit OvEffectHandle(OrvelEffect::IEffect* effect);

    /// The effect while it is the one this handle was made for; null otherwise, and without an effect system.
    OrvelEffect::IEffect* get() const;
    /// Whether the handle was made for an effect, gone or not.
    bool empty() const { return m_id == 0; }
    void reset() { *this = OvEffectHandle(); }
    /// The effect's id in the effect library; 0 for an empty handle.
    unsigned long id() const { return m_id; }

    bool operator==(const OvEffectHandle& other) const = default;

private:
    /// The effect system's library generation at creation: a library loaded again counts its ids afresh.
    unsigned int m_generation = 0;
    unsigned long m_id = 0;
};

} // namespace OrvelEngine
