/*
 * Gives processes of one user a two-way byte stream that is found by a title. Listener and client
 * both run the title through socketAddress, so the same title and environment lead them to the
 * same socket file. The listening side calls bindConsoleSocket, then acceptSameUser for each
 * connection, and ends with closeListeningSocket and the path it was given. The client side calls
 * connectToConsole. Both sides compare the peer's user id with their own before they set timeouts
 * and hand out a LocalSocket.
 */
#include "LocalSocket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rk::os {
namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kPrivateSocketMode = 0600;
constexpr mode_t kGroupAndOtherBits = 0077;
constexpr int kTimeoutSeconds = 5;
constexpr const char* kRuntimeFolderVariable = "XDG_RUNTIME_DIR";
constexpr const char* kRuntimeSubfolder = "/rk-console";
constexpr const char* kTemporaryFolderPrefix = "/tmp/rk-";
constexpr const char* kSocketSuffix = ".sock";

/// Hex spelling of the title bytes: any GBK title becomes a safe file name.
std::string socketFileName(const std::string& gbkTitle) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name;
    for (const char c : gbkTitle) {
        // GBK bytes above 0x7F are negative where char is signed, and would index before the table
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        name.push_back(kDigits[byte >> 4]);
        name.push_back(kDigits[byte & 0xF]);
    }
    return name + kSocketSuffix;
}

bool isDirectory(const char* path) {
    struct stat info {};
    // A relative path is refused because its meaning would change with the working directory.
    // Unlike the lstat below, stat follows a symbolic link.
    return path && path[0] == '/' && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

/// Makes the folder when missing; refuses a symbolic link or another user's folder and closes a
/// folder of ours that others could enter.
bool makePrivateFolder(const std::string& path) {
    // EEXIST is no failure yet: the checks below decide whether the existing entry can be used.
    if (mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    // For example, mode 0755 leaves 0055 after the mask, so the folder is set back to 0700; 0700
    // leaves 0 and chmod is skipped.
    if ((info.st_mode & kGroupAndOtherBits) != 0 && chmod(path.c_str(), kPrivateFolderMode) != 0)
        return false;
    return true;
}

bool socketAddress(const std::string& gbkTitle, sockaddr_un& address, std::string* reason) {
    const std::string folder = userSocketFolder();
    if (folder.empty()) {
        if (reason)
            *reason = "no private socket folder for this user";
        return false;
    }
    const std::string path = folder + "/" + socketFileName(gbkTitle);
    // The comparison keeps one byte for the terminating null. On Linux sun_path holds 108 bytes,
    // so with the folder /run/user/1000/rk-console (25 characters), the slash and the suffix, 76
    // hex digits remain, which is a title of 38 bytes.
    if (path.size() >= sizeof(address.sun_path)) {
        if (reason)
            *reason = "the title is too long for a socket name";
        return false;
    }
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsSameUser(int descriptor) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    // The kernel supplies these credentials, not the peer's data. A failed query counts as a
    // different user.
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == geteuid();
}

// The limit applies to each recv or send, not to a whole transfer. When it runs out the call fails
// with EAGAIN, which readAll and writeAll report as false.
void setTimeouts(int descriptor) {
    const timeval timeout{kTimeoutSeconds, 0};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

} // namespace

LocalSocket::~LocalSocket() {
    // A moved-from socket holds -1, so just the last owner closes the descriptor.
    if (valid())
        close(m_descriptor);
}

bool LocalSocket::readAll(void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        // A stream keeps no message borders: a request for 10 bytes may bring 4 and then 6, hence
        // the loop.
        const ssize_t got = recv(m_descriptor, bytes, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool LocalSocket::writeAll(const void* buffer, std::size_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which ends
        // the process by default.
        const ssize_t sent = send(m_descriptor, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// For user 1000 this gives /run/user/1000/rk-console when the variable names that existing
// directory, and /tmp/rk-1000 otherwise. An empty result means the folder could not be made or was
// refused.
std::string userSocketFolder() {
    const char* runtime = std::getenv(kRuntimeFolderVariable);
    const std::string folder = isDirectory(runtime) ? std::string(runtime) + kRuntimeSubfolder
                                                    : kTemporaryFolderPrefix + std::to_string(geteuid());
    return makePrivateFolder(folder) ? folder : std::string();
}

LocalSocket connectToConsole(const std::string& gbkTitle) {
    sockaddr_un address{};
    if (!socketAddress(gbkTitle, address, nullptr))
        return {};
    // The object owns the descriptor from here on, so each early return below closes it.
    LocalSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return {};
    const int descriptor = socket.descriptor();
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !peerIsSameUser(descriptor))
        return {};
    setTimeouts(descriptor);
    return socket;
}

int bindConsoleSocket(const std::string& gbkTitle, int backlog, std::string& path, std::string* reason) {
    sockaddr_un address{};
    if (!socketAddress(gbkTitle, address, reason))
        return -1;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        if (reason)
            *reason = std::strerror(errno);
        return -1;
    }
    // Nobody listens on the file (the caller checked), so it is left over from a console that died.
    unlink(address.sun_path);
    // The bind call creates the file and fails if one exists, hence the unlink before it. The mode
    // is set before listen, so nobody can connect while the file still has its initial
    // permissions.
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(address.sun_path, kPrivateSocketMode) != 0 || listen(descriptor, backlog) != 0) {
        // The reason is read before close, which may overwrite errno.
        if (reason)
            *reason = std::strerror(errno);
        close(descriptor);
        return -1;
    }
    path = address.sun_path;
    return descriptor;
}

void closeListeningSocket(int descriptor, const std::string& path) {
    close(descriptor);
    unlink(path.c_str());
}

std::optional<LocalSocket> acceptSameUser(int listening) {
    for (;;) {
        const int descriptor = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        // These errors concern one interrupted call or one connection that was dropped early; the
        // listening socket still works.
        if (descriptor < 0 && (errno == EINTR || errno == ECONNABORTED))
            continue;
        if (descriptor < 0)
            return std::nullopt;
        LocalSocket peer(descriptor);
        // Leaving here destroys `peer` and closes the connection. The invalid socket, unlike
        // nullopt, tells the caller that it can go on accepting.
        if (!peerIsSameUser(descriptor))
            return LocalSocket();
        setTimeouts(descriptor);
        return peer;
    }
}

} // namespace rk::os
