#include "app/Driver.h"

#include "app/Autoplay.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <system_error>

#include "app/Solve.h"
#include "backends/curl/CurlWebClient.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace tj {

namespace fs = std::filesystem;

namespace {

// Ctrl+C or a polite kill ends the run through the game's own quit, so
// scripts see onApplicationQuit. A second one ends the process at once, as
// the signal would by default: a run stuck inside a frame never gets to
// look at the flag.
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");
extern "C" void onStopSignal(int aSignal) {
    if (g_stopRequested.exchange(true)) {
        // Both are async-signal-safe; dying by the signal tells the parent why.
        std::signal(aSignal, SIG_DFL);
        std::raise(aSignal);
    }
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

uint64_t clockSeed() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::random_device device;
    return static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(device()) << 32);
}

HeadlessOptions headlessOptions(const Options& o) {
    HeadlessOptions h;
    h.frameSeconds = o.dt;
    h.screen = o.screen;
    h.device = o.device;
    h.input = o.input;
    return h;
}

}  // namespace

std::string defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return withoutTrailingSlash(std::string(xdg)) + "/trijump";
    return withoutTrailingSlash(homeDir()) + "/.local/share/trijump";
}

std::string defaultDataDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
    return withoutTrailingSlash((dir / "assets").string());
}

Driver::Driver(Options options) : options_(std::move(options)), world_(std::make_unique<World>()) {}

Driver::~Driver() {
    if (backend_) backend_->attachAudio(nullptr);
}

bool Driver::startBackend() {
    if (options_.headless) {
        auto headless = std::make_unique<HeadlessBackend>(headlessOptions(options_));
        headless_ = headless.get();
        backend_ = std::move(headless);
        return true;
    }
    SdlOptions sdl;
    sdl.window = options_.window;
    sdl.device = options_.device;
    sdl.fontPath = world_->application().dataPath + "/" + kFontFile;
    sdl.captureFrames = !options_.screenshotPath.empty();
    // An explicit --dt gives the window repeatable frames (screenshots).
    if (options_.dtGiven) sdl.fixedFrameSeconds = options_.dt;
    sdl.input = options_.input;
    std::string error;
    auto window = SdlBackend::create(std::move(sdl), error);
    if (!window) {
        world_->log().write("ERROR: cannot start the window: " + error);
        return false;
    }
    sdl_ = window.get();
    backend_ = std::move(window);
    return true;
}

bool Driver::setUp() {
    World& w = *world_;
    Application& app = w.application();
    std::string saveDir = options_.saveDir.empty() ? defaultSaveDir() : options_.saveDir;
    std::error_code ec;
    if (fs::path abs = fs::absolute(saveDir, ec); !ec) saveDir = abs.lexically_normal().string();
    saveDir = withoutTrailingSlash(saveDir);
    // The game writes bare file names into it and expects it to exist.
    fs::create_directories(saveDir, ec);
    if (ec) w.log().write("WARNING: cannot create the save folder " + saveDir + ": " + ec.message());
    app.persistentDataPath = saveDir;

    app.dataPath = options_.dataDir.empty() ? defaultDataDir() : withoutTrailingSlash(options_.dataDir);
    w.resources().setAssetRoot(app.dataPath + "/");

    if (!startBackend()) return false;
    w.setScreenSize(backend_->screenSize());
    w.input().deviceType = backend_->deviceType();
    // Headless runs repeat themselves unless told otherwise; a player gets a
    // fresh game each time.
    w.random().setSeed(options_.seed.value_or(options_.headless ? 1 : clockSeed()));
    backend_->attachAudio(&w.audio());
    Backend* backend = backend_.get();
    app.setOpener([backend](const std::string& url) { return backend->openURL(url); });
    // Its worker thread starts with the first request, so a run that never
    // asks the web costs nothing.
    app.setWebClient(makeCurlWebClient());
    return true;
}

bool Driver::start() {
    if (!setUp()) return false;
    World& w = *world_;
    const std::string& scene = options_.scene;
    if (!w.resources().findScene(scene)) {
        w.log().write("ERROR: cannot start: no scene named \"" + scene + "\" is registered");
        return false;
    }
    if (!w.loadScene(scene)) {
        w.log().write("ERROR: cannot start: the scene \"" + scene + "\" did not load");
        return false;
    }
    events_.reserve(64);
    return true;
}

bool Driver::step(std::span<const InputEvent> extra) {
    World& w = *world_;
    events_.clear();
    if (!backend_->pollEvents(events_)) return false;
    events_.insert(events_.end(), extra.begin(), extra.end());
    w.setScreenSize(backend_->screenSize());
    w.frame(backend_->frameSeconds(), events_);
    backend_->present(w.renderFrame());
    backend_->frameDone();
    ++framesRun_;
    return !w.quitting();
}

int Driver::run() {
    if (!start()) return kExitFailed;
    World& w = *world_;
    g_stopRequested.store(false);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    std::vector<InputEvent> played;
    played.reserve(16);
    // Paced runs keep to the frame time on the wall clock instead of
    // spinning a core.
    const auto frameTime = std::chrono::duration<double>(options_.dt);
    auto nextFrame = std::chrono::steady_clock::now();
    std::optional<Autoplay> autoplay;
    if (options_.autoplay != Options::Autoplay::Off)
        autoplay.emplace(options_.autoplay == Options::Autoplay::Win ? Autoplay::Goal::Win : Autoplay::Goal::Lose);
    while (options_.frames == 0 || framesRun_ < options_.frames) {
        if (g_stopRequested.load()) break;
        if (autoplay && framesRun_ >= Autoplay::kFrameBudget) break;
        if (options_.paced) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(nextFrame);
        }
        played.clear();
        if (autoplay) autoplay->beforeFrame(w, played);
        if (!step(played)) break;
        if (autoplay) {
            autoplay->afterFrame(w);
            if (autoplay->finished() || autoplay->failed()) break;
        }
    }
    w.quit();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (sdl_ && !options_.screenshotPath.empty()) {
        std::string error;
        if (!sdl_->writeScreenshot(options_.screenshotPath, error)) {
            w.log().write("ERROR: cannot write the screenshot: " + error);
            return kExitFailed;
        }
    }
    if (autoplay) {
        if (!autoplay->finished()) {
            std::cerr << "trijump: --autoplay: " << autoplay->unfinished(framesRun_) << '\n';
            return kExitFailed;
        }
        std::cout << autoplay->result() << '\n' << std::flush;
    }
    return kExitOk;
}

int runGame(const Options& options) {
    Driver driver(options);
    return driver.run();
}

int runCommandLine(int argc, const char* const* argv) {
    CommandLineResult parsed = parseCommandLine(argc, argv);
    switch (parsed.action) {
        case CommandLineResult::Action::Fail:
            std::cerr << "trijump: " << parsed.error << '\n';
            return kExitUsage;
        case CommandLineResult::Action::Help:
            std::cout << usageText();
            return kExitOk;
        case CommandLineResult::Action::Solve:
            std::cout << solveReport() << std::flush;
            return kExitOk;
        case CommandLineResult::Action::Run:
            break;
    }
    return runGame(parsed.options);
}

}  // namespace tj
