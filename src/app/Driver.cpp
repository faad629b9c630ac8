#include "app/Driver.h"

#include <pwd.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <system_error>

#include "app/Backends.h"
#include "app/DesktopRunner.h"
#include "app/Solve.h"
#include "platform/Application.h"
#include "platform/Compat.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace tj {

namespace fs = std::filesystem;

namespace {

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

// The shortest text that reads back to the same frame time.
std::string formatSeconds(float seconds) {
    char buffer[32];
    const auto [end, ec] = compat::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(seconds);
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

namespace {

// Decoding a picture takes and frees buffers of several MiB; glibc would
// otherwise raise its threshold past them after the first free and keep
// the memory they used for good. A fixed threshold maps each buffer above
// it on its own, so that it goes back to the system when freed; below it
// (a frame's scratch surfaces) the heap reuses memory as before.
void returnLargeBuffersWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

}  // namespace

Driver::Driver(Options options) : options_(std::move(options)), world_(std::make_unique<World>()) {
    returnLargeBuffersWhenFreed();
}

Driver::~Driver() {
    if (backend_) backend_->attachAudio(nullptr);
    finishOutputs();
}

void Driver::finishOutputs() { recorder_.finish(framesRun_); }

bool Driver::startBackend() {
    const std::string_view name = backendName(options_);
    const BackendEntry* entry = findBackend(name);
    std::string error;
    if (entry) backend_ = entry->create({options_, world_->application().dataPath}, error);
    else error = "no backend named \"" + std::string(name) + "\"";
    if (!backend_) {
        world_->log().write("ERROR: " + error);
        return false;
    }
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
    // A runner set before the start (an inline one, say) goes on behind the hold.
    background_ = std::make_shared<HeldBackgroundRunner>([chosen = app.backgroundRunner()] {
        return chosen ? chosen : makeDefaultBackgroundRunner();
    });
    app.setBackgroundRunner(background_);
    w.setScreenSize(backend_->screenSize());
    w.input().deviceType = backend_->deviceType();
    w.resources().setDecodeAhead(backend_->readsPixels());
    // Headless runs repeat themselves unless told otherwise; a player gets a
    // fresh game each time.
    seed_ = options_.seed.value_or(options_.headless ? 1 : clockSeed());
    w.random().setSeed(seed_);
    backend_->attachAudio(&w.audio());
    Backend* backend = backend_.get();
    app.setOpener([backend](const std::string& url) { return backend->openURL(url); });
    // Its worker thread starts with the first request, so a run that never
    // asks the web costs nothing.
    app.setWebClient(makeWebClient());
    return true;
}

// What a replay needs to end the same way, as comments at the top.
void Driver::writeRecordHeader() {
    const glm::ivec2 screen = backend_->screenSize();
    std::string replay = "trijump --headless --seed " + std::to_string(seed_) + " --screen " +
                         std::to_string(screen.x) + "x" + std::to_string(screen.y) + " --dt " +
                         formatSeconds(options_.dt);
    if (options_.device == DeviceType::Handheld) replay += " --device handheld";
    recorder_.comment("trijump input, recorded with --record: frame-stamped events (docs/scripted-input.md)");
    recorder_.comment("replay: " + replay + " --input " + recorder_.path());
    if (!options_.headless && !options_.dtGiven)
        recorder_.comment("the window measured its frames: a replay at a fixed --dt may part from it");
}

bool Driver::start() {
    World& w = *world_;
    if (!options_.recordPath.empty()) {
        std::string error;
        if (!recorder_.open(options_.recordPath, error)) {
            w.log().write("ERROR: --record: " + error);
            return false;
        }
    }
    if (!setUp()) return false;
    if (recorder_.isOpen()) writeRecordHeader();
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
    if (recorder_.isOpen() && !recorder_.record(framesRun_, events_)) {
        w.log().write("ERROR: --record: " + recorder_.path() + ": cannot write any more; the record stops here");
        recorder_.finish(framesRun_);
    }
    w.setScreenSize(backend_->screenSize());
    w.frame(backend_->frameSeconds(), events_);
    uploadAhead();
    present();
    backend_->frameDone();
    ++framesRun_;
    return !w.quitting();
}

void Driver::present() {
    const RenderFrame& frame = world_->renderFrame();
    const bool lost = backend_->screenLost();
    const uint64_t print = frameFingerprint(frame);
    if (framesPresented_ > 0 && print == shown_ && !lost) {
        ++stillFrames_;
        return;
    }
    backend_->present(frame);
    if (background_) background_->release();
    shown_ = print;
    stillFrames_ = 0;
    ++framesPresented_;
}

double Driver::idleDue() const {
    if (stillFrames_ < kStillFrames || world_->quitting() || !backend_->waitsForInput()) return 0.0;
    return std::min(world_->nextFrameDue(), kMaxIdleSeconds);
}

void Driver::wake() {
    const double gone = backend_->resumeAfterWait();
    if (!(gone > 0.0)) return;
    World& w = *world_;
    w.setScreenSize(backend_->screenSize());
    w.frame(static_cast<float>(gone), {});
}

bool Driver::idle() {
    const double due = idleDue();
    if (!(due > 0.0)) return false;
    backend_->waitForInput(due);
    wake();
    return true;
}

// What the boot decoded ahead goes to the backend between frames, and its
// pixels with it: nothing waits decoded in memory for the frame that
// shows it.
void Driver::uploadAhead() {
    world_->resources().takeDecodedPreloads(decoded_);
    for (const TextureRef& texture : decoded_) backend_->uploadAhead(*texture);
    decoded_.clear();
}

int runGame(const Options& options) {
    Driver driver(options);
    return runOnDesktop(driver);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecksTeardown = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kChecksTeardown = true;
#else
constexpr bool kChecksTeardown = false;
#endif
#else
constexpr bool kChecksTeardown = false;
#endif

// Everything the game wrote is out of the process (saves at quit, the
// screenshot, the record); what is left is memory, threads and the
// window's connection, all of which the system ends with the process.
int runGameToExit(const Options& options) {
    if constexpr (kChecksTeardown) return runGame(options);
    auto* driver = new Driver(options);  // never deleted: the process ends here
    const int code = runOnDesktop(*driver);
    driver->finishOutputs();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

int runParsed(int argc, const char* const* argv, int (*run)(const Options&)) {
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
    return run(parsed.options);
}

}  // namespace

int runCommandLine(int argc, const char* const* argv) { return runParsed(argc, argv, runGame); }

int runProcess(int argc, const char* const* argv) { return runParsed(argc, argv, runGameToExit); }

}  // namespace tj
