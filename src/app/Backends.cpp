/*
 * Turns parsed options into a running backend. A caller gets a name from backendName, looks it up
 * with findBackend and calls the entry's create, which copies the options that backend takes into
 * its own option struct and hands the caller ownership of the result. Build switches decide which
 * rows the table holds and which bodies of createSdl and makeWebClient are compiled.
 */
#include "app/Backends.h"

#include <chrono>
#include <thread>

#include "app/Driver.h"
#include "backends/headless/HeadlessBackend.h"

#if TRIJUMP_WITH_SDL
#include "backends/sdl/SdlBackend.h"
#endif
#if TRIJUMP_WITH_CURL
#include "backends/curl/CurlWebClient.h"
#endif
#if TRIJUMP_WITH_WEB
#include "backends/web/WebBackend.h"
#endif
#if defined(__EMSCRIPTEN__)
#include "backends/web/WebServices.h"
#endif

namespace tj {

namespace {

bool always() { return true; }

// Leaves the error string unnamed because no path here reports a failure.
std::unique_ptr<Backend> createHeadless(const BackendSetup& setup, std::string&) {
    const Options& o = setup.options;
    HeadlessOptions h;
    h.frameSeconds = o.dt;
    h.screen = o.screen;
    h.device = o.device;
    h.input = o.input;
    // Kept to the wall clock, a still screen sleeps for real.
    if (o.paced)
        h.sleep = [](double seconds) {
            // Answers the time that really passed, not the time asked for, since sleep_for may
            // overrun: a request for 0.016 that takes 0.018 answers about 0.018. The steady clock
            // keeps a change of the system time out of the difference.
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
    return std::make_unique<HeadlessBackend>(std::move(h));
}

#if TRIJUMP_WITH_SDL
bool sdlAvailable() { return true; }

std::unique_ptr<Backend> createSdl(const BackendSetup& setup, std::string& error) {
    const Options& o = setup.options;
    SdlOptions sdl;
    sdl.window = o.window;
    sdl.device = o.device;
    sdl.fontPath = setup.dataPath + "/" + Driver::kFontFile;
    sdl.captureFrames = !o.screenshotPath.empty();
    // An explicit --dt gives the window repeatable frames (screenshots).
    if (o.dtGiven) sdl.fixedFrameSeconds = o.dt;
    sdl.input = o.input;
    std::string why;
    // The reason arrives in `why`, so that `error` is written only on failure and can say first
    // what failed to start.
    auto window = SdlBackend::create(std::move(sdl), why);
    if (!window) error = "cannot start the window: " + why;
    return window;
}
#else
bool sdlAvailable() { return false; }

// Has the signature of the real one, so the table's row compiles either way; it still answers
// properly when a caller skips available().
std::unique_ptr<Backend> createSdl(const BackendSetup&, std::string& error) {
    error = "cannot start the window: this build has none (TRIJUMP_WITH_SDL is off); run with --headless";
    return nullptr;
}
#endif

#if TRIJUMP_WITH_WEB
std::unique_ptr<Backend> createWeb(const BackendSetup& setup, std::string& error) {
    WebOptions web;
    web.device = setup.options.device;
    web.fontPath = setup.dataPath + "/" + Driver::kFontFile;
    std::string why;
    auto page = WebBackend::create(std::move(web), why);
    if (!page) error = "cannot draw in the page: " + why;
    return page;
}
#endif

// These names must match the literals in backendName, or findBackend answers null for the chosen
// backend. The array is static, so spans and entry pointers into it stay valid for the whole run.
constexpr BackendEntry kBackends[] = {
    {"headless", always, createHeadless},
    {"sdl", sdlAvailable, createSdl},
#if TRIJUMP_WITH_WEB
    {"web", always, createWeb},
#endif
};

}  // namespace

std::span<const BackendEntry> backendTable() { return kBackends; }

const BackendEntry* findBackend(std::string_view name) {
    for (const BackendEntry& entry : kBackends)
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string_view backendName(const Options& options) {
#if TRIJUMP_WITH_WEB
    return options.headless ? "headless" : "web";
#else
    return options.headless ? "headless" : "sdl";
#endif
}

// The Emscripten test comes first, so fetch wins there even if the curl switch is on too.
std::shared_ptr<WebClient> makeWebClient() {
#if defined(__EMSCRIPTEN__)
    return web::makeFetchWebClient();
#elif TRIJUMP_WITH_CURL
    return makeCurlWebClient();
#else
    return nullptr;
#endif
}

}  // namespace tj
