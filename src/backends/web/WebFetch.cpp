// Web requests through the browser's fetch(). The transfer runs in the
// browser; its end arrives as a call into tj_web_fetch_done on the main
// thread between frames, which only completes the request (no game code
// runs there). The game polls done() as it does with the curl client.
//
// The limits of WebRequestOptions: the connect time bounds the wait for the
// response headers, the total time the whole transfer, both through an
// AbortController; the body is read piece by piece and the transfer stopped
// one piece past the size limit (or at once when Content-Length says so).
// fetch() follows redirects by itself, only to http and https, and does
// not tell how many it took: maxRedirects 0 refuses any, more allows the
// browser's own bound. A redirect from https down to http fails the request
// (the page's own mixed-content rule stops it first on an https page).

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/web/WebServices.h"
#include "platform/WebRequest.h"

namespace {

// Requests in flight by id; the browser names them by id only, so a request
// the game dropped is still completed (and then let go) here.
std::map<int, std::shared_ptr<tj::WebRequest>>& inFlight() {
    static std::map<int, std::shared_ptr<tj::WebRequest>> requests;
    return requests;
}

}  // namespace

extern "C" {

// For the browser side: room for what it hands over (a body, which done
// frees, or a text, which it frees itself).
EMSCRIPTEN_KEEPALIVE void* tj_web_alloc(int bytes) { return std::malloc(bytes > 0 ? static_cast<size_t>(bytes) : 1); }
EMSCRIPTEN_KEEPALIVE void tj_web_free(void* memory) { std::free(memory); }

// 1 when the game asked to stop request `id` (or it is gone).
EMSCRIPTEN_KEEPALIVE int tj_web_fetch_cancelled(int id) {
    const auto found = inFlight().find(id);
    return found == inFlight().end() || found->second->cancelRequested() ? 1 : 0;
}

// The end of request `id`: `body` (from tj_web_alloc, may be null) is taken
// over; `error` is empty when the body arrived whole.
EMSCRIPTEN_KEEPALIVE void tj_web_fetch_done(int id, int status, uint8_t* body, int length, const char* error) {
    std::vector<uint8_t> bytes;
    if (body && length > 0) bytes.assign(body, body + length);
    std::free(body);
    const auto found = inFlight().find(id);
    if (found == inFlight().end()) return;
    const std::shared_ptr<tj::WebRequest> request = found->second;
    inFlight().erase(found);
    std::string why = error ? error : "";
    if (why.empty() && request->cancelRequested()) why = "request cancelled";
    request->complete(status, std::move(bytes), std::move(why));
}

}  // extern "C"

// Everything after fetch() is asynchronous; the only way back is
// tj_web_fetch_done, called exactly once per id.
EM_JS(void, tj_web_fetch_start, (int id, const char* urlText, double maxBytes, double connectMs, double totalMs,
                                  int redirects), {
    var url = UTF8ToString(urlText);
    var finished = false;
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    var why = "";
    var status = 0;
    var timers = [];
    function stop(reason) {
        if (!why) why = reason;
        if (controller) controller.abort();
        finish(status, [], 0, why);
    }
    function finish(status, chunks, total, error) {
        if (finished) return;
        finished = true;
        timers.forEach(function(t) { clearTimeout(t); clearInterval(t); });
        var body = 0;
        if (!error && total > 0) {
            body = _tj_web_alloc(total);
            var at = 0;
            chunks.forEach(function(c) { HEAPU8.set(c, body + at); at += c.length; });
        }
        var size = lengthBytesUTF8(error) + 1;
        var text = _tj_web_alloc(size);
        stringToUTF8(error, text, size);
        _tj_web_fetch_done(id, status, body, error ? 0 : total, text);
        _tj_web_free(text);
    }
    timers.push(setTimeout(function() { stop("connection timed out after " + connectMs + " ms"); }, connectMs));
    timers.push(setTimeout(function() { stop("transfer timed out after " + totalMs + " ms"); }, totalMs));
    timers.push(setInterval(function() { if (_tj_web_fetch_cancelled(id)) stop("request cancelled"); }, 100));
    var options = {method: "GET", redirect: redirects > 0 ? "follow" : "error", credentials: "omit", cache: "no-store"};
    if (controller) options.signal = controller.signal;
    fetch(url, options).then(function(response) {
        status = response.status;
        clearTimeout(timers[0]);
        if (url.slice(0, 6).toLowerCase() === "https:" && (response.url || "").slice(0, 5).toLowerCase() === "http:") {
            stop("redirected from https to http");
            return;
        }
        var declared = Number(response.headers.get("Content-Length"));
        if (declared > maxBytes) {
            stop("response larger than " + maxBytes + " bytes");
            return;
        }
        var chunks = [];
        var total = 0;
        if (!response.body || !response.body.getReader) {
            return response.arrayBuffer().then(function(buffer) {
                if (buffer.byteLength > maxBytes) why = "response larger than " + maxBytes + " bytes";
                finish(status, [new Uint8Array(buffer)], buffer.byteLength, why);
            });
        }
        var reader = response.body.getReader();
        function pump() {
            return reader.read().then(function(part) {
                if (part.done) { finish(status, chunks, total, why); return; }
                total += part.value.length;
                if (total > maxBytes) {
                    reader.cancel().catch(function() {});
                    stop("response larger than " + maxBytes + " bytes");
                    return;
                }
                chunks.push(part.value);
                return pump();
            });
        }
        return pump();
    }).catch(function(error) {
        finish(status, [], 0, why || ("request failed: " + (error && error.message ? error.message : String(error))));
    });
});

namespace tj::web {

namespace {

// As the curl client counts: no time is no limit there, so it is the
// shortest one; the browser's timers end at 2^31 - 1 ms.
double timeoutMilliseconds(float seconds) {
    if (!(seconds > 0.0f)) return 1.0;
    return std::clamp(std::round(static_cast<double>(seconds) * 1000.0), 1.0, 2147483647.0);
}

class FetchWebClient final : public WebClient {
protected:
    void start(std::shared_ptr<WebRequest> request) override {
        static int nextId = 0;
        const int id = ++nextId;
        inFlight()[id] = request;
        const WebRequestOptions& o = request->options();
        tj_web_fetch_start(id, request->url().c_str(), static_cast<double>(o.maxBytes),
                           timeoutMilliseconds(o.connectTimeoutSeconds), timeoutMilliseconds(o.totalTimeoutSeconds),
                           o.maxRedirects);
    }

    WebStatus fetchStatus(const std::string&, const WebRequestOptions&) override {
        return {0, "a browser page cannot wait for a response"};
    }
};

}  // namespace

std::shared_ptr<WebClient> makeFetchWebClient() { return std::make_shared<FetchWebClient>(); }

}  // namespace tj::web
