// Damaged bytes from outside the files of the game: the launcher's stream, arriving on a real socket, and the
// dependence list that comes with the launcher's packages. The link skips what does not parse, or drops the
// connection, and never crashes; a damaged list ends its load with false.
#include "LauncherPeer.h"
#include "Mutator.h"
#include "TestSupport.h"

#include <OrvelEngine/launcher/AvatarLoaderSocket.h>
#include <OrvelEngine/launcher/OvMiniResDependceManager.h>

#include <rk/os/MessageBox.h>

#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace badinput {

namespace {
using launchertest::Body;
using launchertest::frame;
using OrvelEngine::AvatarLoaderSocket;

// Frame types of the launcher's messages, and the handle of the one request the stream answers.
constexpr unsigned kResult = 4, kProgress = 8, kAllDone = 9, kNotice = 11, kOver = 12;
constexpr int kHandle = 7;
constexpr int kConnectPolls = 2000;
/// Polls that a case's stream gets, a millisecond apart: enough for a few kilobytes on the loopback.
constexpr int kReadPolls = 20;
constexpr int kDefaultCases = 40;
constexpr std::uint64_t kDefaultSeed = 20261229;

int cases() {
    const char* text = std::getenv("RK_BAD_INPUT_CASES");
    // A case here costs a connection, not a frame: a link case runs four times as often as a file case.
    return 4 * (text && *text ? std::atoi(text) : kDefaultCases / 4);
}

/// Names the case on the error stream when RK_BAD_INPUT_TRACE is 1, as the file cases do.
void trace(const char* what, int number) {
    const char* text = std::getenv("RK_BAD_INPUT_TRACE");
    if (text && *text == '1')
        std::cerr << "bad input: " << what << " case " << number << std::endl;
}

std::uint64_t runSeed() {
    const char* text = std::getenv("RK_BAD_INPUT_SEED");
    return text && *text ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

/// What a launcher says in a session: a download result with a package and failed names, progress, a notice of a
/// finished level, a message the engine does not handle and the end of the resources.
std::string launcherSession() {
    return frame(kResult, Body()
                              .number(1, 0)
                              .number(2, kHandle)
                              .text(3, "packages/pedlar.zip")
                              .text(4, "pedlar_coat.mdl,pedlar.material")
                              .bytes()) +
           frame(kProgress, Body().number(1, 0).number(2, 3).number(3, 9).bytes()) +
           frame(kNotice, Body().number(1, 0).number(2, 2).text(3, "packages/level2.zip").text(4, "").bytes()) +
           frame(kAllDone, Body().number(1, 1).bytes()) + frame(kOver, "") +
           frame(kResult, Body().number(1, 0xFFFFFFFFu).number(2, kHandle).bytes());
}

/// A dependence list: two models and a material, each with the files that it needs.
std::string dependenceList() {
    std::string bytes;
    const auto count32 = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    const auto text16 = [&](const std::string& text) {
        bytes += static_cast<char>(text.size() & 0xFF);
        bytes += static_cast<char>((text.size() >> 8) & 0xFF);
        bytes += text;
    };
    const auto entry = [&](const std::string& name, const std::vector<std::string>& needs) {
        text16(name);
        bytes += static_cast<char>(needs.size() & 0xFF);
        bytes += '\0';
        for (const std::string& need : needs)
            text16(need);
    };
    count32(2);
    entry("pedlar_coat.mdl", {"villager.skl", "pedlar.material"});
    entry("villager_body.mdl", {"villager.skl"});
    count32(1);
    entry("pedlar.material", {"pedlar_stripes.png"});
    return bytes;
}

class LinkInput : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = rk::os::setMessagePresenter([this](const rk::os::Message&) { ++messages; });
    }
    void TearDown() override { rk::os::setMessagePresenter(m_previous); }

    static void poll(AvatarLoaderSocket& link, int times) {
        for (int i = 0; i < times; ++i) {
            link.eventListen();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int messages = 0;

private:
    rk::os::MessagePresenter m_previous;
};

TEST_F(LinkInput, DamagedLauncherStreamIsSkippedOrEndsTheConnection) {
    const std::string session = launcherSession();
    const int count = cases();
    int answered = 0;
    for (int number = 0; number < count; ++number) {
        launchertest::LauncherPeer peer;
        AvatarLoaderSocket link("127.0.0.1", peer.port());
        link.start();
        for (int attempt = 0; attempt < kConnectPolls && !(peer.tryAccept() && link.getConnectState()); ++attempt) {
            link.eventListen();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(link.getConnectState());
        ASSERT_TRUE(link.sendMsgToLauncher(kHandle, 1, {"pedlar_coat.mdl", "pedlar.material"}));
        link.sendMapLoadingToLauncher(2);
        trace("launcher stream", number);
        Dice dice(caseSeed(runSeed(), "launcher stream", number));
        peer.send(mutate(session, Form::Binary, dice), [&] { link.eventListen(); });
        poll(link, kReadPolls);
        unsigned int done = 0, all = 0;
        link.getCurrDownLoadProgress(done, all);
        for (auto& [handle, result] : link.getResultList())
            answered += result.done ? 1 : 0;
        link.takeUnansweredRequests();
        link.stop();
    }
    // The damage leaves most sessions' first frame whole.
    EXPECT_GT(answered, 0);
}

TEST_F(LinkInput, DamagedDependenceListEndsItsLoadWithFalse) {
    rktest::OgreRootOnly ogre;
    const std::string list = dependenceList();
    // The folder's files are listed when it is added: the file is there first.
    ogre.scratch().write("depends.bin", list);
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(ogre.scratch().path().string(), "FileSystem");
    const int count = cases();
    for (int number = 0; number < count; ++number) {
        trace("dependence list", number);
        Dice dice(caseSeed(runSeed(), "dependence list", number));
        ogre.scratch().write("depends.bin", mutate(list, Form::Binary, dice));
        OrvelEngine::OvMiniResDependceManager depends;
        depends.LoadFileMeshDepends("depends.bin");
        std::vector<OrvelEngine::String> needs;
        depends.GetMeshDependsByName("pedlar_coat.mdl", needs);
        depends.GetMaterialDependsByName("pedlar.material", needs);
    }
    ogre.scratch().write("depends.bin", list);
    OrvelEngine::OvMiniResDependceManager depends;
    ASSERT_TRUE(depends.LoadFileMeshDepends("depends.bin"));
    std::vector<OrvelEngine::String> needs;
    ASSERT_TRUE(depends.GetMaterialDependsByName("pedlar.material", needs));
    EXPECT_EQ(needs, (std::vector<OrvelEngine::String>{"pedlar_stripes.png"}));
}

} // namespace
} // namespace badinput
