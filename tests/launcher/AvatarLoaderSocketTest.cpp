/*
 * Drives the game's link to the launcher against a peer on the loopback address and checks both
 * directions of the protocol. Each test runs both ends in one thread, so nothing is received
 * unless the test polls eventListen. Requests are recorded under their handle, and answers are
 * read back from the result table, the progress counters and the level listener. The fixture
 * collects the message boxes, so a test can also check that a situation shows exactly one message
 * or none.
 */
#include "LauncherPeer.h"

#include "OrvelEngine/launcher/AvatarLoaderSocket.h"
#include "TestSupport.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace OrvelEngine;
using launchertest::Body;
using launchertest::frame;
using launchertest::LauncherPeer;

namespace {

// Frame types and field numbers of the launcher schema, written out here on purpose.
constexpr unsigned kRequest = 3, kResult = 4, kQuery = 7, kProgress = 8, kAllDone = 9, kNotice = 11, kOver = 12;
// With the 5 ms sleep of pollUntil this allows at least 10 seconds before a wait is given up.
constexpr int kMaxPolls = 2000;

std::string progress(std::uint32_t code, std::uint32_t done, std::uint32_t all) {
    return frame(kProgress, Body().number(1, code).number(2, done).number(3, all).bytes());
}

// Field 2 is the handle of the request being answered, which ties the result to its record.
std::string result(std::uint32_t code, std::uint32_t handle, const std::string& path, const std::string& failed) {
    return frame(kResult, Body().number(1, code).number(2, handle).text(3, path).text(4, failed).bytes());
}

// Laid out like a result, except that field 2 is a level. A notice carries no handle, and its
// record stands under 0.
std::string notice(std::uint32_t code, std::uint32_t level, const std::string& path, const std::string& failed) {
    return frame(kNotice, Body().number(1, code).number(2, level).text(3, path).text(4, failed).bytes());
}

class AvatarLoaderSocketTest : public ::testing::Test {
protected:
    // Message boxes go into `messages` and not to the screen. The presenter captures `this`, so
    // TearDown has to put the previous one back before the fixture is destroyed.
    void SetUp() override {
        m_previousPresenter =
            rk::os::setMessagePresenter([this](const rk::os::Message& message) { messages.push_back(message); });
    }
    void TearDown() override { rk::os::setMessagePresenter(m_previousPresenter); }

