/*
 * Answers HTTP requests on the loopback with responses a test has registered by path. The
 * constructor opens the listening socket and starts the accept thread, which gives each client a
 * thread that reads the request head, logs the path and sends the matching response. Routes, the
 * request log and the list of client threads are shared under one mutex, while an atomic flag
 * tells the running loops to stop.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace tjtest {

namespace {

// One send may take only part of the data, so it repeats from where the last one ended.
// MSG_NOSIGNAL turns a client that has gone into a false result instead of a SIGPIPE that would
// end the process.
bool sendAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // getsockname writes the port actually bound back into addr, which until then holds 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    // Set only once every step has worked, so running() stays false after a failure, and before
    // the thread starts, because acceptLoop() reads it.
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_.store(true);
    // Joined first: after this nothing polls the listening socket or adds to connections_.
    if (acceptThread_.joinable()) acceptThread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    std::vector<std::thread> connections;
    {
        // Only the swap is locked. serve() takes the same mutex, so joining while holding it could
        // deadlock.
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::route(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

void LoopbackHttpServer::unroute(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

LoopbackHttpServer::Response LoopbackHttpServer::ok(std::vector<uint8_t> body) {
    Response r;
    r.body = std::move(body);
    return r;
}

LoopbackHttpServer::Response LoopbackHttpServer::redirect(std::string location) {
    Response r;
    r.status = 302;
    r.reason = "Found";
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets the loop notice stopping_ even when no client comes.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    // A client that never finishes its request does not hold the server.
    timeval timeout{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    std::string path;
    if (head.rfind("GET ", 0) == 0) {
        // "GET /a HTTP/1.1" has its second space at 6, giving "/a". Anything but a GET leaves the
        // path empty, and is logged so.
        const size_t end = head.find(' ', 4);
        if (end != std::string::npos) path = head.substr(4, end - 4);
    }
    Response response;
    {
        // The response is copied out, so sending holds no lock and a later route() cannot change
        // it midway.
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
        if (auto it = routes_.find(path); it != routes_.end())
            response = it->second;
        else
            response = Response{404, "Not Found", {}, {}, true, false};
    }
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    out += "Connection: close\r\n";
    if (response.announceLength && !response.slow)
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    bool alive = sendAll(fd, out.data(), out.size()) && sendAll(fd, response.body.data(), response.body.size());
    // At most a minute of trickling, should a client never give up.
    for (int i = 0; alive && response.slow && !stopping_.load() && i < 3000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        alive = sendAll(fd, "x", 1);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace tjtest
