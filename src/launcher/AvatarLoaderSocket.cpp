/*
 * Keeps a non-blocking connection to the launcher, asks it for missing resource files and tracks
 * the answers. start opens the link, and eventListen must then be called regularly: it reconnects,
 * completes a pending connect, sends what waits in the outbox and receives. Outgoing frames pass
 * through _queueFrame into the outbox, and _flushOutbox sends as much as the socket accepts.
 * m_results holds requests and answers by handle; when the connection drops, requests still open
 * move to m_unanswered for the caller to collect.
 */
#include "OrvelEngine/launcher/AvatarLoaderSocket.h"

#include "LauncherFrame.h"
#include "LauncherInterface.pb.h"

#include <rk/os/Clock.h>
#include <rk/os/TcpLink.h>

#include <string>

namespace OrvelEngine {
namespace {

using launcher::kFrameHeaderBytes;
using rk::os::TcpLink;

// The kernel buffers of the socket, in bytes.
constexpr int kSocketBufferBytes = 10240;
// Frames waiting to be sent: room for several of the largest while the launcher reads slowly.
constexpr std::size_t kOutboxCapacity = 64 * 1024;
constexpr std::size_t kMaxSentBodyBytes = AvatarLoaderSocket::kMaxSentFrameBytes - kFrameHeaderBytes;

// The largest encoding of a 32-bit varint, and of a field's tag for field numbers below 16.
constexpr std::size_t kMaxVarintBytes = 5;
constexpr std::size_t kTagBytes = 1;

// A varint carries 7 bits per byte: 300 is at least 128, shifting leaves 2, so it takes 2 bytes.
std::size_t varintBytes(std::size_t value) {
    std::size_t bytes = 1;
    for (; value >= 0x80; value >>= 7)
        ++bytes;
    return bytes;
}

// The body of a download request whose file list is `listBytes` long, for the largest handle and level.
std::size_t requestBodyBytes(std::size_t listBytes) {
    // Handle and level count at their largest, 6 bytes each with the tag, so the result is an
    // upper bound. A list of 300 bytes gives 12 + 1 + 2 + 300 = 315.
    return 2 * (kTagBytes + kMaxVarintBytes) + kTagBytes + varintBytes(listBytes) + listBytes;
}

} // namespace

// The receive buffer holds one header plus the largest accepted body, so any accepted frame fits
// in it whole.
AvatarLoaderSocket::AvatarLoaderSocket(const char* host, int port)
    : m_host(host ? host : ""), m_port(port), m_link(std::make_unique<TcpLink>()),
      m_received(kFrameHeaderBytes + kMaxReceivedBodyBytes) {
    m_outbox.reserve(kOutboxCapacity);
}

AvatarLoaderSocket::~AvatarLoaderSocket() {
    stop();
}

void AvatarLoaderSocket::start() {
    m_started = true;
    if (!m_link->isOpen())
        _doConnect(/*reportSetupFailure=*/true);
}

void AvatarLoaderSocket::stop() {
    // Cleared first so that later eventListen calls do not reconnect.
    m_started = false;
    _dropConnection(/*warnUser=*/false);
}

bool AvatarLoaderSocket::_doConnect(bool reportSetupFailure) {
    // Noted before the attempt, so that failed attempts also keep to the reconnect interval.
    m_lastAttempt = rk::os::tickCount();
    const TcpLink::OpenResult result = m_link->open(m_host.c_str(), m_port, kSocketBufferBytes, kSocketBufferBytes);
    m_connected = result == TcpLink::OpenResult::Connected;
    m_connecting = result == TcpLink::OpenResult::Pending;
    const char* problem = nullptr;
    switch (result) {
    case TcpLink::OpenResult::SocketFailed:
    case TcpLink::OpenResult::NonBlockingFailed:
        problem = "非阻塞模式设置错误";
        break;
    case TcpLink::OpenResult::ReceiveBufferFailed:
        problem = "接收缓冲区设置错误";
        break;
    case TcpLink::OpenResult::SendBufferFailed:
        problem = "发送缓冲区设置错误";
        break;
    default:
        break;
    }
    // Set-up problems are told once, at start; the attempts every second after it stay silent.
    if (problem && reportSetupFailure)
        launcher::showLinkError(problem);
    // True also covers a connect still under way; eventListen finds out later how it ended.
    return m_connected || m_connecting;
}

void AvatarLoaderSocket::_dropConnection(bool warnUser) {
    // Read before the flags are cleared, because the warning is only for a connection that really
    // existed.
    const bool wasConnected = m_connected;
    m_link->close();
    m_connected = m_connecting = false;
    // Half-received and half-sent frames are thrown away, since a new connection has to begin at a
    // frame boundary.
    m_receivedBytes = 0;
    m_outbox.clear();
    m_outboxSent = 0;
    // Requests that had no answer will get none on a new connection: hand their names back.
    for (auto record = m_results.begin(); record != m_results.end();) {
        // Answered records and the notices under handle 0 stay, as their content is still to be
        // read.
        if (record->first != 0 && !record->second.done) {
            m_unanswered[record->first] = std::move(record->second.requestedNames);
            record = m_results.erase(record);
        } else {
            ++record;
        }
    }
    if (warnUser && wasConnected)
        launcher::showLinkWarning("响应到一个事件,但是此时已经跟launcher断开连接了!");
}

void AvatarLoaderSocket::eventListen() {
    if (!m_started)
        return;
    if (!m_link->isOpen()) {
        if (rk::os::tickCount() - m_lastAttempt > kReconnectIntervalMs)
            _doConnect(/*reportSetupFailure=*/false);
        return;
    }
    if (m_connecting) {
        const TcpLink::ConnectState state = m_link->checkConnect();
        if (state == TcpLink::ConnectState::Pending)
            return;
        // Dropping closes the link, so later calls take the reconnect branch above.
        if (state == TcpLink::ConnectState::Failed) {
            _dropConnection(/*warnUser=*/false);
            return;
        }
        m_connecting = false;
        m_connected = true;
    }
    // False means the flush has just closed the link, and there is nothing left to receive from.
    if (_flushOutbox(/*warnOnLoss=*/true))
        _receive();
}

// True means the frame was accepted, not that it has been sent: it may wait for the connection or
// for room in the socket.
bool AvatarLoaderSocket::_queueFrame(unsigned int type, const String& body) {
    if (!m_link->isOpen())
        return false;
    // The part already sent is removed first, so that only unsent bytes count against the
    // capacity.
    if (m_outboxSent > 0) {
        m_outbox.erase(m_outbox.begin(), m_outbox.begin() + static_cast<std::ptrdiff_t>(m_outboxSent));
        m_outboxSent = 0;
    }
    // Checked before anything is appended, so a refused frame leaves no fragment in the stream.
    if (m_outbox.size() + kFrameHeaderBytes + body.size() > kOutboxCapacity)
        return false;
    char header[kFrameHeaderBytes];
    launcher::writeFrameHeader(header, type, static_cast<std::uint32_t>(body.size()));
    m_outbox.insert(m_outbox.end(), header, header + kFrameHeaderBytes);
    m_outbox.insert(m_outbox.end(), body.begin(), body.end());
    // The sender tells of its own failure.
    return _flushOutbox(/*warnOnLoss=*/false);
}

bool AvatarLoaderSocket::_flushOutbox(bool warnOnLoss) {
    // Frames queued while connecting wait for the connection.
    if (!m_connected)
        return true;
    while (m_outboxSent < m_outbox.size()) {
        const TcpLink::IoResult sent = m_link->send(m_outbox.data() + m_outboxSent, m_outbox.size() - m_outboxSent);
        // The socket is full; m_outboxSent marks where the next flush goes on, possibly in the
        // middle of a frame.
        if (sent.status == TcpLink::IoStatus::WouldBlock)
            return true;
        if (sent.status != TcpLink::IoStatus::Done) {
            _dropConnection(warnOnLoss);
            return false;
        }
        m_outboxSent += sent.bytes;
    }
    m_outbox.clear();
    m_outboxSent = 0;
    return true;
}

// Needs an established connection, not one still being set up. On false nothing has been recorded,
// so the names remain the caller's to ask for again.
bool AvatarLoaderSocket::sendMsgToLauncher(int handle, int level, std::set<String> names) {
    if (!m_connected || names.empty())
        return false;
    LauncherInterface::GL_Download request;
    request.set_downloadhandle(static_cast<std::uint32_t>(handle));
    request.set_grouplevel(static_cast<std::uint32_t>(level));
    String list;
    for (const String& name : names)
        list.append(name).append(",");
    request.set_filelist(list);
    const String body = request.SerializeAsString();
    if (body.size() > kMaxSentBodyBytes) {
        launcher::showLinkError("发送字符串太长!请重启launcher!!");
        return false;
    }
    if (!_queueFrame(launcher::kDownloadRequest, body)) {
        launcher::showLinkError("发送数据失败!请重启launcher!!,请求缺失资源的时候...");
        return false;
    }
    // Reusing a handle discards its earlier records, which leaves at most one open request per
    // handle. The new record is added only after queueing has succeeded, so a connection lost in
    // that call does not also report the names as unanswered.
    m_results.erase(handle);
    ResultList record;
    record.requestedNames = std::move(names);
    m_results.emplace(handle, std::move(record));
    return true;
}

void AvatarLoaderSocket::sendMapLoadingToLauncher(unsigned int level) {
    if (!m_connected)
        return;
    LauncherInterface::GL_GetDownloadProgress query;
    query.set_datatype(level);
    if (!_queueFrame(launcher::kProgressQuery, query.SerializeAsString())) {
        const String text =
            "发送数据失败!请重启launcher!!, 当前需要询问的Map所在的资源包索引为:" + std::to_string(level);
        launcher::showLinkError(text.c_str());
    }
}

void AvatarLoaderSocket::sendOverToLauncher() {
    // Unlike the two requests above, this one is also queued while the connection is still being
    // set up.
    if (!_queueFrame(launcher::kResourcesOver, String()))
        launcher::showLinkError("发送数据失败!请重启launcher!!, 发送结束消息给Launcher.");
}

std::vector<std::set<String>> AvatarLoaderSocket::splitRequest(const std::set<String>& names) {
    std::vector<std::set<String>> requests;
    std::size_t listBytes = 0;
    for (const String& name : names) {
        const std::size_t entryBytes = name.size() + 1; // the name and its comma
        // Fills each request in set order until the next name would exceed the limit. A name too
        // long by itself still gets a request of its own, which fitsInFrame reports and
        // sendMsgToLauncher refuses.
        if (requests.empty() || requestBodyBytes(listBytes + entryBytes) > kMaxSentBodyBytes) {
            requests.emplace_back();
            listBytes = 0;
        }
        requests.back().insert(name);
        listBytes += entryBytes;
    }
    return requests;
}

// Uses the same upper bound as splitRequest, so the two agree on what fits.
bool AvatarLoaderSocket::fitsInFrame(const std::set<String>& names) {
    std::size_t listBytes = 0;
    for (const String& name : names)
        listBytes += name.size() + 1;
    return requestBodyBytes(listBytes) <= kMaxSentBodyBytes;
}

void AvatarLoaderSocket::getCurrDownLoadProgress(unsigned int& done, unsigned int& all) const {
    done = m_progressDone;
    all = m_progressAll;
}

std::map<int, std::set<String>> AvatarLoaderSocket::takeUnansweredRequests() {
    std::map<int, std::set<String>> unanswered;
    // The swap empties the member, so each lost request is handed out once.
    unanswered.swap(m_unanswered);
    return unanswered;
}

} // namespace OrvelEngine
