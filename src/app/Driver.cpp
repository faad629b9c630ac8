#include "app/Driver.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <system_error>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace tj {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartScene = "Start";

// Ctrl+C or a polite kill ends the run through the game's own quit, so
// scripts see onApplicationQuit.
std::atomic<bool> g_stopRequested{false};
extern "C" void onStopSignal(int) { g_stopRequested.store(true); }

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

Driver::Driver(Options options)
    : options_(std::move(options)),
      backend_(std::make_unique<HeadlessBackend>(headlessOptions(options_))),
      world_(std::make_unique<World>()) {}

void Driver::setUp() {
    World& w = *world_;
    w.setScreenSize(backend_->screenSize());
    w.input().deviceType = backend_->deviceType();
    // Headless runs repeat themselves unless told otherwise; a player gets a
    // fresh game each time.
    w.random().setSeed(options_.seed.value_or(options_.headless ? 1 : clockSeed()));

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
    HeadlessBackend* backend = backend_.get();
    app.setOpener([backend](const std::string& url) { return backend->openURL(url); });
}

int Driver::run() {
    setUp();
    World& w = *world_;
    if (!w.resources().findScene(kStartScene)) {
        w.log().write(std::string("ERROR: cannot start: no scene named \"") + kStartScene + "\" is registered");
        return kExitFailed;
    }
    if (!w.loadScene(kStartScene)) {
        w.log().write(std::string("ERROR: cannot start: the scene \"") + kStartScene + "\" did not load");
        return kExitFailed;
    }

    g_stopRequested.store(false);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    std::vector<InputEvent> events;
    events.reserve(64);
    // Paced runs keep to the frame time on the wall clock instead of
    // spinning a core.
    const auto frameTime = std::chrono::duration<double>(options_.dt);
    auto nextFrame = std::chrono::steady_clock::now();
    while (options_.frames == 0 || framesRun_ < options_.frames) {
        if (g_stopRequested.load()) break;
        if (options_.paced) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(nextFrame);
        }
        events.clear();
        if (!backend_->pollEvents(events)) break;
        w.setScreenSize(backend_->screenSize());
        w.frame(backend_->frameSeconds(), events);
        backend_->present(w.renderFrame());
        backend_->frameDone();
        ++framesRun_;
        if (w.quitting()) break;
    }
    w.quit();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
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
        case CommandLineResult::Action::Run:
            break;
    }
    if (!parsed.options.headless) {
        std::cerr << "trijump: the window backend is not built yet; running headless (Ctrl+C stops)\n";
        parsed.options.paced = true;
    }
    return runGame(parsed.options);
}

}  // namespace tj