    /// Polls the link until the condition holds; false when it never does.
    static bool pollUntil(AvatarLoaderSocket& link, const std::function<bool()>& condition) {
        for (int poll = 0; poll < kMaxPolls; ++poll) {
            // Polling comes before the test of the condition, so a condition sees what this pass
            // has received. Conditions may act as well, such as accepting a client or reading
            // bytes.
            link.eventListen();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<AvatarLoaderSocket> connectTo(LauncherPeer& peer) {
        auto link = std::make_unique<AvatarLoaderSocket>("127.0.0.1", peer.port());
        link->start();
        // The connection counts once the peer has accepted it and the link reports it. EXPECT is
        // used because ASSERT needs a function that returns void.
        EXPECT_TRUE(pollUntil(*link, [&] { return peer.tryAccept() && link->getConnectState(); }));
        return link;
    }

    /// Sends bytes to the link and polls until the condition holds.
    static bool deliver(LauncherPeer& peer, AvatarLoaderSocket& link, const std::string& bytes,
                        const std::function<bool()>& condition) {
        // The callback lets the link read while the peer is still sending; with both in one
        // thread, a stream larger than the socket buffers would otherwise have no reader.
        peer.send(bytes, [&] { link.eventListen(); });
        return pollUntil(link, condition);
    }

    /// The frames the link has sent, once `count` of them have arrived.
    static std::vector<launchertest::ReadFrame> framesFrom(LauncherPeer& peer, AvatarLoaderSocket& link,
                                                           std::size_t count) {
        // Kept outside the polling lambda, so that a frame arriving in pieces is completed by
        // later polls.
        std::string stream;
        std::vector<launchertest::ReadFrame> frames;
        pollUntil(link, [&] {
            stream += peer.receiveAvailable();
            for (auto& read : launchertest::takeFrames(stream))
                frames.push_back(std::move(read));
            return frames.size() >= count;
        });
        // Holds fewer than `count` frames when the wait ran out, so callers check the size or use
        // at().
        return frames;
    }

    // The link hands its texts over in GBK, while the literals here are UTF-8, so the text is
    // converted before it is compared.
    std::size_t countMessages(const char* utf8Text) const {
        const std::string gbk = rk::os::toGbk(utf8Text);
        return static_cast<std::size_t>(
            std::count_if(messages.begin(), messages.end(), [&](const rk::os::Message& m) { return m.text == gbk; }));
    }

    std::vector<rk::os::Message> messages;

private:
    rk::os::MessagePresenter m_previousPresenter;
};

// Shown for a result whose handle has no record.
const char* const kUnexpectedResult = "接受数据异常!请重启launcher!!";
// Shown when a request would exceed the send limit; the request is then refused.
const char* const kTooLong = "发送字符串太长!请重启launcher!!";
// Shown as a warning when the launcher closes the connection.
const char* const kLinkLost = "响应到一个事件,但是此时已经跟launcher断开连接了!";

// Checks the three outgoing messages byte by byte, in the order they were sent.
TEST_F(AvatarLoaderSocketTest, SendsEachMessageInItsExactBytes) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    const std::string gbkName = "\xd6\xd0\xce\xc4.mdl"; // GBK bytes pass unchanged
    ASSERT_TRUE(link->sendMsgToLauncher(1, 4, {"b.mdl", gbkName, "a.mdl"}));
    link->sendMapLoadingToLauncher(7);
    link->sendOverToLauncher();

    const auto frames = framesFrom(peer, *link, 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, kRequest);
    EXPECT_EQ(frames[0].filler, std::string(3, '\0'));
    // The names leave in sorted order whatever order they were given in, each followed by a comma,
    // the last one too. The GBK name comes last because its first byte, 0xd6, is greater than any
    // ASCII letter.
    EXPECT_EQ(frames[0].body, Body().number(1, 1).number(2, 4).text(3, "a.mdl,b.mdl," + gbkName + ",").bytes());
    EXPECT_EQ(frames[1].type, kQuery);
    EXPECT_EQ(frames[1].body, Body().number(1, 7).bytes());
    EXPECT_EQ(frames[2].type, kOver);
    EXPECT_TRUE(frames[2].body.empty());

    // Until an answer arrives, a request's record is not done and has the code -1, so `done` is
    // what tells it from a failure with code -1.
    const auto& record = link->getResultList().find(1)->second;
    EXPECT_FALSE(record.done);
    EXPECT_EQ(record.resultCode, -1);
    EXPECT_EQ(record.requestedNames, (std::set<String>{"a.mdl", "b.mdl", gbkName}));
    EXPECT_TRUE(messages.empty());
}

// Sends one stream with each kind of message that changes the link's state, and reads the effects
// back.
TEST_F(AvatarLoaderSocketTest, AppliesEachReceivedMessage) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    std::vector<int> levels;
    link->setLevelListener([&](int level) { levels.push_back(level); });
    ASSERT_TRUE(link->sendMsgToLauncher(1, 4, {"a.mdl"}));
    ASSERT_TRUE(link->sendMsgToLauncher(2, 4, {"b.mdl"}));

    // Bytes 1 to 3 of a header are ignored; -1 as an unsigned result code is a failure.
    const std::string stream = frame(kProgress, Body().number(1, 0).number(2, 1).number(3, 4).bytes(), '\x7f') +
                               result(0xFFFFFFFFu, 1, "", "x.mdl,,y.mdl,") + result(0, 2, "pack/b.ovz", "") +
                               notice(0, 3, "pack/map3.ovp", "") + notice(0, 2, "", "") +
                               notice(0xFFFFFFFEu, 4, "", "m.mdl,n.mdl");
    // Four records are the two requests, the notice with a path and the failed notice. The failed
    // notice ends the stream, so its record shows that the frames before it were handled.
    ASSERT_TRUE(deliver(peer, *link, stream, [&] { return levels.size() == 2 && link->getResultList().size() == 4; }));

