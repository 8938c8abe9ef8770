/*
 * Checks the console channel from both ends: how a record is laid out in bytes, where the sockets
 * live, and how a listener and its senders meet under a title. The record tests need no listener;
 * the last test runs one on a second thread and sends to it from the main thread. Each channel
 * test makes its own random title, so runs side by side do not reach each other's sockets.
 */
#include <rk/os/ConsoleChannel.h>
#include <rk/os/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A title no other test run uses at the same time.
std::string uniqueTitle() {
    std::random_device seed;
    return rk::os::toGbk("测试控制台[") + std::to_string(seed()) + "]";
}

/// The socket's file name: the title's bytes in hex, so any GBK title is a safe name.
std::string socketFileName(const std::string& title) {
    // The high half of the byte comes first, so '[' (0x5B) becomes "5b". The byte is read as
    // unsigned, since a negative char from a GBK text would index before the table.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name;
    for (const unsigned char byte : title) {
        name.push_back(kDigits[byte >> 4]);
        name.push_back(kDigits[byte & 0xF]);
    }
    return name + ".sock";
}

TEST(ConsoleRecord, WireFormIsLittleEndianKindThenCutNulTerminatedText) {
    const rk::os::ConsoleRecordBytes bytes = rk::os::encodeConsoleRecord(0x01020304, "hi");
    // Four bytes of kind and 1024 bytes of text.
    EXPECT_EQ(bytes.size(), 1028u);
    EXPECT_EQ(std::string(bytes.data(), 6), std::string("\x04\x03\x02\x01hi", 6));
    EXPECT_EQ(bytes[6], '\0');

    // The lengths sit around the limit: 1023 characters fit whole, while 1024 and 4000 are cut to
    // 1023, because the last byte of the field (index 1027 of the record) stays NUL.
    for (const std::size_t length : {0u, 1u, 1022u, 1023u, 1024u, 4000u}) {
        const std::string text(length, 'x');
        const rk::os::ConsoleRecord record = rk::os::decodeConsoleRecord(rk::os::encodeConsoleRecord(-7, text));
        EXPECT_EQ(record.kind, -7);
        EXPECT_EQ(record.text.size(), std::min<std::size_t>(length, 1023)) << length;
        EXPECT_EQ(rk::os::encodeConsoleRecord(-7, text)[1027], '\0') << length;
    }
}

TEST(ConsoleRecord, DecodingStopsAtTheFieldEvenWithoutNul) {
    rk::os::ConsoleRecordBytes bytes{};
    // With no NUL in the record the decoder has only the field's size to stop it, so it yields all
    // 1024 characters, one more than the encoder ever writes.
    bytes.fill('y');
    EXPECT_EQ(rk::os::decodeConsoleRecord(bytes).text.size(), 1024u);
}

TEST(ConsoleChannel, SocketFolderIsPrivateToTheUser) {
    const std::string folder = rk::os::consoleSocketFolder();
    ASSERT_FALSE(folder.empty());
    // Looks at the entry itself, so a symbolic link to a folder does not pass as one.
    const fs::file_status status = fs::symlink_status(folder);
    EXPECT_EQ(status.type(), fs::file_type::directory);
    EXPECT_EQ(status.permissions(), fs::perms::owner_all);
}

TEST(ConsoleChannel, NothingListensUnderAnUnknownTitle) {
    const std::string title = uniqueTitle();
    EXPECT_FALSE(rk::os::consoleExists(title));
    EXPECT_FALSE(rk::os::sendConsoleRecord(title, 1, "lost"));
    EXPECT_FALSE(rk::os::requestConsoleClose(title));
}

TEST(ConsoleChannelThreads, RecordsArriveInOrderUntilClose) {
    const std::string title = uniqueTitle();
    std::string reason;
    // The title is taken here, before the thread starts, so the sends below cannot come too early.
    auto listener = rk::os::ConsoleListener::listen(title, &reason);
    ASSERT_NE(listener, nullptr) << reason;
    EXPECT_EQ(rk::os::ConsoleListener::listen(title), nullptr) << "a second console under one title";

    std::vector<rk::os::ConsoleRecord> received;
    bool closedCleanly = false;
    // The thread alone writes received and closedCleanly while it runs. The main thread reads them
    // only after join, so they need no lock.
    std::thread console([&] {
        closedCleanly = listener->run([&](const rk::os::ConsoleRecord& record) { received.push_back(record); });
    });

    const std::vector<std::size_t> lengths{0, 1, 1022, 1023, 1024, 5000};
    EXPECT_TRUE(rk::os::consoleExists(title));
    // Index i serves as the kind and picks the letter, so a lost or swapped record shows up in
    // both.
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_TRUE(rk::os::sendConsoleRecord(title, static_cast<std::int32_t>(i), std::string(lengths[i], 'a' + i)));
    EXPECT_TRUE(rk::os::requestConsoleClose(title));
    console.join();

    EXPECT_TRUE(closedCleanly);
    ASSERT_EQ(received.size(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_EQ(received[i].kind, static_cast<std::int32_t>(i));
        EXPECT_EQ(received[i].text, std::string(std::min<std::size_t>(lengths[i], 1023), 'a' + i));
    }

    const fs::path socketFile = fs::path(rk::os::consoleSocketFolder()) / socketFileName(title);
    // The end of run leaves the socket file in place; destroying the listener is what removes it.
    EXPECT_EQ(fs::symlink_status(socketFile).type(), fs::file_type::socket);
    listener.reset();
    EXPECT_FALSE(rk::os::consoleExists(title));
    EXPECT_FALSE(fs::exists(fs::symlink_status(socketFile)));
}

} // namespace
