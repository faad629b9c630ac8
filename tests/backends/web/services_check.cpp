// The browser services run under node (tools/check-web-compile links and
// runs this): fetch() against a loopback server given as the first
// argument, the opener's address rule, the save folder without IndexedDB,
// and the mixer pull. Exits 1 and names the case on the first difference.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/web/WebServices.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/WebRequest.h"

namespace {

struct Case {
    std::string name;
    std::shared_ptr<tj::WebRequest> request;
    int status;
    std::string body;   // expected when `error` is empty
    std::string error;  // the start of the expected error
};

std::vector<Case> g_cases;
std::shared_ptr<tj::WebClient> g_client;
int g_frames = 0;
int g_failures = 0;

void expect(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what.c_str());
    ++g_failures;
}

void finish() {
    for (const Case& c : g_cases) {
        const tj::WebRequest& r = *c.request;
        const std::string body(r.bytes().begin(), r.bytes().end());
        expect(r.done(), c.name + ": not done");
        expect(r.statusCode() == c.status, c.name + ": status " + std::to_string(r.statusCode()));
        expect(r.error().rfind(c.error, 0) == 0 && (c.error.empty() == r.error().empty()),
               c.name + ": error [" + r.error() + "]");
        expect(body == c.body, c.name + ": body [" + body + "]");
    }
    std::printf("web services: %zu requests, %d failed checks\n", g_cases.size(), g_failures);
    emscripten_cancel_main_loop();
    emscripten_force_exit(g_failures == 0 ? 0 : 1);
}

void frame() {
    tj::web::audioFrame(1.0 / 60.0);
    bool done = true;
    for (const Case& c : g_cases) done = done && c.request->done();
    // Every request ends by its own time limit, well inside this.
    if (done || ++g_frames > 60 * 20) finish();
}

void run(const std::string& base) {
    // No IndexedDB under node: the folder stays in memory and saves work.
    expect(tj::Files::replaceFileAtomically("/save/profiles.dat", std::vector<uint8_t>{1, 2}), "replace in /save");
    expect(tj::Files::readAllBytes("/save/profiles.dat") == std::vector<uint8_t>{1, 2}, "read back from /save");

    expect(!tj::web::openAddress("file:///etc/passwd"), "a file address is refused");
    expect(!tj::web::openAddress("javascript:alert(1)"), "a script address is refused");
    expect(tj::web::openAddress("https://example.com/"), "a web address is opened");

    static tj::AudioMixer mixer;
    tj::web::startAudio(&mixer);

    g_client = tj::web::makeFetchWebClient();
    tj::WebRequestOptions small;
    small.maxBytes = 10;
    tj::WebRequestOptions quick;
    quick.connectTimeoutSeconds = 0.3f;
    quick.totalTimeoutSeconds = 0.6f;
    tj::WebRequestOptions noRedirects;
    noRedirects.maxRedirects = 0;
    auto add = [](std::string name, std::shared_ptr<tj::WebRequest> request, int status, std::string body,
                  std::string error) {
        g_cases.push_back({std::move(name), std::move(request), status, std::move(body), std::move(error)});
    };
    add("body", g_client->get(base + "/small"), 200, "hello", "");
    add("declared too large", g_client->get(base + "/big", small), 200, "", "response larger than 10 bytes");
    add("streamed too large", g_client->get(base + "/stream", small), 200, "", "response larger than 10 bytes");
    add("not found", g_client->get(base + "/missing"), 404, "", "HTTP error 404");
    add("other scheme", g_client->get("ftp://127.0.0.1/x"), 0, "", "only http and https");
    add("redirect followed", g_client->get(base + "/hop"), 200, "hello", "");
    add("redirect refused", g_client->get(base + "/hop", noRedirects), 0, "", "request failed");
    add("no headers in time", g_client->get(base + "/hang", quick), 0, "", "connection timed out");
    // Headers at once, then nothing: the total limit ends it, not the
    // connect limit (generous, for a loaded machine).
    tj::WebRequestOptions slowBody;
    slowBody.connectTimeoutSeconds = 5.0f;
    slowBody.totalTimeoutSeconds = 1.5f;
    add("no body in time", g_client->get(base + "/slow", slowBody), 200, "", "transfer timed out");
    auto cancelled = g_client->get(base + "/hang");
    cancelled->cancel();
    add("cancelled", cancelled, 0, "", "request cancelled");
    const tj::WebStatus status = g_client->getStatus(base + "/small");
    expect(status.statusCode == 0 && !status.error.empty(), "the blocking probe answers an error");
    emscripten_set_main_loop(frame, 60, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: services_check.js http://127.0.0.1:<port>\n");
        return 2;
    }
    const std::string base = argv[1];
    tj::web::mountSaveFolder("/save", [base] { run(base); });
    return 0;
}
