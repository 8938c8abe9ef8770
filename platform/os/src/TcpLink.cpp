/*
 * Provides IPv4 TCP connections that are polled and do not wait for the network. After open
 * returns Pending, the caller repeats checkConnect until it gives Connected or Failed, and then
 * uses receive and send. TcpListener::accept instead fills a TcpLink with a connection that is
 * already established. Both classes mark a closed socket with -1, so close can be called
 * repeatedly.
 */
#include "rk/os/TcpLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rk::os {
namespace {

// An interrupted call moved nothing and is tried again at the next poll.
bool wouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

bool isPeerGone(int error) {
    return error == ECONNRESET || error == EPIPE || error == ECONNABORTED;
}

// For example, EAGAIN gives WouldBlock, ECONNRESET gives Closed and ETIMEDOUT gives Failed.
TcpLink::IoResult failure(int error) {
    if (wouldBlock(error))
        return {TcpLink::IoStatus::WouldBlock, 0};
    return {isPeerGone(error) ? TcpLink::IoStatus::Closed : TcpLink::IoStatus::Failed, 0};
}

} // namespace

TcpLink::~TcpLink() {
    close();
}

TcpLink::OpenResult TcpLink::open(const char* address, int port, int receiveBufferBytes, int sendBufferBytes) {
    close();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port & 0xFFFF));
    if (inet_pton(AF_INET, address, &peer.sin_addr) != 1)
        return OpenResult::Refused;

    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return OpenResult::SocketFailed;
    const int flags = ::fcntl(m_socket, F_GETFL);
    OpenResult result = OpenResult::Pending;
    // The order matters: without O_NONBLOCK set first, connect would wait for the peer. The
    // receive buffer is set before connect because TCP agrees on its window scale during the
    // handshake.
    if (flags < 0 || ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0)
        result = OpenResult::NonBlockingFailed;
    else if (::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes) < 0)
        result = OpenResult::ReceiveBufferFailed;
    else if (::setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, &sendBufferBytes, sizeof sendBufferBytes) < 0)
        result = OpenResult::SendBufferFailed;
    else if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        result = OpenResult::Connected;
    else if (errno != EINPROGRESS)
        result = OpenResult::Refused;

    // Just the two results that leave a usable socket keep it open.
    if (result != OpenResult::Connected && result != OpenResult::Pending)
        close();
    return result;
}

TcpLink::ConnectState TcpLink::checkConnect() {
    if (m_socket < 0)
        return ConnectState::Failed;
    pollfd entry{m_socket, POLLOUT, 0};
    // The zero timeout makes this a plain query. The socket becomes writable once the attempt has
    // ended, whether it succeeded or not.
    const int ready = ::poll(&entry, 1, 0);
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return ConnectState::Pending;
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR tells the two outcomes apart: 0 means connected, while ECONNREFUSED, for instance,
    // means failed.
    if (ready < 0 || ::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0)
        return ConnectState::Failed;
    return ConnectState::Connected;
}

TcpLink::IoResult TcpLink::receive(void* buffer, std::size_t capacity) {
    if (m_socket < 0)
        return {IoStatus::Failed, 0};
    const ssize_t count = ::recv(m_socket, buffer, capacity, MSG_DONTWAIT);
    if (count > 0)
        return {IoStatus::Done, static_cast<std::size_t>(count)};
    // A zero-byte result normally means that the peer has finished sending, but a zero capacity
    // gives it too and says nothing about the peer.
    if (count == 0)
        return {capacity == 0 ? IoStatus::WouldBlock : IoStatus::Closed, 0};
    return failure(errno);
}

TcpLink::IoResult TcpLink::send(const void* data, std::size_t size) {
    if (m_socket < 0)
        return {IoStatus::Failed, 0};
    const ssize_t count = ::send(m_socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    // Done may cover part of the data: if 600 of 1000 bytes are taken, the count is 600 and the
    // caller must send the other 400.
    if (count >= 0)
        return {count > 0 ? IoStatus::Done : IoStatus::WouldBlock, static_cast<std::size_t>(count)};
    return failure(errno);
}

void TcpLink::close() {
    if (m_socket < 0)
        return;
    ::close(m_socket);
    m_socket = -1;
}

TcpListener::~TcpListener() {
    close();
}

bool TcpListener::listen(const char* address, int port) {
    close();
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port & 0xFFFF));
    if (inet_pton(AF_INET, address, &local.sin_addr) != 1)
        return false;
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return false;
    // Lets the port be bound again while connections of an earlier listener are still in
    // TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 ||
        ::listen(m_socket, SOMAXCONN) < 0) {
        close();
        return false;
    }
    return true;
}

bool TcpListener::accept(TcpLink& link) {
    if (m_socket < 0)
        return false;
    // On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so it is asked
    // for here. False covers both an empty queue and an error.
    const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection < 0)
        return false;
    // The old connection is dropped only now, so a failed accept leaves `link` as it was.
    link.close();
    link.m_socket = connection;
    return true;
}

void TcpListener::close() {
    if (m_socket < 0)
        return;
    ::close(m_socket);
    m_socket = -1;
}

} // namespace rk::os
