#pragma once
// The cut-scene's screen track: fade, tips, background pictures and the old-movie look.

#include "OrvelEngine/scenario/KeyTrack.h"

#include <OgreMemoryAllocatorConfig.h>

namespace OrvelEngine {

class OvGUIActionCallback;

/// Drives the host's screen output (OvGUIActionCallback) from the screen nodes of the key frames: the fade every
/// step, tips and backgrounds when the play time passes their frame, and the renderer's old-movie look. Owned by its
/// scenario; the callback is borrowed and may be null. Host thread only.
class OV_EXPORT ScreenController : public Ogre::SceneCtlAllocatedObject {
public:
    enum BOUNDRET { BR_BEFORE = 0, BR_AFTER = 1, BR_BETWEEN = 2, BR_NONE = 3 };

    struct FadeState {
        unsigned int frame = 0;
        int showType = 0;
        float alpha = 0.0f;
    };
    struct TipState {
        unsigned int frame = 0;
        int showType = 0;
        Ogre::Vector2 position;
        String text;
        unsigned int stayFrames = 0;
    };
    struct BackgroundState {
        unsigned int frame = 0;
        String file;
    };

    explicit ScreenController(OvGUIActionCallback* callback) : m_callback(callback) {}
    ScreenController(const ScreenController&) = delete;
    ScreenController& operator=(const ScreenController&) = delete;

    void setGUIActionCallback(OvGUIActionCallback* callback) { m_callback = callback; }
    OvGUIActionCallback* getGUIActionCallback() const { return m_callback; }
    /// The fade at the start of the cut-scene (0 clear, 1 black); the show type is kept only. An alpha that is not
    /// finite is not taken.
    void initializeScreenFade(int showType, float alpha);

    /// The first state given for a frame wins. Numbers that are not finite, and a tip that would stay longer than a
    /// day, are not taken.
    void addScreenFadeState(unsigned int frame, int showType, float alpha);
    void addScreenTipState(unsigned int frame, int showType, const Ogre::Vector2& position, const String& text,
                           unsigned int stayFrames);
    /// A file name "0" clears the background as an empty one does.
    void addScreenBgChangeState(unsigned int frame, const String& file);
    void addOldMovieState(unsigned int frame, bool on);

    /// Sends the start fade, clears the background and switches off an old-movie look that this track switched;
    /// empties the script.
    void reset();
    /// Plays the play time (seconds); the delta and the clamp flag are not read.
    void updateTimePosition(float delta, float time, bool clamp);

protected:
    BOUNDRET _getInterpolatedAlpha(float time, float& alpha) const;
    void updateScreenTipTrack(float time);
    void updateScreenBgChangeTrack(float time);
    void updateOldMovieTrack(float time);

private:
    int m_startShowType = 0;
    float m_startAlpha = 0.0f;
    OvGUIActionCallback* m_callback;
    KeyTrack<FadeState> m_fades;
    KeyTrack<TipState> m_tips;
    KeyTrack<BackgroundState> m_backgrounds;
    KeyTrack<KeyState<bool>> m_oldMovie;
    SweepMark m_tipMark;
    SweepMark m_backgroundMark;
    SweepMark m_oldMovieMark;
    /// Whether this track switched the renderer's old-movie look since the last reset.
    bool m_oldMovieSwitched = false;
};

} // namespace OrvelEngine
