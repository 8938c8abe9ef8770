// The frames that arrive from the launcher: cutting the byte stream into frames and applying them.
#include "OrvelEngine/launcher/AvatarLoaderSocket.h"

#include "LauncherFrame.h"
#include "LauncherInterface.pb.h"

#include <rk/os/TcpLink.h>

#include <OgreString.h>

#include <cstring>

namespace OrvelEngine {
namespace {

using launcher::kFrameHeaderBytes;

void addPieces(const String& commaList, std::set<String>& names) {
    for (String& piece : Ogre::StringUtil::split(commaList, ","))
        names.insert(std::move(piece));
}

// A body missing a required field counts as unparsable; the runtime's own complaint on the standard
// error stream is replaced by the line in the engine log.
bool parsed(google::protobuf::MessageLite& message, const char* body, std::size_t length) {
    return message.ParsePartialFromArray(body, static_cast<int>(length)) && message.IsInitialized();
}

void logUnparsed(unsigned int type, std::size_t length) {
    launcher::logLinkProblem("skipped a frame of type " + std::to_string(type) + " whose body of " +
                             std::to_string(length) + " bytes does not parse");
}

} // namespace

void AvatarLoaderSocket::_receive() {
    const rk::os::TcpLink::IoResult got =
        m_link->receive(m_received.data() + m_receivedBytes, m_received.size() - m_receivedBytes);
    if (got.status == rk::os::TcpLink::IoStatus::WouldBlock)
        return;
    if (got.status != rk::os::TcpLink::IoStatus::Done) {
        _dropConnection(/*warnUser=*/true);
        return;
    }
    m_receivedBytes += got.bytes;
    const long used = _parseBuffer(m_received.data(), m_receivedBytes);
    if (used < 0) {
        _dropConnection(/*warnUser=*/false);
        return;
    }
    // A handler may have closed the link, which empties the buffer.
    if (!m_link->isOpen())
        return;
    // What is left is the start of a frame still under way.
    const std::size_t kept = m_receivedBytes - static_cast<std::size_t>(used);
    std::memmove(m_received.data(), m_received.data() + used, kept);
    m_receivedBytes = kept;
}

long AvatarLoaderSocket::_parseBuffer(const char* data, std::size_t length) {
    std::size_t used = 0;
    while (length - used >= kFrameHeaderBytes) {
        const char* header = data + used;
        const std::uint32_t bodyLength = launcher::frameBodyLength(header);
        if (bodyLength > kMaxReceivedBodyBytes) {
            launcher::logLinkProblem("a frame announces a body of " + std::to_string(bodyLength) +
                                     " bytes; closing the connection");
            return -1;
        }
        if (length - used - kFrameHeaderBytes < bodyLength)
            break;
        _dispatchFrame(launcher::frameType(header), header + kFrameHeaderBytes, bodyLength);
        used += kFrameHeaderBytes + bodyLength;
        if (!m_link->isOpen())
            break;
    }
    return static_cast<long>(used);
}

void AvatarLoaderSocket::_dispatchFrame(unsigned int type, const char* body, std::size_t length) {
    switch (type) {
    case launcher::kDownloadResult:
        _onDownloadResult(body, length);
        break;
    case launcher::kProgressReply:
        _onProgress(body, length);
        break;
    case launcher::kResourcesNotice:
        _onResourcesNotice(body, length);
        break;
    default:
        break; // a type the engine does not handle is passed over by its length
    }
}

void AvatarLoaderSocket::_onProgress(const char* body, std::size_t length) {
    LauncherInterface::LG_GetDownloadProgress reply;
    if (!parsed(reply, body, length)) {
        logUnparsed(launcher::kProgressReply, length);
        return;
    }
    m_progressDone = reply.donecount();
    m_progressAll = reply.allcount();
}

void AvatarLoaderSocket::_onDownloadResult(const char* body, std::size_t length) {
    LauncherInterface::LG_Download result;
    if (!parsed(result, body, length)) {
        logUnparsed(launcher::kDownloadResult, length);
        return;
    }
    // Handle 0 holds the notices and answers no request.
    const int handle = static_cast<int>(result.downloadhandle());
    const auto [first, last] = m_results.equal_range(handle);
    if (handle == 0 || first == last) {
        launcher::showLinkError("接受数据异常!请重启launcher!!");
        return;
    }
    auto record = first;
    while (record != last && record->second.done)
        ++record;
    // A request answered twice keeps both answers: each may bring a package.
    if (record == last)
        record = m_results.emplace_hint(last, handle, ResultList{-1, false, first->second.requestedNames, {}, {}});
    record->second.resultCode = static_cast<std::int32_t>(result.resultcode());
    record->second.done = true;
    record->second.doneFilePath = result.donefilepath();
    addPieces(result.failedfilelist(), record->second.failedNames);
}

void AvatarLoaderSocket::_onResourcesNotice(const char* body, std::size_t length) {
    LauncherInterface::LG_NotifyResourcesInfo notice;
    if (!parsed(notice, body, length)) {
        logUnparsed(launcher::kResourcesNotice, length);
        return;
    }
    ResultList record;
    record.resultCode = static_cast<std::int32_t>(notice.resultcode());
    record.done = true;
    if (record.resultCode >= 0) {
        if (m_levelListener)
            m_levelListener(static_cast<int>(notice.rescourcesdatatype()));
        if (notice.donefilepath().empty())
            return;
        record.doneFilePath = notice.donefilepath();
    } else {
        addPieces(notice.failedfilelist(), record.failedNames);
    }
    m_results.emplace(0, std::move(record));
}

} // namespace OrvelEngine
