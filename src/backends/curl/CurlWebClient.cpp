/*
 * Carries web requests over libcurl, either queued to a worker thread or, for a status probe, run
 * on the caller's thread. start() loads the library if needed and enqueues; the worker's run()
 * loop takes the queue, adds each request to a multi handle, and completes it when libcurl reports
 * it done. Both paths share configure() and the one load attempt made by worker(). The queue is
 * the meeting point between threads and is guarded by the worker's mutex, while the list of active
 * transfers belongs to the worker thread alone.
 */
#include "backends/curl/CurlWebClient.h"

#include "backends/curl/CurlLibrary.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace tj {

namespace {

// libcurl's global state, set up while any client exists.
std::mutex g_globalMutex;
// Guarded by g_globalMutex. Only the step from 0 to 1 sets libcurl up and only the step back to 0
// cleans it up, so each acquireCurl needs exactly one releaseCurl.
int g_globalUsers = 0;

void acquireCurl(const CurlLibrary& curl) {
    std::lock_guard lock(g_globalMutex);
    if (g_globalUsers++ == 0) curl.curl_global_init(CURL_GLOBAL_DEFAULT);
}

void releaseCurl(const CurlLibrary& curl) {
    std::lock_guard lock(g_globalMutex);
    if (--g_globalUsers == 0) curl.curl_global_cleanup();
}

// Rounds to whole milliseconds, at least 1: 2.5 s gives 2500, while 0.0004 s would round to 0 and
// gives 1. The negated comparison also catches NaN.
long toMilliseconds(float seconds) {
    // 0 would mean "no limit" to libcurl.
    if (!(seconds > 0.0f)) return 1;
    return std::max(1L, std::lround(static_cast<double>(seconds) * 1000.0));
}

std::string tooLargeText(size_t maxBytes) { return "response larger than " + std::to_string(maxBytes) + " bytes"; }

const char* const kCancelled = "request cancelled";

// Settings every GET shares: schemes, redirects, limits.
void configure(const CurlLibrary& curl, CURL* easy, const std::string& url, const WebRequestOptions& options,
               char* errorBuffer) {
    curl.curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A server must not send us to a local file or another program's
    // scheme, nor down from https to plain http.
    const bool secure = url.rfind("https://", 0) == 0;
    curl.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    // With no redirects allowed, following is switched off altogether, so a redirect response is
    // itself the answer rather than an error.
    curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
    curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(options.connectTimeoutSeconds));
    curl.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(options.totalTimeoutSeconds));
    // Lets libcurl refuse a body whose announced length is too big before reading it. A length may
    // be absent, so onBody counts the bytes as well.
    curl.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<uint64_t>(options.maxBytes, INT64_MAX)));
    // Worker threads must not get signals for name-resolution time-outs.
    curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The loopback never goes through a proxy from the environment.
    curl.curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl.curl_easy_setopt(easy, CURLOPT_USERAGENT, "Trijump");
    curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // failureText takes an empty buffer to mean that libcurl left no detail, and fetchStatus
    // passes in an uninitialised one. The buffer must outlive the transfer, as libcurl keeps the
    // pointer.
    errorBuffer[0] = '\0';
}

std::string failureText(const CurlLibrary& curl, CURLcode code, const char* errorBuffer) {
    if (errorBuffer[0] != '\0') return errorBuffer;
    return curl.curl_easy_strerror(code);
}

long responseCode(const CurlLibrary& curl, CURL* easy) {
    long status = 0;
    curl.curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

}  // namespace

// Other threads touch only the queue, the stop flag and curl_multi_wakeup, which libcurl allows
// from any thread. The remaining multi handle calls come from run(), or from the constructor and
// destructor when no thread is running.
struct CurlWebClient::Worker {
    // One GET on the worker thread.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        CURL* easy = nullptr;
        std::vector<uint8_t> body;
        bool tooLarge = false;
        bool cancelled = false;
        const std::atomic<bool>* stopping = nullptr;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    std::mutex mutex;
    std::vector<std::shared_ptr<WebRequest>> queued;  // guarded by mutex
    std::atomic<bool> stopping{false};
    const CurlLibrary& curl;
    CURLM* multi = nullptr;
    std::thread thread;

