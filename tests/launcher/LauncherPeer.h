#pragma once
// A launcher for the tests: a real listening socket on the loopback address, and the frames and
// message bodies encoded by hand, byte by byte, so that the engine's encoder is checked, not trusted.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace launchertest {

/// A protobuf body built field by field.
class Body {
public:
    Body& number(int field, std::uint32_t value);
    Body& text(int field, const std::string& value);
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/// One field as decoded from a body: a number, or the bytes of a length-delimited field.
struct Field {
    int number = 0;
    std::uint64_t value = 0;
    std::string text;
};

/// The fields of a body in their order; empty when it is not a well-formed body.
std::vector<Field> decode(const std::string& body);

/// A frame: type byte, three filler bytes, little-endian body length, body.
std::string frame(unsigned int type, const std::string& body, char filler = 0);

/// A frame as the peer read it.
struct ReadFrame {
    unsigned int type = 0;
    std::string filler; // bytes 1 to 3
    std::string body;
};

/// Listens on 127.0.0.1 at a port the system chooses, and talks to one client at a time.
class LauncherPeer {
public:
    /// `receiveBufferBytes` above 0 makes the accepted connections read slowly; `port` 0 lets the
    /// system choose one.
    explicit LauncherPeer(int receiveBufferBytes = 0, int port = 0);
    ~LauncherPeer();
    LauncherPeer(const LauncherPeer&) = delete;
    LauncherPeer& operator=(const LauncherPeer&) = delete;

    int port() const { return m_port; }

    /// Takes a waiting connection of this process, if any; never waits. Connections from other processes (the
    /// engines of other tests knock on the launcher's port too) are closed.
    bool tryAccept();
    /// Whether a client is waiting to be accepted.
    bool hasWaitingClient() const;
    bool connected() const { return m_client >= 0; }
    /// Sends all the bytes; while the client's side is full, `pump` runs (it lets the client read).
    void send(const std::string& bytes, const std::function<void()>& pump = {});
    /// Everything that has arrived, without waiting.
    std::string receiveAvailable();
    /// Whether the client has closed its end (the next read gives end of stream).
    bool clientClosed();
    void closeClient();
    /// Closes the client's connection with a reset: the client's next send fails.
    void resetClient();
    void stopListening();

private:
    int m_listener = -1;
    int m_client = -1;
    int m_port = 0;
    int m_receiveBufferBytes = 0;
};

/// Cuts whole frames off the front of a byte stream; leaves an incomplete one.
std::vector<ReadFrame> takeFrames(std::string& stream);

/// A port on which nobody listens (one that was free a moment ago).
int unusedPort();

} // namespace launchertest
