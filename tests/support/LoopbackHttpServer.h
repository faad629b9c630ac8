#pragma once
// A tiny HTTP/1.1 server for tests: 127.0.0.1 on a port the system picks,
// its own accept thread and one thread per connection, one GET per
// connection. Paths not routed answer 404. Nothing here reaches beyond the
// loopback.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tjtest {

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<uint8_t> body;
        std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Location", "file:///etc/passwd"}
        // False: no Content-Length; the body ends when the connection closes.
        bool announceLength = true;
        // Sends the headers and the body, then one more byte now and then
        // until the client goes away: a body that never ends.
        bool slow = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool running() const { return listenFd_ >= 0; }
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(std::string_view path) const;

    void route(const std::string& path, Response response);
    void unroute(const std::string& path);
    // Paths requested so far, in arrival order.
    std::vector<std::string> requests() const;

    static Response ok(std::vector<uint8_t> body);
    static Response redirect(std::string location);

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptThread_;
};

}  // namespace tjtest