    explicit Worker(const CurlLibrary& library) : curl(library) {
        acquireCurl(curl);
        multi = curl.curl_multi_init();
    }

    // The order matters: raise the flag, wake the poll, join, and only then free the multi handle
    // the thread was using. The global release comes last, after every handle is gone.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping.store(true);
        }
        if (thread.joinable()) {
            curl.curl_multi_wakeup(multi);
            thread.join();
        }
        // Anything never picked up still gets its answer.
        for (auto& request : queued) request->complete(0, {}, kCancelled);
        queued.clear();
        if (multi) curl.curl_multi_cleanup(multi);
        releaseCurl(curl);
    }

    void enqueue(std::shared_ptr<WebRequest> request) {
        if (!multi) {
            request->complete(0, {}, "could not start the web client");
            return;
        }
        {
            std::lock_guard lock(mutex);
            queued.push_back(std::move(request));
            // Started by the first request, so a client used only for probes has no thread. run()
            // begins by taking this mutex and so waits until the request is queued.
            if (!thread.joinable()) thread = std::thread([this] { run(); });
        }
        // A wakeup sent while the worker is not polling makes its next poll return at once, so the
        // request does not wait out the time-out.
        curl.curl_multi_wakeup(multi);
    }

    // Taking fewer bytes than offered makes libcurl fail with a write error, so tooLarge records
    // the real reason for finish(). With a limit of 100 and 90 held, a chunk of 10 fits and one of
    // 11 stops the transfer.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t.body.size() + n > t.request->options().maxBytes) {
            t.tooLarge = true;
            return 0;  // stops the transfer
        }
        t.body.insert(t.body.end(), data, data + n);
        return n;
    }

    // A non-zero answer makes libcurl abort the transfer. The count of 1 works as a test because
    // run() and begin() move the pointer along, leaving the Transfer with the worker's only
    // reference.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& t = *static_cast<Transfer*>(user);
        // Nobody but us holds the request any more: no one will read it.
        if (t.stopping->load() || t.request->cancelRequested() || t.request.use_count() == 1) {
            t.cancelled = true;
            return 1;
        }
        return 0;
    }

    // The Transfer lives on the heap because libcurl keeps its address for the callbacks and as
    // private data; it must not move when the active list grows.
    void begin(std::vector<std::unique_ptr<Transfer>>& active, std::shared_ptr<WebRequest> request) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->stopping = &stopping;
        t->easy = curl.curl_easy_init();
        if (!t->easy) {
            t->request->complete(0, {}, "could not start the transfer");
            return;
        }
        configure(curl, t->easy, t->request->url(), t->request->options(), t->errorBuffer);
        curl.curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl.curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
        curl.curl_easy_setopt(t->easy, CURLOPT_NOPROGRESS, 0L);
        curl.curl_easy_setopt(t->easy, CURLOPT_XFERINFOFUNCTION, &Worker::onProgress);
        curl.curl_easy_setopt(t->easy, CURLOPT_XFERINFODATA, t.get());
        curl.curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
        if (curl.curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            curl.curl_easy_cleanup(t->easy);
            t->request->complete(0, {}, "could not start the transfer");
            return;
        }
        active.push_back(std::move(t));
    }

    // Must run before end(), as the status is read from the easy handle. The flags are checked
    // before libcurl's own text, which would only describe an aborted callback.
    void finish(Transfer& t, CURLcode code) {
        const long status = responseCode(curl, t.easy);
        if (code == CURLE_OK)
            t.request->complete(static_cast<int>(status), std::move(t.body), {});
        else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            t.request->complete(static_cast<int>(status), {}, tooLargeText(t.request->options().maxBytes));
        else if (t.cancelled)
            t.request->complete(static_cast<int>(status), {}, kCancelled);
        else
            t.request->complete(static_cast<int>(status), {}, failureText(curl, code, t.errorBuffer));
    }

    // Detaches the handle from the multi before freeing it, as libcurl requires. The erase
    // destroys t, so the caller must not use it afterwards.
    void end(std::vector<std::unique_ptr<Transfer>>& active, Transfer& t) {
        curl.curl_multi_remove_handle(multi, t.easy);
        curl.curl_easy_cleanup(t.easy);
        std::erase_if(active, [&](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
    }

    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        std::vector<std::shared_ptr<WebRequest>> incoming;
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (stopping.load()) break;
                // Swapping keeps the lock short: enqueue() never waits for network work.
                incoming.swap(queued);
            }
            for (auto& request : incoming) begin(active, std::move(request));
            incoming.clear();

            int running = 0;
            curl.curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl.curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl.curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied now, because the message is no longer valid once end() removes the
                // handle.
                const CURLcode code = msg->data.result;
                if (!t) continue;
                finish(*t, code);
                end(active, *t);
            }
            // Wakes for socket activity, a new request or the stop; the
            // time-out lets the progress check see cancelled requests.
            curl.curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Reached once the stop flag is seen. Each transfer still running gets its answer before
        // its handle and Transfer go.
        while (!active.empty()) {
            Transfer& t = *active.back();
            t.request->complete(static_cast<int>(responseCode(curl, t.easy)), {}, kCancelled);
            end(active, t);
        }
    }
};

