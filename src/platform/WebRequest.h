#pragma once
// Web requests: a GET that completes across frames (the game starts it and
// polls done() once a frame) and a blocking GET that answers the HTTP status
// code, for a connectivity probe.
//
// The transfer itself belongs to a WebClient that a backend installs on the
// Application (the desktop one runs it on a worker thread). A client never
// calls into the game: it only fills in the request, which the game reads on
// the main thread once done() is true. The default client answers every
// request with "not available on this platform".
//
// Only http and https addresses are requested; redirects are followed only
// to http and https. Every request is bounded in size and time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tj {

struct WebRequestOptions {
    // Largest body accepted; a longer one fails the request (default 8 MiB).
    size_t maxBytes = size_t{8} << 20;
    // Time to establish the connection, in seconds (default 10).
    float connectTimeoutSeconds = 10.0f;
    // Time for the whole transfer, connection included (default 30).
    float totalTimeoutSeconds = 30.0f;
    // Redirects followed at most, each to http or https only (default 5).
    int maxRedirects = 5;
};

// One GET. Shared between the game, which polls it, and the client, which
// completes it from its own thread.
class WebRequest {
public:
    WebRequest(std::string url, WebRequestOptions options) : url_(std::move(url)), options_(options) {}
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const WebRequestOptions& options() const { return options_; }

    bool done() const { return done_.load(std::memory_order_acquire); }
    // The rest is valid once done() is true.
    // Empty when the body arrived whole with a 2xx status; otherwise why not.
    const std::string& error() const { return error_; }
    bool succeeded() const { return done() && error_.empty(); }
    // 0 when no HTTP response came.
    int statusCode() const { return statusCode_; }
    // Empty unless succeeded.
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    // Asks the client to stop the transfer; the request then completes with
    // an error. Nothing happens when it is already done.
    void cancel() { cancelRequested_.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const { return cancelRequested_.load(std::memory_order_relaxed); }

    // For clients, from any thread: completes the request; only the first
    // call counts. A status that is not 2xx, or a body over the size limit,
    // becomes an error even when the transfer itself went well.
    void complete(int statusCode, std::vector<uint8_t> bytes, std::string error);

private:
    const std::string url_;
    const WebRequestOptions options_;
    std::atomic<bool> done_{false};
    std::atomic<bool> completing_{false};
    std::atomic<bool> cancelRequested_{false};
    std::string error_;
    int statusCode_ = 0;
    std::vector<uint8_t> bytes_;
};

// What a blocking GET answers.
struct WebStatus {
    int statusCode = 0;  // 0 when no HTTP response came
    std::string error;   // empty when a response came
};

class WebClient {
public:
    virtual ~WebClient() = default;

    // Starts a GET and answers at once; never null. An address that is not
    // http or https completes at once with an error.
    std::shared_ptr<WebRequest> get(const std::string& url, const WebRequestOptions& options = {});
    // Blocks the caller until the response's status line arrives, or the
    // request fails or runs out of time. The body is not kept.
    WebStatus getStatus(const std::string& url, const WebRequestOptions& options = {});

    // The error text of the default client.
    static constexpr const char* kNotAvailable = "web requests are not available on this platform";

protected:
    // Implementations: complete `request` later, from any thread. The
    // address is already known to be http or https.
    virtual void start(std::shared_ptr<WebRequest> request);
    virtual WebStatus fetchStatus(const std::string& url, const WebRequestOptions& options);
};

}  // namespace tj