    unsigned int done = 0, all = 0;
    link->getCurrDownLoadProgress(done, all);
    EXPECT_EQ(done, 1u);
    EXPECT_EQ(all, 4u);
    // The listener hears the levels of the two notices with code 0, the one without a path
    // included, but not level 4 of the failed one.
    EXPECT_EQ(levels, (std::vector<int>{3, 2}));

    auto& table = link->getResultList();
    const auto& failed = table.find(1)->second;
    EXPECT_TRUE(failed.done);
    EXPECT_EQ(failed.resultCode, -1);
    // The list "x.mdl,,y.mdl," gives two names: empty pieces between or after the commas are
    // dropped.
    EXPECT_EQ(failed.failedNames, (std::set<String>{"x.mdl", "y.mdl"}));
    const auto& succeeded = table.find(2)->second;
    EXPECT_EQ(succeeded.resultCode, 0);
    EXPECT_EQ(succeeded.doneFilePath, "pack/b.ovz");
    // Notices stand under handle 0 in arrival order; the one without a path leaves no record.
    auto [first, last] = table.equal_range(0);
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second.doneFilePath, "pack/map3.ovp");
    ++first;
    // The code 0xFFFFFFFE read as a signed number.
    EXPECT_EQ(first->second.resultCode, -2);
    EXPECT_EQ(first->second.failedNames, (std::set<String>{"m.mdl", "n.mdl"}));
    EXPECT_TRUE(messages.empty());
}

// A handle can gather several answers, and none overwrites another. The second answer under 5 gets
// a record of its own with the same requested names, while a result for the unknown handle 9
// leaves only a message.
TEST_F(AvatarLoaderSocketTest, KeepsEveryAnswerUntilRead) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    ASSERT_TRUE(link->sendMsgToLauncher(5, 4, {"old.mdl"}));
    ASSERT_TRUE(link->sendMsgToLauncher(5, 4, {"new.mdl"})); // replaces the record under 5
    const std::string stream = result(0, 5, "one.ovz", "") + result(0, 5, "two.ovz", "") +
                               notice(0, 2, "first.ovp", "") + notice(0, 3, "second.ovp", "") +
                               result(0, 9, "stray.ovz", "");
    // The stray result is last in the stream, so its message means that all answers before it have
    // been applied.
    ASSERT_TRUE(deliver(peer, *link, stream, [&] { return countMessages(kUnexpectedResult) == 1; }));

    std::vector<std::pair<int, String>> paths;
    // Records come by ascending handle and, under one handle, in order of arrival, so the notices
    // under 0 stand before the answers under 5.
    for (const auto& [handle, record] : link->getResultList()) {
        EXPECT_TRUE(handle != 5 || record.requestedNames == std::set<String>{"new.mdl"});
        paths.emplace_back(handle, record.doneFilePath);
    }
    EXPECT_EQ(paths, (std::vector<std::pair<int, String>>{
                         {0, "first.ovp"}, {0, "second.ovp"}, {5, "one.ovz"}, {5, "two.ovz"}}));
}

