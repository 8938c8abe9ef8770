#pragma once
// The channel between the game and its debug console: fixed-size log records sent one at a time
// over a local socket that only processes of the same user can reach. The socket is named by the
// console's window title, so "is there a console" and "send to it" both start from that title.

#include "rk/os/Export.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rk::os {

/// Bytes of one record: a 32-bit little-endian kind, then the text.
inline constexpr std::size_t kConsoleRecordSize = 1028;
/// Bytes of a record's text field, its terminating NUL included: at most 1,023 text bytes.
inline constexpr std::size_t kConsoleTextCapacity = 1024;

using ConsoleRecordBytes = std::array<char, kConsoleRecordSize>;

/// One log line as the console receives it. The text is GBK bytes.
struct ConsoleRecord {
    std::int32_t kind = 0;
    std::string text;
};

/// The wire form of a record; text beyond 1,023 bytes is cut and the rest of the field is zero.
RK_EXPORT ConsoleRecordBytes encodeConsoleRecord(std::int32_t kind, const std::string& gbkText);
/// The record in wire form; the text ends at the first NUL or at the end of its field.
RK_EXPORT ConsoleRecord decodeConsoleRecord(const ConsoleRecordBytes& bytes);

/// The per-user folder that holds the consoles' sockets, created with mode 0700 when missing:
/// "$XDG_RUNTIME_DIR/rk-console" when that variable names a folder, else "/tmp/rk-<uid>".
/// Empty when the folder cannot be made or belongs to another user.
RK_EXPORT std::string consoleSocketFolder();

/// True when a console of this same user listens under the title (GBK). Any thread.
RK_EXPORT bool consoleExists(const std::string& gbkTitle);

/// Sends one record and returns once the console has handled it, or after a few seconds when it
/// does not answer. False when no console of this user listens under the title. Any thread.
RK_EXPORT bool sendConsoleRecord(const std::string& gbkTitle, std::int32_t kind, const std::string& gbkText);

/// Asks the console under the title to close, as a window is asked to close. False when there is
/// none. Any thread.
RK_EXPORT bool requestConsoleClose(const std::string& gbkTitle);

/// The console's end: listens under a title until it is asked to close. Owned by the console
/// program; not copyable. The socket is removed on destruction.
class RK_EXPORT ConsoleListener {
public:
    /// Listens under the title (GBK). Null when a console already listens under it or the socket
    /// cannot be made, with the reason in `reason` when given.
    static std::unique_ptr<ConsoleListener> listen(const std::string& gbkTitle, std::string* reason = nullptr);

    ~ConsoleListener();
    ConsoleListener(const ConsoleListener&) = delete;
    ConsoleListener& operator=(const ConsoleListener&) = delete;

    /// Hands each record to `onRecord`, in arrival order, on the calling thread; the sender waits
    /// until `onRecord` returns. Returns when a close request arrives, or false at once when the
    /// socket fails. Connections from other users are refused unread.
    bool run(const std::function<void(const ConsoleRecord&)>& onRecord);

private:
    ConsoleListener(int socket, std::string path) : m_socket(socket), m_path(std::move(path)) {}

    int m_socket;
    std::string m_path;
};

} // namespace rk::os
