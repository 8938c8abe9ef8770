// The village sample: `village` plays the village as a game in a window (its keys stand on screen); `village --stage
// NAME` plays one stage of the tour there instead; `village --tour DIR [--stage NAME]` plays the tour (or one of its
// stages), whose last stage is a scripted round of the game, and writes its pictures into DIR. Closing the window,
// Escape or Ctrl-C ends it.
#include "Tour.h"
#include "VillageHost.h"

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <string>

namespace {
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
} // namespace

int main(int argc, char** argv) {
    std::filesystem::path tourDir;
    std::string stage;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tour" && i + 1 < argc) {
            tourDir = std::filesystem::absolute(argv[++i]);
        } else if (arg == "--stage" && i + 1 < argc) {
            stage = argv[++i];
        } else {
            std::cerr << "usage: village [--tour DIR] [--stage NAME]\n";
            return 2;
        }
    }
    // The program lives in its media folder; plugins.cfg, the log and the resource locations are relative to the
    // folder above it.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::current_path(std::filesystem::path(base).parent_path().parent_path());
        SDL_free(base);
    }

    // The window outlives the application: the engine's window is its child.
    village::Window window;
    if (!window.open(kWindowWidth, kWindowHeight, "village"))
        return 1;
    village::VillageHost host;
    if (!host.start(window, kWindowWidth, kWindowHeight))
        return 1;
    if (!tourDir.empty()) {
        // Nobody is there to close a dialog: the messages a user would see are printed.
        rk::os::setMessagePresenter([](const rk::os::Message& message) {
            std::cout << "message: " << rk::os::toUtf8(message.text) << std::endl;
        });
        return village::runTour(host, tourDir, stage);
    }
    return village::runLive(host, stage.empty() ? "game" : stage);
}
