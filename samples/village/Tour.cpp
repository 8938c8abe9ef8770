/*
 * Plays registered stages through the host's callbacks, either as a checked tour at a fixed step
 * or live with the player's input. Stages enter a shared registry as factories, and a fresh stage
 * is made for each use. Both ways of playing enter the stage, hang lambdas on the host, run its
 * loop, clear the lambdas and leave the stage. The lambdas hold references to the stage and to
 * locals, so they must be gone before the function returns.
 */
#include "Tour.h"

#include "VillageHost.h"

#include <OrvelEngine/shell/OvInputDevice.h>
#include <OrvelEngine/shell/OvRenderDevice.h>

#include <OgrePixelFormat.h>
#include <OgreRenderWindow.h>

#include <algorithm>
#include <iostream>
#include <set>

namespace village {

namespace {
// The tour's clock: stages see this step whatever the real frame time, so every run plays the same.
constexpr float kFixedStep = 1.0f / 30.0f;

// A static inside a function is built on first use, so registrations made during static
// initialisation in other sources find it ready, whatever their order.
std::vector<std::pair<int, StageRegistration::Factory>>& registry() {
    static std::vector<std::pair<int, StageRegistration::Factory>> stages;
    return stages;
}

Picture takePicture(Ogre::RenderWindow& window) {
    Picture picture;
    picture.width = static_cast<int>(window.getWidth());
    picture.height = static_cast<int>(window.getHeight());
    // Three bytes a pixel, rows packed without padding: 800 by 600 takes 1,440,000 bytes.
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    const Ogre::PixelBox box(picture.width, picture.height, 1, Ogre::PF_BYTE_RGB, picture.rgb.data());
    // The box serves twice, as the area to read and as the memory to fill.
    window.copyContentsToMemory(box, box);
    return picture;
}

} // namespace

size_t Picture::countColours(int quantum) const {
    std::set<std::uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.insert((rgb[i] / quantum) << 16 | (rgb[i + 1] / quantum) << 8 | (rgb[i + 2] / quantum));
    return colours.size();
}

StageRegistration::StageRegistration(int order, Factory factory) {
    registry().emplace_back(order, factory);
}

std::vector<StageRegistration::Factory> stageFactories() {
    // Sorts a copy and leaves the registry in order of registration; the stable sort keeps stages
    // of equal order in that sequence too.
    auto stages = registry();
    std::stable_sort(stages.begin(), stages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<StageRegistration::Factory> factories;
    for (const auto& entry : stages)
        factories.push_back(entry.second);
    return factories;
}

// A stage that fails to enter is not left. Once entered it is left whether or not its check
// passes.
bool playStage(VillageHost& host, Stage& stage, const std::filesystem::path& dir, std::string& why) {
    if (!stage.enter(host, why))
        return false;
    Ogre::RenderWindow& window = *host.getRenderDevice()->getRenderWindow();
    int played = 0;
    Picture picture;
    host.onFrame = [&](float) {
        stage.update(kFixedStep);
        ++played;
    };
    // The picture is read once the last frame is drawn and before it is shown.
    host.onRendered = [&] {
        // Taking the requests empties the list, so one made from pictureTaken waits for the next
        // drawn frame.
        for (const std::string& name : stage.takePictureRequests()) {
            stage.pictureTaken(name, takePicture(window));
            if (!dir.empty())
                window.writeContentsToFile((dir / (name + ".png")).string());
        }
        // With frames() at 10, drawings with `played` at 0 to 8 return here, and the first with 9
        // or more gives the picture.
        if (played + 1 < stage.frames())
            return;
        picture = takePicture(window);
        if (!dir.empty())
            window.writeContentsToFile((dir / (std::string(stage.name()) + ".png")).string());
        host.getRenderDevice()->quit();
    };
    host.run();
    host.onFrame = nullptr;
    host.onRendered = nullptr;
    // An empty picture means the loop ended early, for instance because the window closed; check
    // is then not called and the reason is set below.
    const bool passed = !picture.rgb.empty() && stage.check(picture, why);
    if (picture.rgb.empty())
        why = "the loop ended before the picture was taken";
    stage.leave(host);
    return passed;
}

int runTour(VillageHost& host, const std::filesystem::path& dir, const std::string& only) {
    std::filesystem::create_directories(dir);
    int failures = 0;
    for (const StageRegistration::Factory make : stageFactories()) {
        if (host.closed())
            break;
        // The name can be asked of an object alone, so a stage is made even when `only` then skips
        // it; it is not entered.
        const std::unique_ptr<Stage> stage = make();
        if (!only.empty() && stage->name() != only)
            continue;
        std::string why;
        if (playStage(host, *stage, dir, why)) {
            std::cout << "stage " << stage->name() << " ok" << std::endl;
        } else {
            std::cout << "stage " << stage->name() << " failed: " << why << std::endl;
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

std::unique_ptr<Stage> makeStage(const std::string& name) {
    for (const auto& entry : registry()) {
        std::unique_ptr<Stage> stage = entry.second();
        if (stage->name() == name)
            return stage;
    }
    return nullptr;
}

int runLive(VillageHost& host, const std::string& stageName) {
    // The stage lives to the end of this block. A null from makeStage falls through to the message
    // at the bottom.
    if (const std::unique_ptr<Stage> stage = makeStage(stageName)) {
        std::string why;
        if (!stage->enter(host, why)) {
            std::cerr << "village: " << stageName << ": " << why << std::endl;
            return 1;
        }
        host.onFrame = [&](float seconds) {
            // The keyboard may be absent, in which case the stage is still updated. steer runs
            // first, so held keys count in the same frame.
            if (OIS::Keyboard* keyboard = host.getInputDevice()->getKeyboard())
                stage->steer(*keyboard);
            stage->update(seconds);
        };
        host.onKey = [&](OIS::KeyCode key) { return stage->keyPressed(key); };
        host.onMouseMoved = [&](const OIS::MouseState& mouse) { stage->mouseMoved(mouse); };
        host.onMouseButton = [&](const OIS::MouseState& mouse, OIS::MouseButtonID button, bool pressed) {
            stage->mouseButton(mouse, button, pressed);
        };
        host.run();
        // Cleared before leave, so no later event reaches a stage that has been taken down.
        host.onFrame = nullptr;
        host.onKey = nullptr;
        host.onMouseMoved = nullptr;
        host.onMouseButton = nullptr;
        stage->leave(host);
        return 0;
    }
    std::cerr << "village: no stage " << stageName << std::endl;
    return 1;
}

} // namespace village
