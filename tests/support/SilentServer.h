#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// A sound server's socket that takes connections into its listen queue and
// never answers, as a hung server's does; no server behind it. Fill() takes
// the queue's last places, as a hung server's earlier clients do.
class SilentServer {
public:
    explicit SilentServer(int backlog = 16) {
        char dir[] = "/tmp/tapbars-silent.XXXXXX";
        m_dir = mkdtemp(dir) ? dir : "";
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = Address(Path());
        m_up = !m_dir.empty() && m_listen >= 0 &&
               bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               listen(m_listen, backlog) == 0;
    }
    ~SilentServer() {
        for (int fd : m_queued)
            close(fd);
        if (m_listen >= 0)
            close(m_listen);
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Up() const { return m_up; }
    std::string Path() const { return m_dir + "/native"; }
    std::string Server() const { return "unix:" + Path(); }

    // Connects until the queue takes no more (EAGAIN); false if it never fills.
    bool Fill() {
        const sockaddr_un address = Address(Path());
        for (int i = 0; i < 4096; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                m_queued.push_back(fd);
                continue;
            }
            const bool full = errno == EAGAIN;
            close(fd);
            return full;
        }
        return false;
    }

private:
    static sockaddr_un Address(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }

    std::string m_dir;
    int m_listen = -1;
    bool m_up = false;
    std::vector<int> m_queued;
};
