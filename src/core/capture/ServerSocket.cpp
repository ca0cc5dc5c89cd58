// Probing the sockets a refused dial tried.
#include "ServerSocket.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket path from a server address ("unix:/path", "/path", either after
// a "{machine}" prefix); empty for any other kind.
std::string SocketPath(std::string address) {
    if (address.starts_with('{'))
        address.erase(0, std::min(address.find('}'), address.size() - 1) + 1);
    if (address.starts_with("unix:"))
        address.erase(0, 5);
    return address.starts_with('/') ? address : std::string();
}

// Whether a server listens on the socket at path and takes no more
// connections: a hung one's listen queue fills, and a connection it has no
// room for fails with EAGAIN, which libpulse reports as "connection
// refused", as it does for a socket that nobody listens on. A socket that
// takes the connection is one libpulse did not try: it would not have
// been refused.
bool Full(const std::string& path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool full =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 &&
        errno == EAGAIN;
    close(fd);
    return full;
}

} // namespace

std::string ServerSocket::Listening(const char* tried) {
    std::vector<std::string> paths{SocketPath(tried ? tried : "")};
    if (const char* servers = std::getenv("PULSE_SERVER")) {
        // Split on white space, as libpulse splits it.
        std::istringstream list(servers);
        for (std::string server; list >> server;)
            paths.push_back(SocketPath(server));
    } else if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH")) {
        paths.push_back(std::string(runtime) + "/native");
    } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR")) {
        paths.push_back(std::string(xdg) + "/pulse/native");
    }
    for (const std::string& path : paths)
        if (Full(path))
            return path;
    return {};
}
