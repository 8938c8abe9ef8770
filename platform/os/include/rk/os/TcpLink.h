#pragma once
// Non-blocking TCP: a client connection, and a listener for the far end.

#include "rk/os/Export.h"

#include <cstddef>

namespace rk::os {

/// One TCP connection to an IPv4 address that never blocks: the connect, every receive and every
/// send return at once. Each `open` makes a new socket; `close` ends it. Not copyable. One thread.
/// Writing to a connection that the peer has closed raises no signal: it is reported as Closed.
class RK_EXPORT TcpLink {
public:
    enum class OpenResult {
        Connected,         ///< connected at once
        Pending,           ///< the connection is under way: ask `checkConnect`
        Refused,           ///< no connection: nobody listens, or the address is not IPv4
        SocketFailed,      ///< no socket could be made
        NonBlockingFailed, ///< the socket could not be made non-blocking
        ReceiveBufferFailed,
        SendBufferFailed,
    };

    enum class ConnectState { Pending, Connected, Failed };

    enum class IoStatus {
        Done,       ///< `bytes` were moved (at least one)
        WouldBlock, ///< nothing can be moved now
        Closed,     ///< the peer has ended the connection
        Failed,     ///< any other error; the connection is unusable
    };

    struct IoResult {
        IoStatus status = IoStatus::WouldBlock;
        std::size_t bytes = 0;
    };

    TcpLink() = default;
    ~TcpLink();
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    /// Closes any socket held, makes a new one with the given kernel buffer sizes in bytes and
    /// starts connecting to the dotted IPv4 address and port. On any result but Connected and
    /// Pending the socket is closed again.
    OpenResult open(const char* address, int port, int receiveBufferBytes, int sendBufferBytes);

    /// Whether a pending connection has completed; one system call while it is pending.
    ConnectState checkConnect();

    /// Receives what has arrived, at most `capacity` bytes; one system call.
    IoResult receive(void* buffer, std::size_t capacity);

    /// Sends as many of the bytes as the kernel takes now; one system call.
    IoResult send(const void* data, std::size_t size);

    /// Ends the connection; nothing when none is open.
    void close();

    bool isOpen() const { return m_socket >= 0; }

private:
    friend class TcpListener;

    int m_socket = -1;
};

/// A listening TCP socket on an IPv4 address, for programs that play the far end of a link. It never blocks:
/// `accept` hands over a connection that has arrived, or nothing. Not copyable. One thread.
class RK_EXPORT TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    /// Listens on the dotted IPv4 address and port; false when the port is taken or the address is not IPv4.
    bool listen(const char* address, int port);
    /// A waiting connection, made non-blocking, into `link` (which closes what it held); false when none waits.
    bool accept(TcpLink& link);
    void close();

private:
    int m_socket = -1;
};

} // namespace rk::os