// Sends the same three frames again and again, cut one byte later each time, so that a break falls
// at every place in the headers and bodies.
TEST_F(AvatarLoaderSocketTest, ReassemblesAStreamCutAtEveryByte) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    std::vector<int> levels;
    link->setLevelListener([&](int level) { levels.push_back(level); });
    std::size_t notices = 0;
    for (std::uint32_t round = 1;; ++round) {
        const std::string stream = frame(kAllDone, Body().number(1, round).bytes()) + progress(0, round, 1000) +
                                   notice(0, round, "pack" + std::to_string(round), "");
        // Round 1 cuts at 0, and the last round leaves a single byte for the second part. The
        // length is measured anew each round because the stream grows with the number in it:
        // "pack10" is a byte longer than "pack9".
        if (round > stream.size())
            break;
        const std::size_t cut = round - 1;
        peer.send(stream.substr(0, cut));
        // Makes the link poll between the two parts, so that it has to keep an unfinished frame
        // until the rest comes.
        link->eventListen();
        ++notices;
        ASSERT_TRUE(deliver(peer, *link, stream.substr(cut), [&] { return link->getResultList().size() == notices; }))
            << "cut at byte " << cut;
        unsigned int done = 0, all = 0;
        link->getCurrDownLoadProgress(done, all);
        EXPECT_EQ(done, round) << "cut at byte " << cut;
        // All records here stand under handle 0 in order of arrival, so the last one belongs to
        // this round.
        EXPECT_EQ(std::prev(link->getResultList().end())->second.doneFilePath, "pack" + std::to_string(round));
    }
    EXPECT_EQ(levels.size(), notices);
    EXPECT_TRUE(link->getConnectState());
}

// Frames of unknown type or with unreadable bodies must neither close the link nor change a
// record; the valid progress at the end must still get through.
TEST_F(AvatarLoaderSocketTest, SkipsUnknownAndUnparsableFramesAndGoesOn) {
    rktest::OgreRootOnly ogre;
    rktest::LogLines log;
    // Locals are destroyed in reverse order, so the collected log lines go before the Ogre root
    // does.
    LauncherPeer peer;
    auto link = connectTo(peer);
    ASSERT_TRUE(link->sendMsgToLauncher(1, 4, {"a.mdl"}));
    const std::string garbage = "\xff\x01\x02garbage";
    const std::string stream =
        frame(200, garbage) + frame(kAllDone, Body().number(1, 1).bytes()) +
        frame(kProgress, Body().number(1, 0).number(2, 9).bytes()) + // lacks AllCount
        frame(kResult, garbage) + frame(kNotice, Body().number(1, 0).bytes()) + frame(kOver, "") +
        frame(9, std::string(AvatarLoaderSocket::kMaxReceivedBodyBytes, 'z')) + progress(0, 2, 3);
    // The last frame is the only one to set a total of 3, so reaching it means the link has passed
    // all the others. The frame before it has a body of exactly the permitted size and must not
    // close the link.
    ASSERT_TRUE(deliver(peer, *link, stream, [&] {
        unsigned int done = 0, all = 0;
        link->getCurrDownLoadProgress(done, all);
        return all == 3;
    }));
    // The garbage result has not touched the open request.
    EXPECT_FALSE(link->getResultList().find(1)->second.done);
    EXPECT_EQ(link->getResultList().size(), 1u);
    EXPECT_TRUE(link->getConnectState());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(log.countWith({"does not parse"}), 3);
}

TEST_F(AvatarLoaderSocketTest, OverlongFrameClosesAndTheLinkReconnects) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    const std::uint32_t overlong = AvatarLoaderSocket::kMaxReceivedBodyBytes + 1;
    std::string header = frame(kProgress, "");
    // Overwrites the length in the header's bytes 4 to 7, lowest byte first: a length of 65537
    // would be written as 01 00 01 00.
    for (int i = 0; i < 4; ++i)
        header[4 + i] = static_cast<char>((overlong >> (8 * i)) & 0xFF);
    // No body follows the header, so the link has to close on the announced length alone.
    ASSERT_TRUE(deliver(peer, *link, header, [&] { return !link->getConnectState(); }));
    EXPECT_TRUE(peer.clientClosed());
    peer.closeClient();
    EXPECT_TRUE(pollUntil(*link, [&] { return peer.tryAccept() && link->getConnectState(); }));
}