CurlWebClient::CurlWebClient() : CurlWebClient(kCurlLibrary) {}

CurlWebClient::CurlWebClient(std::string library) : library_(std::move(library)) {}

CurlWebClient::~CurlWebClient() { worker_.reset(); }

// Tries the load once and remembers a failure, so later requests fail at once with the same text
// and the warning is logged a single time. loadError_ is not written again after that attempt,
// which lets callers read it without the lock.
CurlWebClient::Worker* CurlWebClient::worker() {
    std::lock_guard lock(loadMutex_);
    if (worker_ || tried_) return worker_.get();
    tried_ = true;
    if (const CurlLibrary* curl = loadCurlLibrary(library_, loadError_)) {
        worker_ = std::make_unique<Worker>(*curl);
        return worker_.get();
    }
    loadError_ = "web requests fail: " + loadError_;
    logLine("WARNING: " + loadError_);
    return nullptr;
}

void CurlWebClient::start(std::shared_ptr<WebRequest> request) {
    if (Worker* w = worker()) w->enqueue(std::move(request));
    else request->complete(0, {}, loadError_);
}

namespace {

struct StatusProbe {
    bool sawBody = false;
};

size_t stopAtBody(char*, size_t, size_t, void* user) {
    // The status line is all a probe wants; the body is not read.
    static_cast<StatusProbe*>(user)->sawBody = true;
    // Refusing the bytes ends the transfer with CURLE_WRITE_ERROR, which fetchStatus expects.
    return 0;
}

}  // namespace

// Blocks the caller on an easy handle of its own, borrowing only the function table from the
// worker. A 200 with a body ends in a write error, but sawBody and the status mark it as a
// success; a 204 has no body and ends in CURLE_OK.
WebStatus CurlWebClient::fetchStatus(const std::string& url, const WebRequestOptions& options) {
    Worker* w = worker();
    if (!w) return {0, loadError_};
    const CurlLibrary& curl = w->curl;
    CURL* easy = curl.curl_easy_init();
    if (!easy) return {0, "could not start the transfer"};
    char errorBuffer[CURL_ERROR_SIZE];
    StatusProbe probe;
    configure(curl, easy, url, options, errorBuffer);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &stopAtBody);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, &probe);
    const CURLcode code = curl.curl_easy_perform(easy);
    const long status = responseCode(curl, easy);
    WebStatus result;
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && probe.sawBody && status > 0))
        result = {static_cast<int>(status), {}};
    else
        result = {static_cast<int>(status), failureText(curl, code, errorBuffer)};
    curl.curl_easy_cleanup(easy);
    return result;
}

std::shared_ptr<WebClient> makeCurlWebClient() { return std::make_shared<CurlWebClient>(); }

}  // namespace tj
