#pragma once
// The desktop web client: libcurl on one worker thread that carries every
// GET in flight at once (a multi handle), so the frame loop never waits on
// the network. Requests are completed on the worker thread and read by the
// game on the main thread; no game code runs on the worker.
//
// Destroying the client stops the worker: transfers still running end as
// cancelled, and the thread is joined before the client is gone.
//
//   world.application().setWebClient(tj::makeCurlWebClient());

#include <memory>

#include "platform/WebRequest.h"

namespace tj {

class CurlWebClient final : public WebClient {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

protected:
    void start(std::shared_ptr<WebRequest> request) override;
    // Runs on the calling thread, as a probe is meant to.
    WebStatus fetchStatus(const std::string& url, const WebRequestOptions& options) override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

std::shared_ptr<WebClient> makeCurlWebClient();

}  // namespace tj
