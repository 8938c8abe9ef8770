/*
 * Plays the screen side of a cut-scene: the fade, the texts, the background and the old-movie
 * look. States are added first; updateTimePosition then blends the fade afresh on each call and
 * sweeps the other three tracks as events, with one mark for each track. The old-movie look goes
 * to the engine and everything else to the host's callback, which may be absent. reset puts the
 * screen back and empties the tracks for the next run.
 */
#include "OrvelEngine/scenario/ScreenController.h"

#include "OrvelEngine/scenario/OvScenarioController.h"

#include "TrackBounds.h"

#include <rk/render/CBasaltEngine.h>

namespace OrvelEngine {
namespace {

/// The fade the host is given is always of this kind.
constexpr int kFadeKind = 0;
/// A background file of this name clears the background.
constexpr const char* kNoBackground = "0";

} // namespace

void ScreenController::initializeScreenFade(int showType, float alpha) {
    // An alpha that is not finite leaves the earlier show type in place as well, so the pair stays
    // together.
    if (!trackbounds::isFinite(alpha))
        return;
    m_startShowType = showType;
    m_startAlpha = alpha;
}

void ScreenController::addScreenFadeState(unsigned int frame, int showType, float alpha) {
    if (trackbounds::isFinite(alpha))
        m_fades.add({frame, showType, alpha});
}

void ScreenController::addScreenTipState(unsigned int frame, int showType, const Ogre::Vector2& position,
                                         const String& text, unsigned int stayFrames) {
    // One bad coordinate or a stay out of bounds drops the whole tip; it is not moved or shortened
    // to fit.
    if (trackbounds::isFinite(position.x) && trackbounds::isFinite(position.y) && trackbounds::isFrameSpan(stayFrames))
        m_tips.add({frame, showType, position, text, stayFrames});
}

void ScreenController::addScreenBgChangeState(unsigned int frame, const String& file) {
    m_backgrounds.add({frame, file});
}

void ScreenController::addOldMovieState(unsigned int frame, bool on) {
    m_oldMovie.add({frame, on});
}

void ScreenController::reset() {
    if (m_callback) {
        // The host returns to the start alpha and an empty background whether or not this
        // cut-scene changed them.
        m_callback->setScreenFade(kFadeKind, m_startAlpha);
        m_callback->setScreenBackground("");
    }
    // A cut-scene that switched the old-movie look on does not leave the scene in it.
    if (m_oldMovieSwitched) {
        // The flag is lowered before the engine is asked for, so it is down after a reset even if
        // there is no engine.
        m_oldMovieSwitched = false;
        if (CBasaltEngine* engine = CBasaltEngine::Instance())
            engine->SetOldMovie(false);
    }
    m_fades.clear();
    m_tips.clear();
    m_backgrounds.clear();
    m_oldMovie.clear();
    // The marks belong to the tracks just emptied and are reset with them, so that the next run is
    // not measured against the progress of this one.
    m_tipMark.reset();
    m_backgroundMark.reset();
    m_oldMovieMark.reset();
}

ScreenController::BOUNDRET ScreenController::_getInterpolatedAlpha(float time, float& alpha) const {
    // Only the alpha is picked out of each state for the blend; the show type is not interpolated.
    const TrackBound bound = blendFromStart(
        m_fades, time, m_startAlpha, [](const FadeState& s) { return s.alpha; }, realInterpolater, alpha);
    // The cast relies on the two enums having equal numbers for everything except Empty.
    return bound == TrackBound::Empty ? BR_NONE : static_cast<BOUNDRET>(bound);
}

void ScreenController::updateTimePosition(float, float time, bool) {
    // A time that is not finite changes nothing at all, and the marks stay where they are.
    if (!std::isfinite(time))
        return;
    // The start alpha is put in first, so the host gets a defined value even if the blend writes
    // none.
    float alpha = m_startAlpha;
    _getInterpolatedAlpha(time, alpha);
    if (m_callback && trackbounds::isFinite(alpha))
        m_callback->setScreenFade(kFadeKind, alpha);
    updateScreenTipTrack(time);
    updateScreenBgChangeTrack(time);
    updateOldMovieTrack(time);
}

void ScreenController::updateScreenTipTrack(float time) {
    sweepEvents(m_tips, m_tipMark, time, [this](const TipState& tip) {
        // The callback is tested inside the event, so the sweep runs in the same way without a
        // host and the tips are then simply not shown. The stay turns into seconds here: at 30
        // frames a second, 60 frames give 2 seconds.
        if (m_callback)
            m_callback->showScreenText(tip.position.x, tip.position.y, tip.showType, tip.text.c_str(),
                                       static_cast<float>(tip.stayFrames) * kScenarioFrameTime);
    });
}

void ScreenController::updateScreenBgChangeTrack(float time) {
    sweepEvents(m_backgrounds, m_backgroundMark, time, [this](const BackgroundState& background) {
        // The name "0" is swapped for an empty string, the same value that reset uses to clear the
        // background.
        if (m_callback)
            m_callback->setScreenBackground(background.file == kNoBackground ? "" : background.file.c_str());
    });
}

void ScreenController::updateOldMovieTrack(float time) {
    sweepEvents(m_oldMovie, m_oldMovieMark, time, [this](const KeyState<bool>& state) {
        if (CBasaltEngine* engine = CBasaltEngine::Instance()) {
            engine->SetOldMovie(state.value);
            // Set for either value and only when an engine took the call, so reset switches the
            // look off only if this track has touched it.
            m_oldMovieSwitched = true;
        }
    });
}

} // namespace OrvelEngine
