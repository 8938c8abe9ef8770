#pragma once
// The tour: scripted stages played at a fixed time step, each checked and photographed.

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvelEngine {
class SceneTaskInterface;
}

namespace village {

class VillageHost;

/// The render window's contents, 8-bit RGB, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    const std::uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    /// The number of distinct colours, counting each channel in steps of `quantum`.
    size_t countColours(int quantum) const;
    /// Whether something was drawn: at least `minColours` distinct colours in steps of kColourQuantum, where an
    /// empty or failed view is nearly uniform.
    bool looksDrawn(size_t minColours = kMinDrawnColours) const { return countColours(kColourQuantum) >= minColours; }

    static constexpr int kColourQuantum = 4;
    static constexpr size_t kMinDrawnColours = 64;
};

/// One stage of the tour. Each stage lives in a file of its own under stages/ and registers itself.
class Stage {
public:
    static constexpr int kDefaultFrames = 10;

    virtual ~Stage() = default;
    virtual const char* name() const = 0;
    /// Builds the stage's scene. False, with the reason in `why`, when it cannot.
    virtual bool enter(VillageHost& host, std::string& why) = 0;
    /// Frames played before the picture is taken.
    virtual int frames() const { return kDefaultFrames; }
    /// Once a frame, with the tour's fixed step in seconds (played live: the frame's own time).
    virtual void update(float /*step*/) {}
    /// Played live, once a frame before update: the keys held down.
    virtual void steer(OIS::Keyboard& /*keyboard*/) {}
    /// Played live, a key pressed; true when the stage takes it (Escape then does not close the window).
    virtual bool keyPressed(OIS::KeyCode /*key*/) { return false; }
    /// Played live, the mouse moved or turned its wheel; `mouse` holds its position in the window's pixels.
    virtual void mouseMoved(const OIS::MouseState& /*mouse*/) {}
    /// Played live, a mouse button pressed (true) or released (false).
    virtual void mouseButton(const OIS::MouseState& /*mouse*/, OIS::MouseButtonID /*button*/, bool /*pressed*/) {}
    /// Judges the stage from its picture. False, with the reason in `why`, on a failure.
    virtual bool check(const Picture& picture, std::string& why) = 0;
    /// Removes what enter made.
    virtual void leave(VillageHost& host) = 0;
    /// A picture asked for with requestPicture, as the tour took it.
    virtual void pictureTaken(const std::string& /*name*/, const Picture& /*picture*/) {}
    /// The village world of a stage that holds one (its scene, camera and player), lent to the game played on it;
    /// null for the others. Valid from enter to leave.
    virtual OrvelEngine::SceneTaskInterface* world() { return nullptr; }

    /// Asks for a picture of the next frame drawn besides the stage's last one: the tour writes DIR/<name>.png.
    void requestPicture(const std::string& name) { m_pictureRequests.push_back(name); }
    std::vector<std::string> takePictureRequests() { return std::exchange(m_pictureRequests, {}); }

private:
    std::vector<std::string> m_pictureRequests;
};

/// Registers a stage; stages play in ascending `order`.
struct StageRegistration {
    using Factory = std::unique_ptr<Stage> (*)();
    StageRegistration(int order, Factory factory);
};

/// What makes each registered stage, in the order they play.
std::vector<StageRegistration::Factory> stageFactories();

/// A new stage of that name; null when there is none.
std::unique_ptr<Stage> makeStage(const std::string& name);

/// Plays one stage at the tour's fixed step: enters it, plays its frames, judges its last picture and leaves it.
/// With a `dir` other than empty, writes DIR/<stage>.png and each picture the stage asks for. False, with the
/// reason in `why`, when the stage fails.
bool playStage(VillageHost& host, Stage& stage, const std::filesystem::path& dir, std::string& why);

/// Plays every stage (or only the one named `only`), writes DIR/<stage>.png and prints "stage <name> ok" or why it
/// failed. Returns the process's exit code: 0 when every stage passed.
int runTour(VillageHost& host, const std::filesystem::path& dir, const std::string& only = "");

/// Plays the stage of that name in the window, at the real frame time and steered by the keyboard, until the window
/// closes or Escape is pressed. Returns the process's exit code.
int runLive(VillageHost& host, const std::string& stageName);

} // namespace village
