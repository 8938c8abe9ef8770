/*
 * Carries log records and close requests from the game to its console. Senders go through
 * sendMessage, which connects by title, writes the message and blocks for the answer.
 * ConsoleListener::run serves one connection at a time and answers a record only after its
 * callback has returned, which is what holds the sender back. Both ends rely on one byte layout,
 * so encodeConsoleRecord and decodeConsoleRecord must change together.
 */
#include "rk/os/ConsoleChannel.h"

#include "LocalSocket.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace rk::os {
namespace {

// One connection carries one message: its type byte, then a record for kRecord. The console
// answers kAcknowledge once it has handled the message; a connection that sends nothing is a probe.
constexpr char kRecord = 'R';
constexpr char kClose = 'C';
constexpr char kAcknowledge = 'A';
// The text starts right after these bytes: 4 + 1024 gives the 1028 of kConsoleRecordSize.
constexpr int kKindBytes = 4;
constexpr int kListenBacklog = 16;

bool sendMessage(const std::string& gbkTitle, char type, const ConsoleRecordBytes* record) {
    LocalSocket socket = connectToConsole(gbkTitle);
    if (!socket.valid())
        return false;
    if (!socket.writeAll(&type, 1))
        return false;
    if (record && !socket.writeAll(record->data(), record->size()))
        return false;
    char answer = 0;
    return socket.readAll(&answer, 1) && answer == kAcknowledge;
}

} // namespace

ConsoleRecordBytes encodeConsoleRecord(std::int32_t kind, const std::string& gbkText) {
    ConsoleRecordBytes bytes{};
    // Shifting an unsigned copy keeps negative kinds well defined. Kind 258 (0x0102) is written as
    // the bytes 2, 1, 0, 0.
    const auto bits = static_cast<std::uint32_t>(kind);
    for (int i = 0; i < kKindBytes; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    // Stopping one byte short of the capacity leaves a zero from the initialised array as the
    // terminator.
    const std::size_t length = std::min(gbkText.size(), kConsoleTextCapacity - 1);
    std::memcpy(bytes.data() + kKindBytes, gbkText.data(), length);
    return bytes;
}

ConsoleRecord decodeConsoleRecord(const ConsoleRecordBytes& bytes) {
    std::uint32_t bits = 0;
    // Without the step through unsigned char, a byte such as 0xFF could extend its sign over the
    // higher bits.
    for (int i = 0; i < kKindBytes; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    const char* text = bytes.data() + kKindBytes;
    // The bounded search keeps a field without a NUL from being read past its end.
    const std::size_t length = strnlen(text, kConsoleTextCapacity);
    return ConsoleRecord{static_cast<std::int32_t>(bits), std::string(text, length)};
}

std::string consoleSocketFolder() {
    return userSocketFolder();
}

bool consoleExists(const std::string& gbkTitle) {
    // The connection is dropped without a type byte, so run fails to read one and goes on to the
    // next.
    return connectToConsole(gbkTitle).valid();
}

bool sendConsoleRecord(const std::string& gbkTitle, std::int32_t kind, const std::string& gbkText) {
    const ConsoleRecordBytes record = encodeConsoleRecord(kind, gbkText);
    return sendMessage(gbkTitle, kRecord, &record);
}

bool requestConsoleClose(const std::string& gbkTitle) {
    return sendMessage(gbkTitle, kClose, nullptr);
}

std::unique_ptr<ConsoleListener> ConsoleListener::listen(const std::string& gbkTitle, std::string* reason) {
    if (consoleExists(gbkTitle)) {
        if (reason)
            *reason = "a console already listens under this title";
        return nullptr;
    }
    std::string path;
    const int socket = bindConsoleSocket(gbkTitle, kListenBacklog, path, reason);
    if (socket < 0)
        return nullptr;
    return std::unique_ptr<ConsoleListener>(new ConsoleListener(socket, std::move(path)));
}

ConsoleListener::~ConsoleListener() {
    closeListeningSocket(m_socket, m_path);
}

bool ConsoleListener::run(const std::function<void(const ConsoleRecord&)>& onRecord) {
    for (;;) {
        // An empty result ends the loop, while an invalid socket only skips this one peer.
        std::optional<LocalSocket> accepted = acceptSameUser(m_socket);
        if (!accepted)
            return false;
        LocalSocket& peer = *accepted;
        if (!peer.valid())
            continue;
        char type = 0;
        if (!peer.readAll(&type, 1))
            continue;
        if (type == kClose) {
            // Answered before returning, because the requester is still waiting in sendMessage.
            peer.writeAll(&kAcknowledge, 1);
            return true;
        }
        ConsoleRecordBytes record{};
        // An unknown type or an incomplete record is dropped without an acknowledgement.
        if (type != kRecord || !peer.readAll(record.data(), record.size()))
            continue;
        onRecord(decodeConsoleRecord(record));
        peer.writeAll(&kAcknowledge, 1);
    }
}

} // namespace rk::os
