/*
 * Turns an address into a running or already failed GET, refusing what isWebAddress() rejects
 * before a backend sees it. A backend overrides start() and fetchStatus(); the base versions here
 * fail at once with kNotAvailable. A polled request ends in complete(), which settles the result
 * and publishes it through done().
 */
#include "platform/WebRequest.h"

#include "platform/Application.h"
#include "platform/Url.h"

namespace tj {

void WebRequest::complete(int statusCode, std::vector<uint8_t> bytes, std::string error) {
    if (completing_.exchange(true, std::memory_order_acq_rel)) return;
    statusCode_ = statusCode;
    // Every backend judges a finished transfer the same way, here.
    if (error.empty() && (statusCode < 200 || statusCode > 299))
        error = "HTTP error " + std::to_string(statusCode);
    // A body of exactly maxBytes still passes, and an error found earlier is kept.
    if (error.empty() && bytes.size() > options_.maxBytes)
        error = "response larger than " + std::to_string(options_.maxBytes) + " bytes";
    if (error.empty())
        bytes_ = std::move(bytes);
    else
        error_ = std::move(error);
    // The release store comes last: it pairs with the acquire load in done(), so a thread that
    // sees true also sees the status, body and error written above.
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<WebRequest> WebClient::get(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>(url, options);
    if (!isWebAddress(url)) {
        request->complete(0, {}, "only http and https addresses are requested: " + url);
        return request;
    }
    start(request);
    return request;
}

WebStatus WebClient::getStatus(const std::string& url, const WebRequestOptions& options) {
    if (!isWebAddress(url)) return {0, "only http and https addresses are requested: " + url};
    return fetchStatus(url, options);
}

void WebClient::start(std::shared_ptr<WebRequest> request) { request->complete(0, {}, kNotAvailable); }

WebStatus WebClient::fetchStatus(const std::string&, const WebRequestOptions&) { return {0, kNotAvailable}; }

// Defined here rather than in Application.cpp so that the web service stays
// in one place.
WebClient& Application::web() {
    if (!web_) web_ = std::make_shared<WebClient>();
    return *web_;
}

void Application::setWebClient(std::shared_ptr<WebClient> client) { web_ = std::move(client); }

}  // namespace tj
