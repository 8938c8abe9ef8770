#pragma once
// The engine's end of the link to the launcher process: the connection, the frames and the answers.

#include "OrvelEngine/OvPrerequisites.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace rk::os {
class TcpLink;
}

namespace OrvelEngine {

/// What the launcher answered to one download request, or one resource-package notice.
struct OV_EXPORT ResultList {
    /// The launcher's result, read as signed: 0 or more is success. -1 until an answer arrives.
    int resultCode = -1;
    /// An answer has arrived.
    bool done = false;
    /// The names sent in the request; empty for a notice.
    std::set<String> requestedNames;
    /// Path of the downloaded package; empty when there is none.
    String doneFilePath;
    /// The names that the launcher could not download.
    std::set<String> failedNames;
};

/// The engine's end of the link to the launcher process: one TCP connection, polled from the host's
/// thread, that carries download requests, progress queries and the resources-over signal out, and
/// download results, progress replies and resource-package notices in. Frames are an 8-byte header
/// (type byte, three zero bytes, 32-bit little-endian body length) and a message body.
///
/// It never blocks and owns no thread: `eventListen`, called once per frame, connects, sends what
/// is queued and reads what has arrived; an idle poll costs at most one system call. While no
/// launcher listens it tries again once a second on a new socket, without telling the user. When an
/// established connection is lost the user is warned once, the requests still unanswered are set
/// aside for `takeUnansweredRequests`, and the link reconnects. Host thread only.
class OV_EXPORT AvatarLoaderSocket {
public:
    /// Results by download handle, kept until the reader erases them. Every notice stands under
    /// handle 0 in arrival order, and a further answer to an answered request gets a record of its
    /// own, so that no package is lost between two reads.
    using ResultTable = std::multimap<int, ResultList>;
    /// Told the resource-package level that a notice reports complete.
    using LevelListener = std::function<void(int level)>;

    /// The largest frame that is sent: requests beyond it are refused, and `splitRequest` keeps
    /// each request below it.
    static constexpr std::size_t kMaxSentFrameBytes = 10239;
    /// A received body longer than this ends the connection.
    static constexpr std::size_t kMaxReceivedBodyBytes = 64 * 1024;
    static constexpr std::uint64_t kReconnectIntervalMs = 1000;

    /// Keeps the dotted IPv4 address and the port (its low 16 bits); no network activity.
    AvatarLoaderSocket(const char* host, int port);
    /// Closes the connection.
    ~AvatarLoaderSocket();
    AvatarLoaderSocket(const AvatarLoaderSocket&) = delete;
    AvatarLoaderSocket& operator=(const AvatarLoaderSocket&) = delete;

    /// Makes a socket and starts connecting. A socket that cannot be set up is reported in a
    /// message box; a launcher that does not answer is not. Either way the poll tries again.
    void start();
    /// Closes the connection; no reconnection follows until `start`. Requests still unanswered
    /// are set aside as when the connection is lost.
    void stop();

    /// The poll: connects when due, completes a pending connection, sends the rest of a partly
    /// sent frame and handles every whole frame that has arrived. A frame cut short is kept until
    /// the rest comes; one of a type that is not handled is skipped; one whose body does not parse
    /// is skipped with a log line and changes nothing.
    void eventListen();

    /// Sends a download request for the names under `handle` and records it in the result table,
    /// replacing any record under that handle. False, with nothing recorded, when not connected,
    /// when the set is empty, when the frame would exceed `kMaxSentFrameBytes` or when it cannot be
    /// queued; the last two are shown in a message box. A frame that the kernel takes only in part
    /// is finished by later polls.
    bool sendMsgToLauncher(int handle, int level, std::set<String> names);
    /// Asks for the download progress of a resource-package level; only when connected.
    void sendMapLoadingToLauncher(unsigned int level);
    /// Sends the resources-over frame; a message box tells when there is no connection to take it.
    void sendOverToLauncher();

    /// Groups names, in their order, into requests that each fit one frame. A name too long for
    /// any frame stands alone, and its request is refused.
    static std::vector<std::set<String>> splitRequest(const std::set<String>& names);
    /// Whether a download request for the names fits one frame, whatever its handle and level.
    static bool fitsInFrame(const std::set<String>& names);

    /// The done and all counts of the last progress reply; 0 and 0 before any.
    void getCurrDownLoadProgress(unsigned int& done, unsigned int& all) const;
    /// The result table; the reader erases the records it has handled.
    ResultTable& getResultList() { return m_results; }
    /// Hands over, and forgets, the requests whose answer had not come when the connection was lost
    /// (or whose frame was not wholly sent): handle to requested names. Those names must be asked
    /// for again.
    std::map<int, std::set<String>> takeUnansweredRequests();
    /// Whether the connection is established.
    bool getConnectState() const { return m_connected; }
    /// Whether queued frames still wait for the connection to take them; a sender that has much to say waits for
    /// a later poll then.
    bool hasUnsentFrames() const { return m_outboxSent < m_outbox.size(); }
    /// Replaces the listener of completed resource-package levels; empty for none.
    void setLevelListener(LevelListener listener) { m_levelListener = std::move(listener); }

private:
    bool _doConnect(bool reportSetupFailure);
    /// Closes the socket; `warnUser` tells the user that an established connection was lost.
    void _dropConnection(bool warnUser);
    void _receive();
    /// Handles the whole frames at the start of the data and returns the bytes they take; a
    /// negative result means a frame too long to accept.
    long _parseBuffer(const char* data, std::size_t length);
    void _dispatchFrame(unsigned int type, const char* body, std::size_t length);
    void _onDownloadResult(const char* body, std::size_t length);
    void _onProgress(const char* body, std::size_t length);
    void _onResourcesNotice(const char* body, std::size_t length);
    bool _queueFrame(unsigned int type, const String& body);
    /// Sends what the kernel takes; false when the connection failed and was dropped, with the user warned of it
    /// when `warnOnLoss`.
    bool _flushOutbox(bool warnOnLoss);

    String m_host;
    int m_port;
    std::unique_ptr<rk::os::TcpLink> m_link;
    bool m_started = false;
    bool m_connected = false;
    bool m_connecting = false;
    std::uint64_t m_lastAttempt = 0; // tick of the last connection attempt, in milliseconds

    std::vector<char> m_received; // fixed capacity: one header and the longest accepted body
    std::size_t m_receivedBytes = 0;
    std::vector<char> m_outbox; // frames queued for sending; m_outboxSent of them are gone
    std::size_t m_outboxSent = 0;

    ResultTable m_results;
    std::map<int, std::set<String>> m_unanswered;
    unsigned int m_progressDone = 0;
    unsigned int m_progressAll = 0;
    LevelListener m_levelListener;
};

} // namespace OrvelEngine