// Covers a lost connection from the warning to the return of the launcher, with one request
// answered and one still open.
TEST_F(AvatarLoaderSocketTest, PeerThatClosesWarnsOnceAndUnansweredRequestsComeBack) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    ASSERT_TRUE(link->sendMsgToLauncher(1, 4, {"a.mdl"}));
    ASSERT_TRUE(link->sendMsgToLauncher(2, 4, {"b.mdl", "c.mdl"}));
    // Waits for the answer before closing, so that request 1 is surely done when the connection
    // ends.
    ASSERT_TRUE(
        deliver(peer, *link, result(0, 1, "a.ovz", ""), [&] { return link->getResultList().find(1)->second.done; }));

    peer.closeClient();
    ASSERT_TRUE(pollUntil(*link, [&] { return !link->getConnectState(); }));
    EXPECT_EQ(countMessages(kLinkLost), 1u);
    EXPECT_EQ(messages.front().kind, rk::os::MessageKind::Warning);
    // The answered record stays for its reader; the unanswered one is handed back once.
    EXPECT_EQ(link->getResultList().size(), 1u);
    // Taking the requests also removes them, so the caller can send them again without getting
    // them twice.
    EXPECT_EQ(link->takeUnansweredRequests(), (std::map<int, std::set<String>>{{2, {"b.mdl", "c.mdl"}}}));
    EXPECT_TRUE(link->takeUnansweredRequests().empty());
    // While the link is down a request is refused by the return value alone; the message count
    // below stays at 1.
    EXPECT_FALSE(link->sendMsgToLauncher(3, 4, {"d.mdl"}));

    // The launcher comes back: a new connection, and no further warning.
    ASSERT_TRUE(pollUntil(*link, [&] { return peer.tryAccept() && link->getConnectState(); }));
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_TRUE(link->sendMsgToLauncher(3, 4, {"d.mdl"}));
    EXPECT_EQ(framesFrom(peer, *link, 1).at(0).type, kRequest);
}

// A send that fails reports the failure itself; the warning about a lost connection must not be
// added to it.
TEST_F(AvatarLoaderSocketTest, AFailedSendShowsOnlyItsOwnMessage) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    peer.resetClient();
    // The reset reaches the link at once on the loopback; the send after it fails.
    bool sent = true;
    // A send may still succeed before the reset is noticed, so up to 100 tries are made about 10
    // ms apart. The loop ends at the first failure, which is why exactly one message is expected.
    for (int handle = 1; handle <= 100 && sent; ++handle) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sent = link->sendMsgToLauncher(handle, 4, {"a.mdl"});
    }
    ASSERT_FALSE(sent);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(countMessages("发送数据失败!请重启launcher!!,请求缺失资源的时候..."), 1u);
    EXPECT_FALSE(link->getConnectState());
}

// A missing launcher is no error: nothing is shown, and the link connects by itself once something
// listens on its port.
TEST_F(AvatarLoaderSocketTest, WithoutLauncherStartsSilentlyAndConnectsWhenItAppears) {
    const int port = launchertest::unusedPort();
    AvatarLoaderSocket link("127.0.0.1", port);
    link.start();
    for (int poll = 0; poll < 10; ++poll)
        link.eventListen();
    EXPECT_FALSE(link.getConnectState());
    EXPECT_FALSE(link.sendMsgToLauncher(1, 4, {"a.mdl"}));
    link.sendMapLoadingToLauncher(1); // nothing to send it on, and nothing shown
    EXPECT_TRUE(messages.empty());

    // Listens on the port that the link has been trying since its start.
    LauncherPeer peer(/*receiveBufferBytes=*/0, port);
    EXPECT_TRUE(pollUntil(link, [&] { return peer.tryAccept() && link.getConnectState(); }));
    EXPECT_TRUE(messages.empty());
}

// After stop the link stays down however often it is polled, but its open requests can still be
// taken.
TEST_F(AvatarLoaderSocketTest, StopEndsReconnection) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    ASSERT_TRUE(link->sendMsgToLauncher(1, 4, {"a.mdl"}));
    link->stop();
    EXPECT_FALSE(link->getConnectState());
    EXPECT_EQ(link->takeUnansweredRequests().size(), 1u);
    peer.closeClient();
    // Well past the reconnection interval, nobody has knocked again.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(AvatarLoaderSocket::kReconnectIntervalMs + 300);
    while (std::chrono::steady_clock::now() < until) {
        // The polling goes on, because a new connection attempt would be made from here.
        link->eventListen();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(peer.hasWaitingClient());
    EXPECT_FALSE(link->getConnectState());
    EXPECT_TRUE(messages.empty());
}

