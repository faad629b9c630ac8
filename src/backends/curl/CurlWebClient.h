#pragma once
// The desktop web client: libcurl on one worker thread that carries every
// GET in flight at once (a multi handle), so the frame loop never waits on
// the network. Requests are completed on the worker thread and read by the
// game on the main thread; no game code runs on the worker.
//
// libcurl itself is loaded at the first request (backends/curl/CurlLibrary.h);
// where it cannot be, each request fails with the reason, logged once.
//
// Destroying the client stops the worker: transfers still running end as
// cancelled, and the thread is joined before the client is gone.
//
//   world.application().setWebClient(tj::makeCurlWebClient());

#include <memory>
#include <mutex>
#include <string>

#include "platform/WebRequest.h"

namespace tj {

class CurlWebClient final : public WebClient {
public:
    CurlWebClient();
    // `library`: the file libcurl is loaded from.
    explicit CurlWebClient(std::string library);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

protected:
    void start(std::shared_ptr<WebRequest> request) override;
    // Runs on the calling thread, as a probe is meant to.
    WebStatus fetchStatus(const std::string& url, const WebRequestOptions& options) override;

private:
    struct Worker;
    // Loads libcurl and starts the worker on the first call; null when the
    // library could not be loaded (loadError_ says why).
    Worker* worker();

    std::string library_;
    std::mutex loadMutex_;
    bool tried_ = false;
    std::string loadError_;
    std::unique_ptr<Worker> worker_;
};

std::shared_ptr<WebClient> makeCurlWebClient();

}  // namespace tj
