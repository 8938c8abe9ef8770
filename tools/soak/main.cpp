// soak: plays the village's stages over and over at the tour's fixed step, so that scenes, characters, effects and
// cut-scenes are made and destroyed for a long run, and follows the process's resident memory. Three stages are left
// out: the download and the game's pedlar need the launcher on its fixed port, and the window's check wants the grey
// of a window that no scene has drawn in yet.
//
//   soak [--frames N] [--warmup N]
//
// plays at least N frames (default 100,000) and counts the first --warmup frames (default 10,000) as the warm-up,
// in which caches and resource managers fill. One line a round of stages gives the frames played and the resident
// memory; the last lines compare the memory at the end with that after the warm-up. The exit code is 0 when it grew by
// less than kAllowedGrowth and every stage passed its checks in every round.
#include "Tour.h"
#include "VillageHost.h"

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <OgreRoot.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
constexpr long kDefaultFrames = 100000;
constexpr long kDefaultWarmup = 10000;
/// Growth of the resident memory from the end of the warm-up to the end of the run, in percent.
constexpr double kAllowedGrowth = 2.0;
const std::set<std::string> kLeftOut = {"download", "game", "window"};

/// The resident set of this process in KiB, as the kernel counts it; 0 when it cannot be read.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

long framesPlayed() {
    return static_cast<long>(Ogre::Root::getSingleton().getNextFrameNumber());
}

bool readCount(const std::string& text, long& count) {
    try {
        size_t used = 0;
        count = std::stol(text, &used);
        return used == text.size() && count > 0;
    } catch (const std::exception&) {
        return false;
    }
}

struct Figures {
    long warmupFrame = 0;
    long warmupKiB = 0;
    long peakKiB = 0;
    int failures = 0;
};

/// One round: every stage but the one left out, each made afresh, played and destroyed.
void playRound(village::VillageHost& host, Figures& figures) {
    for (const village::StageRegistration::Factory make : village::stageFactories()) {
        const std::unique_ptr<village::Stage> stage = make();
        if (kLeftOut.count(stage->name()) != 0)
            continue;
        std::string why;
        if (!village::playStage(host, *stage, {}, why)) {
            std::cout << "stage " << stage->name() << " failed at frame " << framesPlayed() << ": " << why << std::endl;
            ++figures.failures;
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    long frames = kDefaultFrames;
    long warmup = kDefaultWarmup;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool counted = i + 1 < argc && (arg == "--frames" || arg == "--warmup");
        if (!counted || !readCount(argv[++i], arg == "--frames" ? frames : warmup)) {
            std::cerr << "usage: soak [--frames N] [--warmup N]\n";
            return 2;
        }
    }
    if (warmup >= frames) {
        std::cerr << "soak: the warm-up must be shorter than the run\n";
        return 2;
    }
    // Like the village, it runs in the folder that holds plugins.cfg and the village's media folder: its own.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::current_path(base);
        SDL_free(base);
    }
    village::Window window;
    if (!window.open(kWindowWidth, kWindowHeight, "soak"))
        return 1;
    village::VillageHost host;
    if (!host.start(window, kWindowWidth, kWindowHeight))
        return 1;
    rk::os::setMessagePresenter(
        [](const rk::os::Message& message) { std::cout << "message: " << rk::os::toUtf8(message.text) << std::endl; });

    Figures figures;
    const auto started = std::chrono::steady_clock::now();
    std::cout << "start: resident " << residentKiB() << " KiB" << std::endl;
    for (int round = 1; framesPlayed() < frames; ++round) {
        playRound(host, figures);
        const long resident = residentKiB();
        figures.peakKiB = std::max(figures.peakKiB, resident);
        if (figures.warmupFrame == 0 && framesPlayed() >= warmup) {
            figures.warmupFrame = framesPlayed();
            figures.warmupKiB = resident;
        }
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        std::cout << "round " << round << ": frame " << framesPlayed() << ", resident " << resident << " KiB, "
                  << seconds << " s" << std::endl;
    }
    const long end = residentKiB();
    const double growth = figures.warmupKiB > 0 ? 100.0 * static_cast<double>(end - figures.warmupKiB) /
                                                      static_cast<double>(figures.warmupKiB)
                                                : 0.0;
    char growthText[32];
    std::snprintf(growthText, sizeof growthText, "%+.2f", growth);
    std::cout << "after the warm-up (frame " << figures.warmupFrame << "): " << figures.warmupKiB << " KiB\n"
              << "at the end (frame " << framesPlayed() << "): " << end << " KiB, " << growthText
              << " % (allowed: below " << kAllowedGrowth << " %); peak " << figures.peakKiB << " KiB\n"
              << "stage failures: " << figures.failures << std::endl;
    return growth < kAllowedGrowth && figures.failures == 0 ? 0 : 1;
}