// A request is accepted as soon as the link has taken it over, even if the peer can't yet receive
// it; the rest leaves while framesFrom polls.
TEST_F(AvatarLoaderSocketTest, FinishesFramesThatTheLauncherReadsSlowly) {
    LauncherPeer peer(/*receiveBufferBytes=*/2048);
    auto link = connectTo(peer);
    // Five requests near the frame limit: far more than the kernel buffers hold at once.
    const std::size_t nameBytes = AvatarLoaderSocket::kMaxSentFrameBytes - 100;
    // Each request repeats a letter of its own, 'b' for handle 1 to 'f' for handle 5, so bytes
    // mixed between frames would show.
    for (int handle = 1; handle <= 5; ++handle)
        ASSERT_TRUE(link->sendMsgToLauncher(handle, 4, {std::string(nameBytes, char('a' + handle))}));

    const auto frames = framesFrom(peer, *link, 5);
    ASSERT_EQ(frames.size(), 5u);
    for (int handle = 1; handle <= 5; ++handle) {
        const auto fields = launchertest::decode(frames[handle - 1].body);
        ASSERT_EQ(fields.size(), 3u);
        EXPECT_EQ(fields[0].value, std::uint64_t(handle));
        EXPECT_EQ(fields[2].text, std::string(nameBytes, char('a' + handle)) + ",");
    }
    EXPECT_TRUE(messages.empty());
}

// Tests the send limit to the byte, then checks that splitRequest cuts a long list into requests
// that stay within it.
TEST_F(AvatarLoaderSocketTest, RefusesFramesAboveTheSendLimitAndSplitsLongLists) {
    LauncherPeer peer;
    auto link = connectTo(peer);
    // Handle 1 and level 4 take 4 body bytes, the file list's tag and two-byte length 3 more.
    const std::size_t overhead = 7, maxBody = AvatarLoaderSocket::kMaxSentFrameBytes - 8;
    // The name, its comma and the 7 bytes of overhead fill the body exactly: (maxBody - 8) + 1 + 7
    // = maxBody. One more letter, as in the next request, is too much.
    EXPECT_TRUE(link->sendMsgToLauncher(1, 4, {std::string(maxBody - overhead - 1, 'a')}));
    EXPECT_EQ(countMessages(kTooLong), 0u);
    EXPECT_FALSE(link->sendMsgToLauncher(2, 4, {std::string(maxBody - overhead, 'b')}));
    EXPECT_EQ(countMessages(kTooLong), 1u);
    // A refused request leaves no record, so nothing waits for an answer that can't come.
    EXPECT_EQ(link->getResultList().count(2), 0u);
    EXPECT_EQ(framesFrom(peer, *link, 1).at(0).body.size(), maxBody);

    // With their commas these names come to 58,890 bytes, more than one frame holds.
    std::set<String> names;
    for (int i = 0; i < 3000; ++i)
        names.insert("avatar/part" + std::to_string(i) + ".mdl");
    const auto requests = AvatarLoaderSocket::splitRequest(names);
    ASSERT_GT(requests.size(), 1u);
    std::set<String> joined;
    // Starts well above the handles 1 and 2 used before.
    int handle = 100;
    for (const auto& request : requests) {
        EXPECT_TRUE(link->sendMsgToLauncher(handle++, 4, request));
        joined.insert(request.begin(), request.end());
    }
    // Together the parts hold the same names as the whole list, so none was lost or altered by the
    // cut.
    EXPECT_EQ(joined, names);
    EXPECT_EQ(countMessages(kTooLong), 1u);
    EXPECT_EQ(framesFrom(peer, *link, requests.size()).size(), requests.size());
}

} // namespace
