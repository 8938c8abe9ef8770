// village_launcher FOLDER: the village's launcher. It listens where the engine looks for its launcher and answers
// each download request with the packages of FOLDER that hold the names asked for, as the game's launcher does once
// it has downloaded them. It ends when the game says it needs nothing more, or when no game has been connected for
// a while.
#include "PackageIndex.h"

#include "LauncherInterface.pb.h"

#include <rk/os/TcpLink.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace villagelauncher;
using Clock = std::chrono::steady_clock;

const char* const kAddress = "127.0.0.1";
constexpr int kPort = 10524;
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kMaxBodyBytes = 64 * 1024;
/// Frame types: a message's position in the schema, or the resources-over frame.
enum FrameType : unsigned int {
    kDownloadRequest = 3,
    kDownloadResult = 4,
    kProgressQuery = 7,
    kProgressReply = 8,
    kResourcesOver = 12,
};
/// A failure as the engine reads it: -1 as a signed number.
constexpr std::uint32_t kFailed = 0xFFFFFFFFu;
constexpr auto kIdleLimit = std::chrono::seconds(30);
constexpr auto kPause = std::chrono::milliseconds(5);

struct Game {
    rk::os::TcpLink link;
    std::string received;
    std::string unsent;
};

std::string frame(unsigned int type, const std::string& body) {
    std::string bytes(kHeaderBytes, '\0');
    bytes[0] = static_cast<char>(type);
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<std::size_t>(i)] = static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    return bytes + body;
}

std::string joined(const std::set<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += name + ",";
    return list;
}

/// One answer per package that holds some of the names; the names that no package holds fail in the last one.
std::string answerDownload(const LauncherInterface::GL_Download& request, const std::string& folder) {
    const std::map<std::string, std::string> index = indexPackages(folder);
    std::map<std::string, std::set<std::string>> byPackage;
    std::set<std::string> unknown;
    std::stringstream list(request.filelist());
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty())
            continue;
        const auto found = index.find(name);
        if (found == index.end())
            unknown.insert(name);
        else
            byPackage[found->second].insert(name);
    }
    std::cout << "request " << request.downloadhandle() << ": " << request.filelist() << std::endl;
    std::string answers;
    std::size_t left = byPackage.size();
    for (const auto& [package, names] : byPackage) {
        LauncherInterface::LG_Download answer;
        answer.set_resultcode(0);
        answer.set_downloadhandle(request.downloadhandle());
        answer.set_donefilepath(package);
        answer.set_failedfilelist(--left == 0 ? joined(unknown) : "");
        answers += frame(kDownloadResult, answer.SerializeAsString());
        std::cout << "  " << package << " for " << joined(names) << std::endl;
    }
    if (byPackage.empty()) {
        LauncherInterface::LG_Download answer;
        answer.set_resultcode(kFailed);
        answer.set_downloadhandle(request.downloadhandle());
        answer.set_donefilepath("");
        answer.set_failedfilelist(joined(unknown));
        answers += frame(kDownloadResult, answer.SerializeAsString());
        std::cout << "  nothing holds " << joined(unknown) << std::endl;
    }
    return answers;
}

std::string answerProgress(const std::string& folder) {
    LauncherInterface::LG_GetDownloadProgress answer;
    std::set<std::string> packages;
    for (const auto& [name, package] : indexPackages(folder))
        packages.insert(package);
    answer.set_resultcode(0);
    // Every package of the folder is here already.
    answer.set_donecount(static_cast<std::uint32_t>(packages.size()));
    answer.set_allcount(static_cast<std::uint32_t>(packages.size()));
    return frame(kProgressReply, answer.SerializeAsString());
}

/// Handles the whole frames the game has sent. False when the game is to be let go: it sent a frame too long to be
/// one of the link's. `over` is set by the resources-over frame.
bool handleFrames(Game& game, const std::string& folder, bool& over) {
    while (game.received.size() >= kHeaderBytes) {
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(game.received[4 + static_cast<std::size_t>(i)]);
        if (length > kMaxBodyBytes)
            return false;
        if (game.received.size() - kHeaderBytes < length)
            return true;
        const auto type = static_cast<unsigned char>(game.received[0]);
        const std::string body = game.received.substr(kHeaderBytes, length);
        game.received.erase(0, kHeaderBytes + length);
        if (type == kDownloadRequest) {
            LauncherInterface::GL_Download request;
            if (request.ParseFromString(body))
                game.unsent += answerDownload(request, folder);
        } else if (type == kProgressQuery) {
            game.unsent += answerProgress(folder);
        } else if (type == kResourcesOver) {
            std::cout << "the game needs nothing more" << std::endl;
            over = true;
        }
    }
    return true;
}

/// Reads, answers and writes what it can without waiting. False once the game is gone.
bool serve(Game& game, const std::string& folder, bool& over) {
    char chunk[4096];
    for (;;) {
        const rk::os::TcpLink::IoResult got = game.link.receive(chunk, sizeof chunk);
        if (got.status == rk::os::TcpLink::IoStatus::WouldBlock)
            break;
        if (got.status != rk::os::TcpLink::IoStatus::Done)
            return false;
        game.received.append(chunk, got.bytes);
    }
    if (!handleFrames(game, folder, over))
        return false;
    while (!game.unsent.empty()) {
        const rk::os::TcpLink::IoResult sent = game.link.send(game.unsent.data(), game.unsent.size());
        if (sent.status == rk::os::TcpLink::IoStatus::WouldBlock)
            break;
        if (sent.status != rk::os::TcpLink::IoStatus::Done)
            return false;
        game.unsent.erase(0, sent.bytes);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: village_launcher PACKAGE_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    rk::os::TcpListener listener;
    if (!listener.listen(kAddress, kPort)) {
        std::cerr << "village_launcher: port " << kPort << " is taken\n";
        return 1;
    }
    std::cout << "serving " << indexPackages(folder).size() << " files of " << folder << std::endl;
    std::list<std::unique_ptr<Game>> games;
    auto lastSeen = Clock::now();
    bool over = false;
    while (!over) {
        for (auto game = std::make_unique<Game>(); listener.accept(game->link); game = std::make_unique<Game>())
            games.push_back(std::move(game));
        for (auto game = games.begin(); game != games.end();)
            game = serve(**game, folder, over) ? std::next(game) : games.erase(game);
        if (!games.empty())
            lastSeen = Clock::now();
        else if (Clock::now() - lastSeen > kIdleLimit)
            break;
        std::this_thread::sleep_for(kPause);
    }
    return 0;
}
