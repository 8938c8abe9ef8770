/*
 * Plays the launcher's end of the connection with plain sockets and a hand-written wire format.
 * Body encodes fields, frame() puts the 8-byte header before them, and takeFrames() and decode()
 * undo the two steps for what the engine sends. LauncherPeer owns one listening socket and at most
 * one client socket, with -1 standing for none. Accepting and receiving never block, so a test can
 * alternate them with engine frames on one thread.
 */
#include "LauncherPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace launchertest {
namespace {

constexpr int kVarint = 0;
constexpr int kLengthDelimited = 2;

// Seven bits go into each byte, lowest first, with the top bit set while more follow. 300 becomes
// AC 02: 0x2C with the top bit, then 300 >> 7 = 2. Zero still writes one byte.
void putVarint(std::string& out, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7)
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    out.push_back(static_cast<char>(value));
}

// Fails when the input ends inside a number or when ten bytes pass without a last one. `at` has
// moved even then, so a caller must give up on the body.
bool getVarint(const std::string& in, std::size_t& at, std::uint64_t& value) {
    value = 0;
    for (int shift = 0; at < in.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Whether the far end of the connection is a socket that this process holds.
bool fromThisProcess(int connection) {
    sockaddr_in remote{};
    socklen_t length = sizeof remote;
    if (::getpeername(connection, reinterpret_cast<sockaddr*>(&remote), &length) < 0)
        return false;
    // A client of this process has its own descriptor here, and that socket's local address equals
    // the remote address seen from the accepted side. A client of another process matches none.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        // Descriptors that are not sockets make getsockname fail and are passed over. `length` is
        // set anew on each round because the call overwrites it.
        sockaddr_in local{};
        length = sizeof local;
        if (fd != connection && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            local.sin_family == AF_INET && local.sin_port == remote.sin_port &&
            local.sin_addr.s_addr == remote.sin_addr.s_addr)
            return true;
    }
    return false;
}

} // namespace

// The key holds the field number above three bits of wire type. number(1, 5) gives 08 05, and
// text(3, "ab") gives 1A 02 61 62.
Body& Body::number(int field, std::uint32_t value) {
    putVarint(m_bytes, (std::uint64_t(field) << 3) | kVarint);
    putVarint(m_bytes, value);
    return *this;
}

Body& Body::text(int field, const std::string& value) {
    putVarint(m_bytes, (std::uint64_t(field) << 3) | kLengthDelimited);
    putVarint(m_bytes, value.size());
    m_bytes += value;
    return *this;
}

// All or nothing: one bad field discards those already read. An empty body also gives an empty
// list, so the result alone does not tell the two apart.
std::vector<Field> decode(const std::string& body) {
    std::vector<Field> fields;
    std::size_t at = 0;
    while (at < body.size()) {
        std::uint64_t key = 0;
        Field field;
        // The second varint is the value of a number field but the byte count of a text field, so
        // both kinds are read alike up to here.
        if (!getVarint(body, at, key) || !getVarint(body, at, field.value))
            return {};
        field.number = static_cast<int>(key >> 3);
        if ((key & 7) == kLengthDelimited) {
            // Compares with what is left instead of adding the length to `at`, which a huge length
            // could overflow.
            if (body.size() - at < field.value)
                return {};
            field.text = body.substr(at, field.value);
            at += field.value;
            field.value = 0;
        } else if ((key & 7) != kVarint) {
            return {};
        }
        fields.push_back(field);
    }
    return fields;
}

// The length counts the body only, not the header. A body of 300 bytes has the length bytes 2C 01
// 00 00.
std::string frame(unsigned int type, const std::string& body, char filler) {
    std::string bytes;
    bytes.push_back(static_cast<char>(type));
    bytes.append(3, filler);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xFF));
    return bytes + body;
}

std::vector<ReadFrame> takeFrames(std::string& stream) {
    std::vector<ReadFrame> frames;
    while (stream.size() >= 8) {
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(stream[4 + i]);
        // Waits until the whole body is there. With a length of 5, a stream of 12 bytes is left
        // alone and one of 13 is cut. The subtraction cannot wrap, as the loop needs 8 bytes.
        if (stream.size() - 8 < length)
            break;
        frames.push_back({static_cast<unsigned char>(stream[0]), stream.substr(1, 3), stream.substr(8, length)});
        stream.erase(0, 8 + length);
    }
    return frames;
}

LauncherPeer::LauncherPeer(int receiveBufferBytes, int port) : m_receiveBufferBytes(receiveBufferBytes) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Set on the listener before it listens, since accepted sockets inherit the size from it.
    if (m_receiveBufferBytes > 0)
        ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &m_receiveBufferBytes, sizeof m_receiveBufferBytes);
    sockaddr_in address = loopback(port);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(m_listener, 4) < 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) < 0)
        throw std::runtime_error("the test launcher cannot listen");
    // Read back from the bound socket, because port 0 lets the system pick the number.
    m_port = ntohs(address.sin_port);
}

LauncherPeer::~LauncherPeer() {
    closeClient();
    stopListening();
}

// Goes on past foreign connections until it finds one of its own or the queue is empty. The
// listener is non-blocking, so an empty queue ends the loop with false.
bool LauncherPeer::tryAccept() {
    while (m_client < 0) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0)
            return false;
        if (fromThisProcess(client))
            m_client = client;
        else
            ::close(client);
    }
    return true;
}

bool LauncherPeer::hasWaitingClient() const {
    pollfd entry{m_listener, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

// One call may take only part of the bytes, so the loop resumes at `sent`. Without a pump a full
// socket throws instead of spinning, and MSG_NOSIGNAL turns a vanished peer into an error rather
// than a SIGPIPE that would end the test program.
void LauncherPeer::send(const std::string& bytes, const std::function<void()>& pump) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && pump) {
            pump();
            continue;
        }
        if (count < 0)
            throw std::runtime_error("the test launcher cannot send");
        sent += static_cast<std::size_t>(count);
    }
}

// End of stream and errors return the same way as nothing left to read; clientClosed() can tell
// the first apart.
std::string LauncherPeer::receiveAvailable() {
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t count = ::recv(m_client, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count <= 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

// Peeks, so no byte is lost. Unread data hides a close, so the stream has to be drained before
// this can turn true.
bool LauncherPeer::clientClosed() {
    char byte = 0;
    return ::recv(m_client, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
}

void LauncherPeer::closeClient() {
    if (m_client >= 0)
        ::close(m_client);
    m_client = -1;
}

void LauncherPeer::resetClient() {
    if (m_client >= 0) {
        // Lingering for zero seconds makes close() drop unsent data and send a reset instead of an
        // orderly end.
        const linger abort{1, 0};
        ::setsockopt(m_client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    closeClient();
}

void LauncherPeer::stopListening() {
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

int unusedPort() {
    LauncherPeer probe;
    return probe.port();
}

} // namespace launchertest
