#pragma once
// Unix-domain stream sockets in a per-user folder, reachable only by processes of the same user.

#include <cstddef>
#include <optional>
#include <string>

namespace rk::os {

/// A connected socket, closed on destruction. Reads and writes give up after a few seconds.
class LocalSocket {
public:
    LocalSocket() = default;
    explicit LocalSocket(int descriptor) : m_descriptor(descriptor) {}
    ~LocalSocket();
    LocalSocket(LocalSocket&& other) noexcept : m_descriptor(other.m_descriptor) { other.m_descriptor = -1; }
    LocalSocket& operator=(LocalSocket&&) = delete;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;

    bool valid() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    /// False when the peer closed or failed before all bytes came.
    bool readAll(void* buffer, std::size_t size);
    bool writeAll(const void* buffer, std::size_t size);

private:
    int m_descriptor = -1;
};

/// See consoleSocketFolder().
std::string userSocketFolder();

/// A connection to the listener of this title when one of this user is there; invalid otherwise.
LocalSocket connectToConsole(const std::string& gbkTitle);

/// A listening socket under the title, replacing a stale socket file; its path goes to `path`.
/// Negative on failure, with the reason in `reason` when given.
int bindConsoleSocket(const std::string& gbkTitle, int backlog, std::string& path, std::string* reason);

/// Closes a listening socket and removes its file.
void closeListeningSocket(int descriptor, const std::string& path);

/// The next connection: invalid when its peer is another user (it is closed unread), empty when the
/// listening socket itself has failed.
std::optional<LocalSocket> acceptSameUser(int listening);

} // namespace rk::os
