/*
 * Runs web requests against a small HTTP server on the same machine, through the client installed
 * in a test world or in the game's driver. A test routes paths to prepared answers, starts
 * requests, then steps frames until they are done and compares status, error and body. Other tests
 * cover a world without a network client, a client stopped in mid-transfer, the network probe and
 * a missing curl library. The server has to outlive the requests made to it, and the probe's
 * address is shared static state that its test puts back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "backends/curl/CurlWebClient.h"
#include "platform/Application.h"
#include "platform/WebRequest.h"
#include "support/LoopbackHttpServer.h"
#include "app/Driver.h"
#include "support/TempDir.h"
#include "util/clAuxFunctions.h"
#include "util/clNetworkProbe.h"

#include <filesystem>

namespace {

using tjtest::LoopbackHttpServer;
using Bytes = std::vector<uint8_t>;

// The same length gives the same bytes, so a test can build the expected body again instead of
// keeping it. Values wrap at 256: byte 37 is 259, stored as 3.
Bytes bytesOf(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7);
    return b;
}

// Steps frames, as the game would, until the request is done (bounded).
bool stepUntilDone(tjtest::TestWorld& t, const tj::WebRequest& request) {
    // Each round sleeps at least 1 ms, so a stuck request is given up after 20 seconds or more.
    for (int i = 0; i < 20000 && !request.done(); ++i) {
        t.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks again rather than assuming success, because the loop also ends when the rounds run out.
    return request.done();
}

// Members are destroyed in reverse order, so the world goes while the server still exists.
class WebRequestCurl : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a server.
        ASSERT_TRUE(server.running());
        t.world.application().setWebClient(tj::makeCurlWebClient());
    }
    tj::WebClient& web() { return t.world.application().web(); }

    LoopbackHttpServer server;
    tjtest::TestWorld t;
};

TEST(WebRequestDefault, AnswersNotAvailableAndRefusesOtherSchemes) {
    tjtest::TestWorld t;
    tj::WebClient& web = t.world.application().web();
    auto request = web.get("http://127.0.0.1:1/x");
    // No frame has been stepped: this answer has to be ready as soon as get() returns.
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->error(), tj::WebClient::kNotAvailable);
    EXPECT_EQ(web.getStatus("http://127.0.0.1:1/x").error, tj::WebClient::kNotAvailable);

    // The check is the portable layer's, whatever client is installed.
    t.world.application().setWebClient(tj::makeCurlWebClient());
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "http://", "http://127.0.0.1/a b"}) {
        auto refused = t.world.application().web().get(url);
        ASSERT_TRUE(refused->done()) << url;
        // Only the start of the message is compared, so details may follow it.
        EXPECT_EQ(refused->error().rfind("only http and https addresses are requested", 0), 0u) << url;
        EXPECT_FALSE(t.world.application().web().getStatus(url).error.empty()) << url;
    }
}

TEST_F(WebRequestCurl, BodiesStatusesAndLimits) {
    const Bytes body = bytesOf(3000);
    server.route("/ok", LoopbackHttpServer::ok(body));
    server.route("/moved", LoopbackHttpServer::redirect(server.url("/ok")));
    server.route("/to-file", LoopbackHttpServer::redirect("file:///etc/passwd"));
    server.route("/big", LoopbackHttpServer::ok(bytesOf(5000)));
    auto unannounced = LoopbackHttpServer::ok(bytesOf(5000));
    // With no length given ahead, the limit can only be noticed from the bytes as they arrive.
    unannounced.announceLength = false;
    server.route("/big-unannounced", unannounced);
    auto slow = LoopbackHttpServer::ok(bytesOf(10));
    slow.slow = true;
    server.route("/slow", slow);

    struct Case {
        const char* path;
        bool ok;
        int status;
        const char* errorPart;
        float totalSeconds = 30.0f;
    };
    // A failure keeps the last status received: 302 for the redirect that is not followed, 200 for
    // a body over the limit or too slow. The 3000 bytes of /ok fit under the 4096 allowed, the
    // 5000 of /big do not.
    const Case cases[] = {
        {"/ok", true, 200, ""},
        {"/moved", true, 200, ""},
        {"/missing", false, 404, "HTTP error 404"},
        {"/to-file", false, 302, "file"},
        {"/big", false, 200, "response larger than 4096 bytes"},
        {"/big-unannounced", false, 200, "response larger than 4096 bytes"},
        {"/slow", false, 200, "timed out", 0.3f},
    };
    // All at once: the worker carries them side by side.
    std::vector<std::shared_ptr<tj::WebRequest>> requests;
    for (const Case& c : cases) {
        tj::WebRequestOptions options;
        options.maxBytes = 4096;
        options.totalTimeoutSeconds = c.totalSeconds;
        requests.push_back(web().get(server.url(c.path), options));
    }
    // Requests were added in the order of the cases, so one index serves both. While one is waited
    // for, the others go on.
    for (size_t i = 0; i < requests.size(); ++i) {
        const Case& c = cases[i];
        const tj::WebRequest& r = *requests[i];
        ASSERT_TRUE(stepUntilDone(t, r)) << c.path;
        EXPECT_EQ(r.succeeded(), c.ok) << c.path << ": " << r.error();
        EXPECT_EQ(r.statusCode(), c.status) << c.path;
        EXPECT_NE(r.error().find(c.errorPart), std::string::npos) << c.path << ": " << r.error();
        // A failed request must hand out no part of a body, even when its status was 200.
        if (c.ok)
            EXPECT_EQ(r.bytes(), body) << c.path;
        else
            EXPECT_TRUE(r.bytes().empty()) << c.path;
    }
}

TEST_F(WebRequestCurl, StoppingTheClientEndsTransfersInFlight) {
    auto slow = LoopbackHttpServer::ok(bytesOf(10));
    slow.slow = true;
    server.route("/slow", slow);
    // This client belongs to the test, apart from the one SetUp installed, so the test can destroy
    // it while a request is open.
    auto client = tj::makeCurlWebClient();
    auto pending = client->get(server.url("/slow"));
    auto cancelled = client->get(server.url("/slow"));
    cancelled->cancel();
    ASSERT_TRUE(stepUntilDone(t, *cancelled));
    EXPECT_EQ(cancelled->error(), "request cancelled");
    // Cancelling one request must leave its neighbour to the same address running.
    EXPECT_FALSE(pending->done());

    client.reset();  // joins the worker
    // Checked without another frame: destroying the client must itself finish what was open. The
    // request object stays readable after its client is gone.
    ASSERT_TRUE(pending->done());
    EXPECT_EQ(pending->error(), "request cancelled");
}

// The upper edge is checked from both sides: 298 counts as a network, 299 does not.
TEST_F(WebRequestCurl, ProbeAnswersTwoHundredTo298) {
    auto status = [](int code) {
        LoopbackHttpServer::Response r;
        r.status = code;
        r.reason = "Status";
        return r;
    };
    server.route("/200", status(200));
    server.route("/204", status(204));
    server.route("/298", status(298));
    server.route("/299", status(299));
    server.route("/500", status(500));
    auto slow = LoopbackHttpServer::ok(bytesOf(10));
    slow.slow = true;
    server.route("/slow", slow);  // the status is enough: the body is not waited for
    // A port nobody listens on: bound and closed again.
    std::string closedPort;
    {
        LoopbackHttpServer gone;
        // The address is taken while the server lives; the closing brace then destroys it and
        // frees the port.
        closedPort = gone.url("/200");
    }
    // Later tests would see a changed address, so it is restored at the end. The checks in between
    // are EXPECTs, which do not leave the test before that.
    const std::string saved = clNetworkProbe::cPROBE_URL;
    const std::pair<std::string, bool> cases[] = {
        {server.url("/200"), true},  {server.url("/204"), true},      {server.url("/298"), true},
        {server.url("/299"), false}, {server.url("/500"), false},     {server.url("/missing"), false},
        {server.url("/slow"), true}, {closedPort, false},             {"file:///etc/passwd", false},
    };
    for (const auto& [url, expected] : cases) {
        clNetworkProbe::cPROBE_URL = url;
        EXPECT_EQ(clNetworkProbe::mIsNetworkAvailable(), expected) << url;
        // Both entry points have to agree on every address.
        EXPECT_EQ(clAuxFunctions::mIsNetworkAvailable(), expected) << url;
    }
    // Without a network client there is no network.
    t.world.application().setWebClient(nullptr);
    // This address answered true above, so only the removed client can explain the false below.
    clNetworkProbe::cPROBE_URL = server.url("/200");
    EXPECT_FALSE(clNetworkProbe::mIsNetworkAvailable());
    clNetworkProbe::cPROBE_URL = saved;
}

// The game's own executable sets up the same client, so that whatever asks
// the web in a real run reaches it.
TEST(WebRequestDriver, TheGameRunsWithTheCurlClient) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.running());
    server.route("/ok", LoopbackHttpServer::ok(bytesOf(100)));
    // Declared before the driver and so destroyed after it: the save directory outlasts the game
    // that uses it.
    const tjtest::TempDir tmp;
    const std::filesystem::path save = tmp / "save";
    tj::Options o;
    o.headless = true;
    o.saveDir = save.string();
    o.dataDir = TRIJUMP_ASSETS;
    tj::Driver driver(o);
    driver.world().log().setEcho(false);
    ASSERT_TRUE(driver.start());
    auto request = driver.world().application().web().get(server.url("/ok"));
    for (int i = 0; i < 5000 && !request->done(); ++i) {
        // The driver must also keep running while the request is open; a game that ends early
        // fails here.
        ASSERT_TRUE(driver.step());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->bytes(), bytesOf(100));
}

// Without libcurl on the machine every request fails with the reason, which
// is logged once; the game goes on.
TEST(WebRequestCurlMissing, RequestsFailWithTheReasonLoggedOnce) {
    tjtest::TestWorld t;
    t.world.log().setEcho(false);
    const std::string missing = "libtrijump-no-such-curl.so.4";
    t.world.application().setWebClient(std::make_shared<tj::CurlWebClient>(missing));
    tj::WebClient& web = t.world.application().web();
    // The text after the last colon is not compared, since the loader's own words differ between
    // machines.
    const std::string reason = "web requests fail: cannot load " + missing + ": ";
    // A second round is needed to show that the warning is not repeated.
    for (int i = 0; i < 2; ++i) {
        auto request = web.get("http://127.0.0.1:1/x");
        ASSERT_TRUE(stepUntilDone(t, *request));
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->error().rfind(reason, 0), 0u) << request->error();
    }
    EXPECT_EQ(web.getStatus("http://127.0.0.1:1/x").error.rfind(reason, 0), 0u);
    const auto& lines = t.world.log().lines();
    // Two requests and one getStatus have failed by now, yet exactly one warning line may start
    // with the reason.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.rfind("WARNING: " + reason, 0) == 0; }),
              1);
    // One more frame after the failures shows that the world can still be stepped.
    t.step();
}

}  // namespace
