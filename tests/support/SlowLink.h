#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <thread>
#include <vector>

// A far sound server on demand: a socket in front of a real server's that
// holds each chunk for a fixed delay in each direction, as a VPN or a busy
// network does, so that every answer comes, but a round trip of twice the
// delay late. Plain bytes only:
// descriptors (shared memory) do not pass, so a client must ask for none
// (ClientConfig).
class SlowLink {
public:
    using Clock = std::chrono::steady_clock;

    // server: the real server's socket path; delay: each way.
    SlowLink(std::string server, std::chrono::milliseconds delay)
        : m_server(std::move(server))
        , m_delay(delay) {
        char dir[] = "/tmp/tapbars-slow.XXXXXX";
        m_dir = mkdtemp(dir) ? dir : "";
        std::ofstream(ClientConfig()) << "enable-shm = no\n";
        m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = Address(Path());
        if (m_dir.empty() || m_listen < 0 ||
            bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0 ||
            listen(m_listen, 16) < 0 || pipe(m_wake) < 0)
            return;
        m_thread = std::thread([this] { Run(); });
    }
    ~SlowLink() {
        if (m_thread.joinable()) {
            [[maybe_unused]] const auto n = write(m_wake[1], "x", 1);
            m_thread.join();
        }
        for (int fd : {m_listen, m_wake[0], m_wake[1]})
            if (fd >= 0)
                close(fd);
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    bool Up() const { return m_thread.joinable(); }
    std::string Path() const { return m_dir + "/native"; }
    // A libpulse client configuration (PULSE_CLIENTCONFIG) without shared memory.
    std::string ClientConfig() const { return m_dir + "/client.conf"; }

private:
    struct Held {
        Clock::time_point due;
        std::vector<char> bytes;
    };
    struct Pair {
        int client = -1;
        int server = -1;
        std::deque<Held> toClient;
        std::deque<Held> toServer;
    };

    static sockaddr_un Address(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        return address;
    }

    void Run() {
        std::list<Pair> pairs;
        for (;;) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
            int timeout = -1;
            for (Pair& pair : pairs) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.server, POLLIN, 0});
                for (const std::deque<Held>* held : {&pair.toClient, &pair.toServer}) {
                    if (held->empty())
                        continue;
                    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                        held->front().due - Clock::now());
                    const int ms = std::max(0, static_cast<int>(left.count()));
                    timeout = timeout < 0 ? ms : std::min(timeout, ms);
                }
            }
            if (poll(fds.data(), fds.size(), timeout) < 0 || fds[0].revents)
                break;
            std::size_t i = 2;
            for (auto it = pairs.begin(); it != pairs.end(); i += 2) {
                if (Pass(*it, fds[i].revents, fds[i + 1].revents)) {
                    ++it;
                } else {
                    close(it->client);
                    close(it->server);
                    it = pairs.erase(it);
                }
            }
            // After the pairs that fds describes.
            if (fds[1].revents & POLLIN)
                Accept(pairs);
        }
        for (Pair& pair : pairs) {
            close(pair.client);
            close(pair.server);
        }
    }

    void Accept(std::list<Pair>& pairs) {
        Pair pair;
        pair.client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        pair.server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = Address(m_server);
        if (pair.client >= 0 && pair.server >= 0 &&
            connect(pair.server, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                0) {
            pairs.push_back(std::move(pair));
            return;
        }
        for (int fd : {pair.client, pair.server})
            if (fd >= 0)
                close(fd);
    }

    // False once either side has hung up.
    bool Pass(Pair& pair, short fromClient, short fromServer) {
        return Take(pair.client, fromClient, pair.toServer) &&
               Take(pair.server, fromServer, pair.toClient) && Give(pair.server, pair.toServer) &&
               Give(pair.client, pair.toClient);
    }

    // Reads what came, to be passed on after the delay.
    bool Take(int fd, short events, std::deque<Held>& held) {
        if (!events)
            return true;
        char chunk[65536];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        held.push_back({Clock::now() + m_delay, {chunk, chunk + n}});
        return true;
    }

    // Passes on what has been held long enough.
    static bool Give(int fd, std::deque<Held>& held) {
        while (!held.empty() && held.front().due <= Clock::now()) {
            const std::vector<char>& bytes = held.front().bytes;
            if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(bytes.size()))
                return false;
            held.pop_front();
        }
        return true;
    }

    const std::string m_server;
    const std::chrono::milliseconds m_delay;
    std::string m_dir;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};
